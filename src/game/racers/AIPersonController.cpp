#include "game/racers/AIPersonController.h"

#include "game/race/GameManager.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "game/racers/RaceState.h"
#include "game/racers/RagdollController.h"
#include "game/racers/RunnerAnimationVocabulary.h"
#include "game/racers/SliderLookahead.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

namespace {

constexpr float kSpeedHoldDistance = 0.5f;
constexpr float kDeathFlingSpeed = 50.f;
constexpr float kEmojiPopDuration = 0.5f;

/// Clamp that stays defined when a slowing bonus pulls the upper bound below the lower one:
/// the lower bound is tested first and wins.
float ClampLowFirst(float value, float low, float high) {
    if (value < low) return low;
    return value > high ? high : value;
}

}  // namespace

void AIPersonController::OnCreated() {
    _ragdollController = GetComponent<RagdollController>();
    _personController = GetComponent<PersonController>();
    _navigationAgent = GetComponent<Engine::NavigationAgent>();
    _body = GetComponent<Engine::Rigidbody>();
    _animationController = GetComponent<Engine::Animator>();
    if (!_ragdollController || !_personController || !_navigationAgent || !_body || !_animationController)
        Engine::EngineLog::Error("AIPersonController on \"" + Name() +
                                 "\" needs a RagdollController, a PersonController, a NavigationAgent, a Rigidbody "
                                 "and an Animator");
    // The agent only plans; physics moves the bot.
    if (Engine::NavigationAgent* agent = _navigationAgent.Get()) agent->SetUpdatePosition(false);
}

void AIPersonController::SetTarget(Engine::Transform* target) {
    _target = target;
    if (Engine::NavigationAgent* agent = _navigationAgent.Get(); agent && target)
        agent->SetDestination(target->Position());
}

void AIPersonController::Activate() { _isCanMove = true; }

void AIPersonController::OnFrame() {
    PersonController* person = _personController.Get();
    Engine::NavigationAgent* agent = _navigationAgent.Get();
    if (_isDead || !person || !agent || person->IsFallen()) return;
    if (RaceState::Is(GameState::Win)) agent->SetEnabled(false);
    Engine::Animator* animator = _animationController.Get();
    if (!RaceState::Is(GameState::Gameplay) || !_isCanMove) {
        if (animator) animator->SetInteger(RunnerAnimationVocabulary::kMoveState, RunnerAnimationVocabulary::kStanding);
        SetHorizontalVelocity(0, 0);
        return;
    }
    // The planned velocity, not the one that avoids the other agents: bunched bots gave way to
    // one another at every gap and crept on until the lava took them. Their bodies still collide.
    const Engine::Vector3 velocity = agent->DesiredVelocity();
    // Sliders move too often for the navigation data to carry them: the bot times its way past.
    const float share =
        SliderLookahead::SafeShare(GetTransform().Position(), velocity, agent->Radius(), agent->Height());
    SetHorizontalVelocity(velocity.x * share, velocity.z * share);
    if (velocity != Engine::Vector3(0)) GetTransform().SetRotation(Engine::Math::LookRotation(velocity));
    // A bot on a rope (Speed 0) keeps the rope's "MoveState".
    if (person->Speed() > 0 && animator)
        animator->SetInteger(RunnerAnimationVocabulary::kMoveState, RunnerAnimationVocabulary::kRunning);
    FaceEmojiToCamera();
    AdjustSpeed();
}

void AIPersonController::SetHorizontalVelocity(float x, float z) {
    if (Engine::Rigidbody* body = _body.Get()) body->SetVelocity({x, body->Velocity().y, z});
}

void AIPersonController::FaceEmojiToCamera() {
    Engine::Transform* emoji = settings.angryEmoji.Get();
    // Shrunk to nothing with no pop-up under way, the face cannot be seen: it turns again before
    // it grows, as the pop-up's first step leaves it at its size.
    if (!emoji || (emoji->LocalScale() == Engine::Vector3(0) && !_emojiTween.IsActive())) return;
    if (Engine::Camera* camera = Engine::Camera::Main()) emoji->LookAt(camera->GetTransform().Position());
}

void AIPersonController::AdjustSpeed() {
    const GameManager* manager = GameManager::Instance();
    const PlayerController* player = manager ? manager->Player() : nullptr;
    if (!player) return;
    const Engine::Vector3 bot = GetTransform().Position();
    const Engine::Vector3 runner = player->GetTransform().Position();
    const float distance = glm::distance(bot, runner);
    if (distance <= kSpeedHoldDistance) return;
    const float ahead = bot.z > runner.z ? 1.f : -1.f;
    const float bonus = _personController->AdditionalSpeed();
    Engine::NavigationAgent& agent = *_navigationAgent;
    agent.SetSpeed(ClampLowFirst(agent.Speed() + bonus - distance * ahead * Engine::Time::DeltaTime(),
                                 settings.minSpeed, settings.maxSpeed + bonus));
}

void AIPersonController::OnAfterFrame() {
    if (Engine::NavigationAgent* agent = _navigationAgent.Get()) agent->SetNextPosition(GetTransform().Position());
}

void AIPersonController::Death() {
    if (_isDead) return;
    if (Engine::Camera* camera = Engine::Camera::Main();
        camera && GetTransform().Position().z < camera->GetTransform().Position().z)
        return;
    if (PersonController* person = _personController.Get()) person->Death();
    _isDead = true;
    if (Engine::NavigationAgent* agent = _navigationAgent.Get()) agent->SetEnabled(false);
    const RagdollController* ragdoll = _ragdollController.Get();
    Engine::Transform* root = ragdoll ? ragdoll->Root() : nullptr;
    if (Engine::Rigidbody* limb = root ? root->GetGameObject().GetComponentInChildren<Engine::Rigidbody>() : nullptr)
        limb->AddForce(GetTransform().Forward() * kDeathFlingSpeed, Engine::ForceMode::VelocityChange);
}

void AIPersonController::OnCollisionEnter(const Engine::Collision& collision) {
    // Only the player's runner angers a bot.
    if (collision.gameObject && collision.gameObject->GetComponent<PlayerController>()) PopUpEmoji();
}

void AIPersonController::PopUpEmoji() {
    Engine::Transform* emoji = settings.angryEmoji.Get();
    if (!emoji) return;
    _emojiTween.Kill();
    _emojiTween = Engine::Tweens::Scale(*emoji, Engine::Vector3(1), kEmojiPopDuration)
                      .OnComplete([self = Engine::Ref<AIPersonController>(this)] {
                          AIPersonController* bot = self.Get();
                          Engine::Transform* e = bot ? bot->settings.angryEmoji.Get() : nullptr;
                          if (e) bot->_emojiTween = Engine::Tweens::Scale(*e, Engine::Vector3(0), kEmojiPopDuration);
                      });
}

void AIPersonController::VisitRefs(Engine::RefVisitor& v) {
    v(settings.angryEmoji);
    v(_navigationAgent);
    v(_target);
    v(_body);
    v(_animationController);
    v(_personController);
    v(_ragdollController);
}

}  // namespace Tarvex
