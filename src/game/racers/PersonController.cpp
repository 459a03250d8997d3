/*
 * Drives a runner through engine callbacks that share its state flags and one motion buffer. The
 * movement calls add distances to `_motion`, OnPhysicsStep applies and clears the sum, and
 * OnAfterFrame holds x within the track. OnFrame looks after the punch clock, the win dance, the
 * decay of the bonus speed and the trail. FallDown starts a timed chain that runs through GetUp to
 * the end of invulnerability, and while `_isFallen` is set the motion, decay and ground check
 * pause. Death sets `_isDead`, which GetUp and CheckGround respect until ResetPerson clears it.
 */
#include "game/racers/PersonController.h"

#include <algorithm>
#include <cmath>

#include "game/race/GameManager.h"
#include "game/race/RaceEvents.h"
#include "game/racers/PlayerController.h"
#include "game/racers/Punch.h"
#include "game/racers/RaceState.h"
#include "game/racers/RagdollController.h"
#include "game/racers/RunnerAnimationVocabulary.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

namespace {

namespace Moves = RunnerAnimationVocabulary;

constexpr float kTrackHalfWidth = 4.75f;
// The probe starts 0.25 above the runner's position and is 0.5 long, so it finds ground down to
// 0.25 below that position.
constexpr float kGroundProbeLift = 0.25f;
constexpr float kGroundProbeLength = 0.5f;
constexpr float kFallDuration = 1.5f;
constexpr float kInvulnerableDuration = 2.f;
constexpr int kEmojiEvery = 5;
const Engine::Quaternion kBaseOrientation{1, 0, 0, 0};

/// Normalised linear interpolation the short way round.
Engine::Quaternion Nlerp(Engine::Quaternion from, Engine::Quaternion to, float t) {
    // Without the limit a long frame would overshoot the target: 0.1 s at a rate of 20 gives 2,
    // which becomes 1 and lands on `to`.
    t = Engine::Math::Clamp01(t);
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void PersonController::OnStart() {
    _ragdollController = GetComponent<RagdollController>();
    _body = GetComponent<Engine::Rigidbody>();
    _animationController = GetComponent<Engine::Animator>();
    if (!_ragdollController || !_body || !_animationController || !settings.moveParticle)
        Engine::EngineLog::Error("PersonController on \"" + Name() +
                                 "\" needs a RagdollController, a Rigidbody, an Animator and a move particle");
    // The trail starts when the runner first touches the ground.
    if (Engine::ParticleSystem* trail = settings.moveParticle.Get()) trail->Pause();
}

void PersonController::OnFrame() {
    // Comes before the returns below, so every runner, even one that is down, enters a race with
    // the full punchRechargeTime still to wait.
    if (!RaceState::Is(GameState::Gameplay)) _lastPunchTime = Engine::Time::Now();
    if (_isFallen) return;
    // `_isFinished` lets the dance start once until ResetPerson clears it; later frames go on to
    // the decay and the ground check.
    if (RaceState::Is(GameState::Win) && !_isFinished) {
        DanceForTheCamera();
        return;
    }
    // Each frame removes a share of what is left: at a rate of 2 and a 0.02 s frame, a bonus of 10
    // drops to 9.6.
    _additionalSpeed = Engine::Math::Lerp(
        _additionalSpeed, 0.f, Engine::Math::Clamp01(Engine::Time::DeltaTime() * settings.additionalSpeedDecreaseRate));
    CheckGround();
}

void PersonController::DanceForTheCamera() {
    if (Engine::Animator* animator = AnimationController()) animator->SetTrigger(Moves::kWinDance);
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        const Engine::Vector3 toCamera = camera->GetTransform().Position() - GetTransform().Position();
        // The yaw is measured from +z toward +x, so a camera offset of 3 in both x and z gives 45
        // degrees. Leaving y out keeps the runner upright.
        const float heading = glm::degrees(std::atan2(toCamera.x, toCamera.z));
        SetOrientation(Engine::Math::AngleAxis(heading, Engine::Math::kUp));
    }
    _isFinished = true;
}

void PersonController::CheckGround() {
    const bool wasOnGround = _isOnGround;
    // A dead runner runs no more, wherever its ragdoll lies: its trail stops without a look down.
    _isOnGround =
        !_isDead && Engine::Physics::Raycast(GetTransform().Position() + Engine::Vector3(0, kGroundProbeLift, 0),
                                             -Engine::Math::kUp, kGroundProbeLength);
    if (_isOnGround == wasOnGround) return;
    Engine::ParticleSystem* trail = settings.moveParticle.Get();
    if (!trail) return;
    if (_isOnGround) trail->Play();
    else trail->Pause();
}

void PersonController::OnPhysicsStep() {
    if (_isFallen) return;
    // Nothing to move (bots, a runner outside a race): leave the body to its own velocity.
    if (_motion == Engine::Vector3(0)) return;
    if (Engine::Rigidbody* body = Rb()) body->MovePosition(body->Position() + _motion);
    // Cleared even when there is no body, so old distances do not pile up for a later step.
    _motion = Engine::Vector3(0);
}

void PersonController::OnAfterFrame() {
    Engine::Transform& t = GetTransform();
    Engine::Vector3 p = t.Position();
    const float x = std::clamp(p.x, -kTrackHalfWidth, kTrackHalfWidth);
    // Only when outside: setting the pose teleports the body.
    if (x != p.x) t.SetPosition({x, p.y, p.z});
}

void PersonController::MoveForward() {
    if (_speed == 0) return;
    if (Engine::Animator* animator = AnimationController()) animator->SetInteger(Moves::kMoveState, Moves::kRunning);
    // With speed 10, bonus 5 and a 0.02 s step this adds 0.3 units. The bonus alone moves nobody,
    // since speed 0 has already returned.
    _motion += GetTransform().Forward() * Engine::Time::FixedDeltaTime() * (_speed + _additionalSpeed);
}

void PersonController::MoveByX(float delta) {
    delta = std::clamp(delta, -1.f, 1.f);
    _motion += Engine::Math::kRight * delta * Engine::Time::FixedDeltaTime() * settings.speedByX;
}

void PersonController::Move(Engine::Vector3 motion) { _motion += motion * Engine::Time::FixedDeltaTime(); }

void PersonController::Rotate(float delta) {
    if (_isFallen) return;
    // std::clamp needs a low bound no greater than the high one, so rotationAngle must not be
    // negative. At 30 degrees a delta of 2 gives 30, not 60.
    const float yaw = std::clamp(settings.rotationAngle * delta, -settings.rotationAngle, settings.rotationAngle);
    // Built from the base orientation and not the current one, so a steady delta settles at one
    // yaw instead of turning on and on.
    const Engine::Quaternion target = Engine::Math::AngleAxis(yaw, Engine::Math::kUp) * kBaseOrientation;
    SetOrientation(Nlerp(GetTransform().Rotation(), target, Engine::Time::DeltaTime() * settings.rotationSpeed));
}

void PersonController::ReturnRotation() {
    SetOrientation(
        Nlerp(GetTransform().Rotation(), kBaseOrientation, 2 * Engine::Time::DeltaTime() * settings.rotationSpeed));
}

void PersonController::SetOrientation(Engine::Quaternion rotation) {
    GetTransform().SetRotation(rotation);
    // The body takes the exact value too: it ignores a change of its object's pose too small to
    // tell from its own, which would leave the last steps of a turn undone for good.
    if (Engine::Rigidbody* body = Rb()) body->MoveRotation(rotation);
}

void PersonController::Idle() {
    if (Engine::Animator* animator = AnimationController()) animator->SetInteger(Moves::kMoveState, Moves::kStanding);
}

void PersonController::OnCollisionEnter(const Engine::Collision& collision) {
    // TryPunch dereferences the object without a test of its own, so this check covers it too.
    if (!collision.gameObject) return;
    if (collision.gameObject->CompareTag("Rock")) {
        if (Engine::Animator* animator = AnimationController()) animator->SetTrigger(Moves::kSmash);
        if (++_hitsOnWall % kEmojiEvery == 0) PlayIfPresent(settings.angryEmojyParticle);
    }
    TryPunch(collision);
}

void PersonController::TryPunch(const Engine::Collision& collision) {
    if (!settings.isCanPunching || !RaceState::Is(GameState::Gameplay)) return;
    const Engine::GameObject& other = *collision.gameObject;
    // Bumping never makes anyone punch the player's runner.
    if (!other.GetComponent<PersonController>() || other.GetComponent<PlayerController>()) return;
    // With a recharge of 2 s, a bump 1.5 s after the last punch is dropped and does not restart
    // the clock.
    if (Engine::Time::Now() - _lastPunchTime < settings.punchRechargeTime) return;
    if (collision.contacts.empty()) return;
    // The side is judged in world x, whatever the heading: a contact at x 1.2 on a runner at 1.0
    // uses the right fist, an equal x the left.
    const bool right = collision.contacts.front().point.x > GetTransform().Position().x;
    _lastPunchTime = Engine::Time::Now();
    if (Punch* fist = (right ? settings.rightPunch : settings.leftPunch).Get()) fist->Activate();
    if (Engine::Animator* animator = AnimationController())
        animator->SetTrigger(right ? Moves::kRightPunch : Moves::kLeftPunch);
    ++_hitsPlayers;
    RaceEvents::Raise(RaceEventKind::Punch, *this);
    PlayIfPresent(settings.punchParticle);
    if (_hitsPlayers % kEmojiEvery == 0) PlayIfPresent(settings.coolEmojiParticle);
}

void PersonController::PlayIfPresent(const Engine::Ref<Engine::ParticleSystem>& effect) {
    if (Engine::ParticleSystem* e = effect.Get()) e->Play();
}

void PersonController::FallDown() {
    if (_isInvulnerable) return;
    _isFallen = true;
    RaceEvents::Raise(RaceEventKind::Knockdown, *this);
    if (RagdollController* ragdoll = _ragdollController.Get()) ragdoll->SetActiveRagdoll(true);
    // Each knock-down schedules its own recovery; it dies with the runner.
    Engine::Tweens::DelayedCall(
        kFallDuration, [this] { GetUp(); }, false)
        .SetTarget(this);
}

// Both flags change together, so there is no gap in which the risen runner could be knocked down
// again. After a single knock-down at 0 s it rises at 1.5 s and is vulnerable from 3.5 s.
void PersonController::GetUp() {
    _isFallen = false;
    _isInvulnerable = true;
    RaceEvents::Raise(RaceEventKind::Getup, *this);
    // A runner that died while down stays a ragdoll until it is reset.
    if (RagdollController* ragdoll = _ragdollController.Get(); ragdoll && !_isDead) ragdoll->SetActiveRagdoll(false);
    // Restarts the punch clock, so a runner that has just risen waits a full recharge before it
    // can hit back.
    _lastPunchTime = Engine::Time::Now();
    Engine::Tweens::DelayedCall(
        kInvulnerableDuration, [this] { _isInvulnerable = false; }, false)
        .SetTarget(this);
}

void PersonController::Death() {
    _isDead = true;
    RaceEvents::Raise(RaceEventKind::Death, *this);
    if (GetComponent<PlayerController>())
        if (GameManager* manager = GameManager::Instance()) manager->LoseLevel();
    if (RagdollController* ragdoll = _ragdollController.Get()) ragdoll->SetActiveRagdoll(true);
}

void PersonController::ResetPerson() {
    _isDead = false;
    if (Engine::ParticleSystem* trail = settings.moveParticle.Get()) {
        trail->GetGameObject().SetActive(false);
        trail->Clear();
        // The closure holds its own copy of the reference instead of `this` and tests it when it
        // runs, as the trail may be gone by then.
        auto restart = [trailRef = settings.moveParticle] {
            Engine::ParticleSystem* t = trailRef.Get();
            if (!t) return;
            t->Clear();
            t->GetGameObject().SetActive(true);
            t->Play();
        };
        // With no manager to defer the call, the restart runs at once; otherwise the trail would
        // stay inactive.
        if (GameManager* manager = GameManager::Instance()) manager->ExecuteOnNextFrame(restart);
        else restart();
    }
    SetOrientation(kBaseOrientation);
    if (Engine::Animator* animator = AnimationController()) {
        // A dance trigger not yet used up could otherwise pull the animator out of idle again.
        animator->ResetTrigger(Moves::kWinDance);
        animator->Play(Moves::kIdle);
    }
    if (RagdollController* ragdoll = _ragdollController.Get()) ragdoll->SetActiveRagdoll(false);
    _isFinished = false;
}

// OnStart assigns `_ragdollController` from its own lookup, so a ragdoll given before OnStart is
// replaced.
void PersonController::SetRagdoll(RagdollController* ragdoll) { _ragdollController = ragdoll; }

void PersonController::VisitRefs(Engine::RefVisitor& v) {
    v(settings.leftPunch);
    v(settings.rightPunch);
    v(settings.moveParticle);
    v(settings.punchParticle);
    v(settings.fireParticle);
    v(settings.coolEmojiParticle);
    v(settings.angryEmojyParticle);
    v(_body);
    v(_animationController);
    v(_ragdollController);
}

}  // namespace Tarvex
