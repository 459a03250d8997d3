#pragma once
// The race as heard: a clip for each race moment of the player's runner (and the fights and falls
// of runners near it), and the music loop. The music plays from the start page through the race,
// fades out when the race is won or lost and fades back in once the game is back in the menu
// (NEXT or RETRY). It follows the race state rather than the moments, so a level ended by a debug
// key sounds the same.
#include "game/race/GameState.h"
#include "game/race/RaceEvents.h"
#include "platform/core/Component.h"

namespace Tarvex {

class RaceSounds final : public Engine::Component {
    ENGINE_COMPONENT(RaceSounds)
public:
    /// Music fades, seconds.
    static constexpr float kMusicFade = 1.f;
    /// Other runners' moments are heard within this distance of the player's runner, units.
    static constexpr float kHearingDistance = 12.f;

    /// The clip of a race moment, or empty for a moment without one.
    static std::string_view ClipFor(const RaceEvent& event);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void OnRaceEvent(const RaceEvent& event);
    bool Heard(const RaceEvent& event) const;

    GameState _lastState = GameState::InMenu;
};

}  // namespace Tarvex
