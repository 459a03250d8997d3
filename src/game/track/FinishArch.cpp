/*
 * Handles runners crossing the finish trigger: a crossing raises a Finish event, schedules the win
 * if the runner is the player's, and plays the effects. The handle of the scheduled call doubles
 * as the guard against scheduling it twice.
 */
#include "game/track/FinishArch.h"

#include "game/race/GameManager.h"
#include "game/race/RaceEvents.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

void FinishArch::OnTriggerEnter(Engine::Collider& other) {
    const Engine::GameObject& runner = other.GetGameObject();
    const GameManager* manager = GameManager::Instance();
    const PersonController* person = runner.GetComponent<PersonController>();
    // Outside Gameplay a crossing has no effect at all, not even an event.
    if (!person || !manager || manager->CurrentGameState() != GameState::Gameplay) return;
    RaceEvents::Raise(RaceEventKind::Finish, *person);
    if (runner.GetComponent<PlayerController>() && !_levelComplete.IsActive()) {
        // Tied to the arch: a level rebuilt meanwhile is not won by the old one.
        _levelComplete = Engine::Tweens::DelayedCall(kLevelCompleteDelay, [] {
                             // The manager is looked up again because the one seen at the crossing
                             // may be gone after the delay.
                             if (GameManager* m = GameManager::Instance()) m->LevelComplete();
                         }).SetTarget(this);
    }
    for (const Engine::Ref<Engine::ParticleSystem>& effect : settings.particles)
        if (Engine::ParticleSystem* e = effect.Get()) e->Play();
}

void FinishArch::VisitRefs(Engine::RefVisitor& v) { v(settings.particles); }

}  // namespace Tarvex
