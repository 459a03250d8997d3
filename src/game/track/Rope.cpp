/*
 * Runs one ride from trigger to release. The trigger spends the rope, raises the event and passes
 * the runner to Grab, which suspends gravity and speed and starts two tweens of equal length. When
 * the carry tween completes, Release undoes the suspension; OnDestroyed takes the same way out if
 * the rope goes first. Between Grab and Release, _rider and _playerSpeed hold what is needed to
 * restore the runner.
 */
#include "game/track/Rope.h"

#include "game/race/RaceEvents.h"
#include "game/racers/PersonController.h"
#include "game/racers/RunnerAnimationVocabulary.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

namespace {

namespace Moves = RunnerAnimationVocabulary;

void SetMoveState(PersonController& person, int state) {
    if (Engine::Animator* animator = person.AnimationController()) animator->SetInteger(Moves::kMoveState, state);
}

}  // namespace

void Rope::OnStart() {
    if (!settings.point) Engine::EngineLog::Error("Rope on \"" + Name() + "\" needs a grip point");
}

void Rope::OnTriggerEnter(Engine::Collider& other) {
    PersonController* person = other.GetGameObject().GetComponent<PersonController>();
    // A collider without a runner, or a missing grip point, leaves the rope unspent.
    if (!person || !_ropeReady || !settings.point) return;
    // Cleared before the event, so a listener that asks RopeReady already gets false.
    _ropeReady = false;
    RaceEvents::Raise(RaceEventKind::Rope, *person);
    Grab(*person);
}

void Rope::Grab(PersonController& person) {
    Engine::Transform& runner = person.GetTransform();
    // Must come before the carry tween, whose target is worked out from this position: a grip
    // point at y 6, z 40 puts the runner at y 5 and ends the ride at z 60.
    runner.SetPosition(settings.point->Position() + Engine::Vector3(0, -1, 0));
    if (Engine::Rigidbody* body = person.Rb()) {
        body->SetUseGravity(false);
        // Whatever the runner brought along (a jump, a fall) would drift it off the rope.
        body->SetVelocity(Engine::Vector3(0));
    }
    _rider = &person;
    // Read before the speed is zeroed, or Release would give back 0.
    _playerSpeed = person.Speed();
    person.SetSpeed(0);
    SetMoveState(person, Moves::kOnRope);

    Engine::Tweens::Rotate(GetTransform(), {kSwingAngle, 0, 0}, settings.time)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(Engine::UpdateMode::Physics);
    // The callback holds `this`, so the handle is kept for OnDestroyed to stop the tween before
    // the rope is gone.
    _carry = Engine::Tweens::Move(runner, runner.Position() + Engine::Vector3(0, 0, kCarryDistance), settings.time)
                 .SetEase(Engine::Ease::Linear)
                 .SetUpdate(Engine::UpdateMode::Physics)
                 .OnComplete([this] { Release(); });
}

void Rope::Release() {
    PersonController* person = _rider.Get();
    // Cleared before the null check, so the rope lets go even of a runner that no longer exists.
    _rider.Reset();
    if (!person) return;
    if (Engine::Rigidbody* body = person->Rb()) body->SetUseGravity(true);
    person->SetSpeed(_playerSpeed);
    SetMoveState(*person, Moves::kRunning);
}

void Rope::OnDestroyed() {
    // A level rebuilt mid-swing must not leave the runner floating without speed.
    if (!_carry.IsActive()) return;
    // An inactive tween means no ride or a finished one, and Release then must not run.
    _carry.Kill();
    Release();
}

void Rope::VisitRefs(Engine::RefVisitor& v) {
    v(settings.point);
    v(_rider);
}

}  // namespace Tarvex
