/*
 * Builds a runner test scene in code: ground, camera, input controller and game manager first,
 * then runners on request. Player, bot and template all pass through Build, which assembles the
 * shared body, and then gain the parts of their kind. SetUp must run before a runner is made,
 * because Build takes the animator controller from the fixture and MakeRunner writes to the game
 * manager. The analytics directory is process-wide state, which SetUp redirects and TearDown puts
 * back.
 */
#include "game/racers/RunnerWorld.h"

#include <filesystem>

#include "framework/input/InputController.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PlayerController.h"
#include "game/racers/Punch.h"
#include "game/racers/RagdollController.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/AnalyticsClient.h"

namespace Tarvex::Testing {

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Run is entered from Idle when MoveState equals 1. No transition leads back to Idle, and the only
// way out of a one-shot state is another trigger, so such a state stays current for a test to
// read.
Engine::AnimatorController::Definition Vocabulary() {
    Engine::AnimatorController::Definition d{
        .parameters = {{.name = "MoveState"},
                       {.name = "LeftPunch", .type = Engine::AnimatorParameterType::Trigger},
                       {.name = "RightPunch", .type = Engine::AnimatorParameterType::Trigger},
                       {.name = "Smash", .type = Engine::AnimatorParameterType::Trigger},
                       {.name = "WinDance", .type = Engine::AnimatorParameterType::Trigger}},
        .states = {{.name = "Idle"}, {.name = "Run"}},
        .defaultState = "Idle"};
    d.transitions.push_back(
        {.from = "Idle", .to = "Run", .conditions = {{"MoveState", Engine::AnimatorConditionMode::Equals, 1}}});
    // One string serves as trigger parameter, state name and transition target, so each name here
    // must also stand among the parameters above. Starting from any state lets a punch interrupt
    // Run or another punch, and canTransitionToSelf lets a second LeftPunch restart the state it
    // is already in.
    for (const char* trigger : {"LeftPunch", "RightPunch", "Smash", "WinDance"}) {
        d.states.push_back({.name = trigger});
        d.transitions.push_back(
            {.from = Engine::kAnyState, .to = trigger, .conditions = {{trigger}}, .canTransitionToSelf = true});
    }
    return d;
}

// Looping also decides playOnAwake: a looping effect runs from the start, while a one-shot effect
// waits until something plays it.
Engine::ParticleSystem* AddEffect(GameObject& runner, const char* name, bool loop) {
    GameObject* g = GameObject::Create(name, runner.GetTransform());
    auto* effect = g->AddComponent<Engine::ParticleSystem>();
    effect->settings.loop = loop;
    effect->settings.playOnAwake = loop;
    return effect;
}

// The fist is a trigger sphere at height 1 and 0.5 in front of the runner; the sign of `x` picks
// the side, -0.3 for the left fist and 0.3 for the right.
Punch* AddFist(GameObject& runner, const char* name, float x) {
    GameObject* zone = GameObject::Create(name, runner.GetTransform());
    zone->SetLayer(Engine::Layers::kIgnoreRaycast);
    zone->GetTransform().SetLocalPosition({x, 1.f, 0.5f});
    zone->AddComponent<Engine::SphereCollider>(Engine::SphereCollider::Settings{.radius = 0.4f, .isTrigger = true});
    // Kinematic and without gravity, so the zone keeps its place on the runner instead of falling
    // away from it.
    zone->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{.useGravity = false, .isKinematic = true});
    auto* punch = zone->AddComponent<Punch>(Punch::Settings{.activeDuration = 0.2f});
    // The zone starts inactive, so it takes no part in contacts until it is switched on. The
    // returned pointer stays valid meanwhile.
    zone->SetActive(false);
    return punch;
}

}  // namespace

// The directory is restored after the base teardown, so an event sent while the world comes down
// still lands in the test's own directory.
void RunnerWorld::TearDown() {
    TestWorld::TearDown();
    Engine::AnalyticsClient::SetDirectory(_analyticsBefore);
}

void RunnerWorld::SetUp() {
    TestWorld::SetUp();
    // A lost level sends an analytics event; keep it in this test's own directory. The analytics
    // directory outlives engine resets: put back what the process had.
    _analyticsBefore = Engine::AnalyticsClient::FilePath().parent_path();
    // The previous directory has to be read before this call, since FilePath follows the directory
    // set here.
    Engine::AnalyticsClient::SetDirectory(_analyticsDir.Path());
    // Must exist before the first runner: Build hands each Animator a raw pointer to it, and the
    // fixture keeps the ownership.
    _controller = std::make_unique<Engine::AnimatorController>("TestRunner", Vocabulary());
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Engine::Layers::kGround);
    // The box is 1 high and centred at y -0.5, so its top lies at y 0. Along z it reaches from 50
    // - 100 = -50 to 50 + 100 = 150, and along x from -10 to 10.
    ground->GetTransform().SetPosition({0, -0.5f, 50});
    ground->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {20, 1, 200}});
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 6, -10});
    camera = cameraObject->AddComponent<Engine::Camera>();
    GameObject::Create("InputController")->AddComponent<Lumeno::InputController>();
    manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
}

// The fist and effect pointers are left out here, because they belong to one particular runner and
// Build fills them in.
PersonController::Settings RunnerWorld::DefaultSettings() {
    return {.speed = 10,
            .speedByX = 5,
            .additionalSpeedDecreaseRate = 1,
            .rotationSpeed = 5,
            .rotationAngle = 30,
            .punchRechargeTime = 0.5f,
            .isCanPunching = true};
}

