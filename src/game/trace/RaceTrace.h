#pragma once
// The race as text, for people and scripts following a run:
//   every 30 frames: race <frame> t=<game seconds> state=<GameState> player=<x>,<y>,<z>
//                    lava=<z|off> alive=<k>/<total>
//   at each moment:  race <frame> event=<kind> who=<player|bot<i>> at=<x>,<y>,<z>
// Race-wide moments (start, win, lose) name the player and where its runner stands.
#include <ostream>

#include "game/race/RaceEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Tarvex {

class RaceTrace final : public Engine::Component {
    ENGINE_COMPONENT(RaceTrace)
public:
    static constexpr int kStatusEvery = 30;

    struct Settings {
        std::ostream* out = nullptr;
    };
    Settings settings;

    RaceTrace() = default;
    explicit RaceTrace(Settings s) : settings(s) {}

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnRaceEvent(const RaceEvent& event);

    Engine::EventToken _token = 0;
};

}  // namespace Tarvex
