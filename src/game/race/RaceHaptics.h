#pragma once
// The race as felt: an impact when the player's runner is knocked down or dies, a success pattern
// on a win and a failure pattern on a loss.
#include "game/race/RaceEvents.h"
#include "platform/core/Component.h"

namespace Tarvex {

class RaceHaptics final : public Engine::Component {
    ENGINE_COMPONENT(RaceHaptics)
public:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnRaceEvent(const RaceEvent& event);
};

}  // namespace Tarvex
