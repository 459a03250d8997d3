#pragma once
// Drives a bot runner: a navigation agent plans the way to the destination and the bot's rigid
// body takes over the agent's planned horizontal velocity every frame (the agent never moves the object;
// it is handed back the position physics produced). The agent's speed is pulled every frame
// toward keeping the bot near the player's runner: ahead it slows, behind it speeds up, within
// fixed bounds. The bot's own PersonController still handles bumps, punches, falls and death.
#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenHandle.h"

class RagdollController;

namespace Tarvex {

class PersonController;

class AIPersonController final : public Engine::Component {
    ENGINE_COMPONENT(AIPersonController)
public:
    struct Settings {
        /// Lowest agent speed, units per second.
        float minSpeed = 0;
        /// Highest agent speed without bonus, units per second.
        float maxSpeed = 0;
        /// Pops up over the bot when the player's runner bumps into it; while the bot runs its
        /// forward axis is kept pointing at the main camera.
        Engine::Ref<Engine::Transform> angryEmoji{};
    };
    Settings settings;

    AIPersonController() = default;
    explicit AIPersonController(Settings s) : settings(std::move(s)) {}

    /// Sends the agent to where `target` stands now; the destination is not refreshed later.
    void SetTarget(Engine::Transform* target);
    /// Lets the bot run.
    void Activate();
    bool IsCanMove() const { return _isCanMove; }
    /// Kills the bot and flings its ragdoll forward, unless it is behind the main camera. Once.
    void Death();
    bool IsDead() const { return _isDead; }

    void OnCreated() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    void AdjustSpeed();
    void FaceEmojiToCamera();
    void PopUpEmoji();
    /// Body velocity with the given horizontal part and the body's own vertical part.
    void SetHorizontalVelocity(float x, float z);

    // Laid out by use: every frame reads the flags beside the settings, then the four components
    // below on one cache line of their own (the class is aligned for it).
    bool _isDead = false;
    bool _isCanMove = false;
    Engine::Ref<Engine::Transform> _target;
    alignas(64) Engine::Ref<PersonController> _personController;
    Engine::Ref<Engine::NavigationAgent> _navigationAgent;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Engine::Animator> _animationController;
    Engine::Ref<RagdollController> _ragdollController;
    Engine::TweenHandle _emojiTween;
};

}  // namespace Tarvex
