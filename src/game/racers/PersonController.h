#pragma once
// The behaviour every runner shares, player and bots alike: kinematic running, sideways shift and
// steering, the ground check that drives the running trail, punching whoever it bumps into,
// knock-down with recovery and a spell of invulnerability, death, the win dance and the reset
// between levels. It reads no input: the player's controller calls the motion operations every
// physics step, a bot's controller moves the body itself and reads the state here.
//
// Motion is gathered in `_motion` and applied with one positional move per physics step, so the
// order of the callers' physics steps within a step does not matter (late motion waits a step).
#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

class RagdollController;

namespace Tarvex {

class Punch;

class PersonController final : public Engine::Component {
    ENGINE_COMPONENT(PersonController)
public:
    struct Settings {
        /// Forward speed, units per second.
        float speed = 0;
        /// Sideways speed at full sideways input, units per second.
        float speedByX = 0;
        /// Rate per second at which AdditionalSpeed decays toward 0.
        float additionalSpeedDecreaseRate = 0;
        /// Rate factor per second of steering and straightening.
        float rotationSpeed = 0;
        /// Largest steering yaw, degrees.
        float rotationAngle = 0;
        Engine::Ref<Punch> leftPunch{};
        Engine::Ref<Punch> rightPunch{};
        /// Least seconds between two punches.
        float punchRechargeTime = 0;
        /// Throws punches when it bumps into another runner.
        bool isCanPunching = false;
        /// Running trail under the feet; required.
        Engine::Ref<Engine::ParticleSystem> moveParticle{};
        // Optional effects: each is played only when present.
        Engine::Ref<Engine::ParticleSystem> punchParticle{};
        Engine::Ref<Engine::ParticleSystem> fireParticle{};
        Engine::Ref<Engine::ParticleSystem> coolEmojiParticle{};
        Engine::Ref<Engine::ParticleSystem> angryEmojyParticle{};
    };
    Settings settings;

    PersonController() = default;
    explicit PersonController(Settings s) : settings(std::move(s)), _speed(settings.speed) {}

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// Bonus forward speed from speed zones; decays by itself.
    float AdditionalSpeed() const { return _additionalSpeed; }
    void SetAdditionalSpeed(float speed) { _additionalSpeed = speed; }
    Engine::Rigidbody* Rb() const { return _body.Get(); }
    Engine::Animator* AnimationController() const { return _animationController.Get(); }
    Engine::ParticleSystem* FireParticle() const { return settings.fireParticle.Get(); }
    bool IsFallen() const { return _isFallen; }
    bool IsInvulnerable() const { return _isInvulnerable; }
    /// Died since the last reset.
    bool IsDead() const { return _isDead; }
    /// Game time of the last punch, or of the last restart of the punch clock.
    float LastPunchTime() const { return _lastPunchTime; }
    float PunchRechargeTime() const { return settings.punchRechargeTime; }

    /// One physics step of forward running along the runner's heading; nothing at Speed 0 (a rope
    /// holds the runner there and keeps its own "MoveState").
    void MoveForward();
    /// One physics step of sideways shift along world x; `delta` is clamped into -1..1.
    void MoveByX(float delta);
    /// `motion` (units per second) for one physics step.
    void Move(Engine::Vector3 motion);
    /// Steers toward a yaw of `delta` times the largest steering angle, from the base orientation.
    void Rotate(float delta);
    /// Turns back toward the base orientation at twice the steering rate.
    void ReturnRotation();
    void Idle();
    /// Ragdoll for 1.5 s of game time, then 2 s of invulnerability; ignored while invulnerable.
    void FallDown();
    /// Ragdoll on for good (until ResetPerson); the player's runner loses the level.
    void Death();
    /// Standing, upright, animation idle, ragdoll off; the trail restarts empty at the end of the
    /// frame. Leaves position, fall state, bonus speed and counters alone.
    void ResetPerson();
    void SetRagdoll(RagdollController* ragdoll);

    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    void GetUp();
    void SetOrientation(Engine::Quaternion rotation);
    void DanceForTheCamera();
    void CheckGround();
    void TryPunch(const Engine::Collision& collision);
    static void PlayIfPresent(const Engine::Ref<Engine::ParticleSystem>& effect);

    float _speed = 0;
    float _lastPunchTime = 0;
    int _hitsOnWall = 0;
    int _hitsPlayers = 0;
    bool _isFinished = false;
    bool _isFallen = false;
    bool _isInvulnerable = false;
    bool _isOnGround = false;
    /// Died since the last reset: a pending recovery leaves the ragdoll on.
    bool _isDead = false;
    Engine::Vector3 _motion{0};
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Engine::Animator> _animationController;
    Engine::Ref<RagdollController> _ragdollController;
    float _additionalSpeed = 0;
};

}  // namespace Tarvex
