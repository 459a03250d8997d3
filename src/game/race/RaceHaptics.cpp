/*
 * Answers race moments with device haptics while the component is enabled: enabling subscribes the
 * handler and disabling removes the same one.
 */
#include "game/race/RaceHaptics.h"

#include "framework/haptics/CrossPlatformHaptic.h"
#include "game/race/GameManager.h"
#include "platform/core/GameObject.h"

namespace Tarvex {
namespace {

using Haptic = Lumeno::CrossPlatformHaptic;

// The null test keeps a moment without a runner from matching when there is no player object
// either.
bool IsPlayer(const Engine::GameObject* runner) { return runner && runner == GameManager::PlayerObject(); }

}  // namespace

void RaceHaptics::OnEnabled() { RaceEvents::Raised().Add(this, &RaceHaptics::OnRaceEvent); }
void RaceHaptics::OnDisabled() { RaceEvents::Raised().Remove(this, &RaceHaptics::OnRaceEvent); }

void RaceHaptics::OnRaceEvent(const RaceEvent& event) {
    switch (event.kind) {
        case RaceEventKind::Knockdown:
            if (IsPlayer(event.runner)) Haptic::Impact(Haptic::ImpactFeedback::Medium);
            break;
        case RaceEventKind::Death:
            if (IsPlayer(event.runner)) Haptic::Impact(Haptic::ImpactFeedback::Heavy);
            break;
        // The result belongs to the whole race and names no runner, so it is not compared with the
        // player.
        case RaceEventKind::Win: Haptic::Notification(Haptic::NotificationFeedback::Success); break;
        case RaceEventKind::Lose: Haptic::Notification(Haptic::NotificationFeedback::Error); break;
        default: break;
    }
}

}  // namespace Tarvex