GameObject* RunnerWorld::MakeRunner(const std::string& name, Vector3 position, PersonController::Settings settings,
                                    bool player) {
    GameObject* runner = Build(GameObject::Create(name), position, std::move(settings));
    if (player) {
        // The manager holds one player, so making a second one replaces the first in its settings.
        manager->settings.player =
            runner->AddComponent<PlayerController>(PlayerController::Settings{.maxXDelta = 0.5f});
    }
    return runner;
}

GameObject* RunnerWorld::MakeBot(Vector3 position, PersonController::Settings settings) {
    GameObject* bot = Build(GameObject::Create("Bot"), position, std::move(settings));
    AddBotParts(*bot);
    return bot;
}

// Uses the same two building steps as MakeBot, so instances of the template have the same parts as
// a bot made directly.
GameObject* RunnerWorld::MakeBotTemplate(const std::string& name) {
    GameObject* bot = Build(GameObject::CreateTemplate(name), Vector3(0), DefaultSettings());
    AddBotParts(*bot);
    return bot;
}

// Expects a root that Build has finished. With updatePosition off the agent plans a path without
// moving the transform, which leaves the movement to the runner's own body.
void RunnerWorld::AddBotParts(GameObject& runner) {
    runner.AddComponent<Engine::NavigationAgent>(
        Engine::NavigationAgent::Settings{.speed = 8, .acceleration = 100, .updatePosition = false});
    GameObject* emoji = GameObject::Create("AngryEmoji", runner.GetTransform());
    emoji->GetTransform().SetLocalPosition({0, 2.3f, 0});
    // Scale 0 keeps the emoji invisible until something scales it up.
    emoji->GetTransform().SetLocalScale(Vector3(0));
    runner.AddComponent<AIPersonController>(
        AIPersonController::Settings{.minSpeed = 5, .maxSpeed = 12, .angryEmoji = &emoji->GetTransform()});
}

// Parts are created before the components that refer to them: RagdollController needs pelvis,
// collider, body and animator, and PersonController needs the fists and effects. The fist and
// effect pointers in `settings` are overwritten, whatever the caller passed.
GameObject* RunnerWorld::Build(GameObject* runner, Vector3 position, PersonController::Settings settings) {
    runner->GetTransform().SetPosition(position);
    // Centre 0.9 with height 1.8 spans y 0 to 1.8, so a runner's position is the point under its
    // feet and y 0 stands it on the ground.
    auto* collider = runner->AddComponent<Engine::CapsuleCollider>(
        Engine::CapsuleCollider::Settings{.center = {0, 0.9f, 0}, .radius = 0.3f, .height = 1.8f});
    auto* body = runner->AddComponent<Engine::Rigidbody>(
        Engine::Rigidbody::Settings{.constraints = Engine::RigidbodyConstraints::FreezeRotation});
    auto* animator = runner->AddComponent<Engine::Animator>(_controller.get());
    GameObject* pelvis = GameObject::Create("Pelvis", runner->GetTransform());
    pelvis->SetLayer(Engine::Layers::kRagdoll);
    pelvis->GetTransform().SetLocalPosition({0, 0.9f, 0});
    pelvis->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = Vector3(0.3f)});
    // Kinematic and without collisions, so the limb inside the capsule does not push against it
    // while the runner is upright.
    pelvis->AddComponent<Engine::Rigidbody>(
        Engine::Rigidbody::Settings{.isKinematic = true, .detectCollisions = false});
    settings.leftPunch = AddFist(*runner, "LeftFist", -0.3f);
    settings.rightPunch = AddFist(*runner, "RightFist", 0.3f);
    settings.moveParticle = AddEffect(*runner, "MoveParticle", true);
    settings.punchParticle = AddEffect(*runner, "PunchParticle", false);
    settings.fireParticle = AddEffect(*runner, "FireParticle", true);
    settings.coolEmojiParticle = AddEffect(*runner, "CoolEmojiParticle", false);
    settings.angryEmojyParticle = AddEffect(*runner, "AngryEmojiParticle", false);
    runner->AddComponent<RagdollController>(RagdollController::Settings{.root = &pelvis->GetTransform(),
                                                                        .mainCollider = collider,
                                                                        .mainRigidobdy = body,
                                                                        .animationController = animator});
    runner->AddComponent<PersonController>(std::move(settings));
    return runner;
}

GameObject* RunnerWorld::MakePlayer(Vector3 position, PersonController::Settings settings) {
    return MakeRunner("Player", position, std::move(settings), true);
}

GameObject* RunnerWorld::MakeRock(Vector3 position) {
    GameObject* rock = GameObject::Create("Rock");
    rock->SetTag("Rock");
    rock->GetTransform().SetPosition(position);
    // The box is 2 high and centred on `position`, so a rock rests on the ground at y 1.
    rock->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {1, 2, 1}});
    return rock;
}

void RunnerWorld::SetState(GameState state) {
    // This costs one frame of kDt, so runners and timers have already advanced by 0.02 s when the
    // state changes.
    Step(1, kDt);
    manager->SetCurrentGameState(state);
}

Engine::ParticleSystem& RunnerWorld::Effect(GameObject& runner, const char* name) {
    return *Child(runner, name).GetComponent<Engine::ParticleSystem>();
}

// `name` must be an existing child of the runner, such as "LeftFist"; the result of Find is used
// without a check. Effect relies on the same rule.
GameObject& RunnerWorld::Child(GameObject& runner, const char* name) {
    return runner.GetTransform().Find(name)->GetGameObject();
}

}  // namespace Tarvex::Testing
