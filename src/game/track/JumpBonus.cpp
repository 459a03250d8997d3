/*
 * Throws runners upward on trigger contact and runs the pad's animation as a chain of callbacks:
 * Lift starts two tweens of equal length, the end of the spring's sequence calls Return, and a
 * delayed call there makes the pad ready again. Two guards steer the cycle: _springReady decides
 * whether a runner is thrown, and the sequence handles decide whether a lift may start.
 */
#include "game/track/JumpBonus.h"

#include "game/race/RaceEvents.h"
#include "game/racers/PersonController.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

void JumpBonus::OnStart() {
    if (!settings.platform || !settings.spring)
        Engine::EngineLog::Error("JumpBonus on \"" + Name() + "\" needs a platform and a spring");
}

void JumpBonus::OnTriggerEnter(Engine::Collider& other) {
    PersonController* person = other.GetGameObject().GetComponent<PersonController>();
    if (!person || !_springReady) return;
    // A runner without a body gets no impulse but still raises the Jump event and can start the
    // lift.
    if (Engine::Rigidbody* body = person->Rb()) body->AddForce({0, settings.force, 0}, Engine::ForceMode::Impulse);
    RaceEvents::Raise(RaceEventKind::Jump, *person);
    // Every runner entering while the pad is ready is thrown; the animation starts only once.
    if (_seqPlatform || _seqSpring) return;
    Lift();
}

void JumpBonus::Lift() {
    Engine::Transform* platform = settings.platform.Get();
    Engine::Transform* spring = settings.spring.Get();
    // If either part is missing, no sequence starts and Return is not reached, so the pad stays
    // ready and goes on throwing.
    if (!platform || !spring) return;
    const Engine::Vector3 up(0, settings.climb, 0);
    _seqPlatform = Engine::Tweens::Sequence().Append(
        Engine::Tweens::Move(*platform, platform->Position() + 2.f * up, settings.tossingTime)
            .SetEase(Engine::Ease::Linear));
    _seqPlatform.SetTarget(this);
    _seqSpring = Engine::Tweens::Sequence().Append(
        Engine::Tweens::Scale(*spring, spring->LocalScale() + up, settings.tossingTime).SetEase(Engine::Ease::Linear));
    _seqSpring.SetTarget(this).OnComplete([this] { Return(); });
}

void JumpBonus::Return() {
    _springReady = false;
    const Engine::Vector3 up(0, settings.climb, 0);
    // Each target is the current value less what Lift added: with climb 0.5, the platform goes
    // down by 1 and the spring's y scale shrinks by 0.5.
    if (Engine::Transform* platform = settings.platform.Get())
        Engine::Tweens::Move(*platform, platform->Position() - 2.f * up, settings.readyTime)
            .SetEase(Engine::Ease::Linear);
    if (Engine::Transform* spring = settings.spring.Get())
        Engine::Tweens::Scale(*spring, spring->LocalScale() - up, settings.readyTime).SetEase(Engine::Ease::Linear);
    Engine::Tweens::DelayedCall(settings.readyTime, [this] {
        // OnTriggerEnter tests both handles, so they are emptied together with the pad becoming
        // ready; otherwise the next throw would not lift it.
        _seqPlatform = {};
        _seqSpring = {};
        _springReady = true;
    }).SetTarget(this);
}

void JumpBonus::VisitRefs(Engine::RefVisitor& v) {
    v(settings.platform);
    v(settings.spring);
}

}  // namespace Tarvex
