#include "content/runner/RunnerTemplate.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "content/MeshPart.h"
#include "content/runner/RunnerAssets.h"
#include "content/runner/RunnerSkeleton.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "game/racers/Punch.h"
#include "game/racers/RagdollController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace Tarvex::Content {
namespace {

using Engine::GameObject;
using Engine::Rigidbody;
using Engine::Transform;
using Engine::Vector3;
using RunnerSkeleton::JointKind;
using RunnerSkeleton::Limb;
using RunnerSkeleton::LimbSpec;
using RunnerSkeleton::Shape;

// Tuning of the runners (the editor's values).
constexpr float kRunSpeed = 9;
constexpr float kBotSpeed = 8.5f;    // agent speed; the bots' controller pulls it toward the player's pace
constexpr float kMaxXDelta = 0.35f;  // a drag of a third of the screen steers fully
constexpr float kPunchDuration = 0.3f;
constexpr Engine::Color kAngryColor{1, 0.25f, 0.15f, 1};

// How finely a round part is divided (a capsule's caps have half the rings each): near the camera,
// where a runner stands some 150 pixels tall; beyond kFarDistance, where its limbs are a few pixels
// wide; and in the shadow map, whose texels are wider than the near facets.
struct Division {
    int segments, rings;
};
constexpr Division kNearDivision{12, 8};
constexpr Division kFarDivision{8, 4};
constexpr Division kShadowDivision{6, 4};
constexpr float kFarDistance = 15;  // the camera follows the player's runner from about 10 m

/// A part's mesh and its coarser stand-ins (none for a box, twelve triangles at any distance).
struct PartMeshes {
    std::shared_ptr<Engine::Mesh> near, far, shadow;
};

/// The shape centred on `center`.
PartMeshes MeshesOf(Shape shape, Vector3 size, Vector3 center) {
    const auto make = [&](Division d) {
        Engine::Mesh mesh = shape == Shape::Box      ? Engine::Mesh::Box(size)
                            : shape == Shape::Sphere ? Engine::Mesh::Sphere(size.x, d.segments, d.rings)
                                                     : Engine::Mesh::Capsule(size.x, size.y, d.segments, d.rings / 2);
        std::vector<Vector3> vertices = mesh.Vertices();
        for (Vector3& v : vertices) v += center;
        return std::make_shared<Engine::Mesh>(std::move(vertices), mesh.Indices(), mesh.Normals());
    };
    if (shape == Shape::Box) return {make(kNearDivision), nullptr, nullptr};
    return {make(kNearDivision), make(kFarDivision), make(kShadowDivision)};
}

/// A body part drawn with the runner's material, shading what lies below it.
GameObject* Part(const char* name, Transform& parent, Vector3 position, PartMeshes meshes, Engine::Material& material) {
    GameObject* g = MeshPart(name, parent, std::move(meshes.near), position, &material);
    auto* filter = g->GetComponent<Engine::MeshFilter>();
    if (meshes.far) filter->SetFarMesh(std::move(meshes.far), kFarDistance);
    filter->SetShadowMesh(std::move(meshes.shadow));
    g->GetComponent<Engine::MeshRenderer>()->castShadows = true;
    return g;
}

void AddCollider(GameObject& g, const LimbSpec& spec) {
    switch (spec.shape) {
        case Shape::Box:
            g.AddComponent<Engine::BoxCollider>(
                Engine::BoxCollider::Settings{.center = spec.center, .size = spec.size});
            break;
        case Shape::Sphere:
            g.AddComponent<Engine::SphereCollider>(
                Engine::SphereCollider::Settings{.center = spec.center, .radius = spec.size.x});
            break;
        case Shape::Capsule:
            g.AddComponent<Engine::CapsuleCollider>(
                Engine::CapsuleCollider::Settings{.center = spec.center, .radius = spec.size.x, .height = spec.size.y});
            break;
    }
}

void AddJoint(GameObject& g, const LimbSpec& spec, Rigidbody* parentBody) {
    const Engine::JointSettings joint{.connectedBody = parentBody, .axis = spec.axis};
    switch (spec.joint) {
        case JointKind::None: break;
        case JointKind::Cone:
            g.AddComponent<Engine::CharacterJoint>(Engine::CharacterJoint::Settings{.joint = joint,
                                                                                    .swingAxis = {1, 0, 0},
                                                                                    .swingLimit1 = spec.swing1,
                                                                                    .swingLimit2 = spec.swing2,
                                                                                    .twistLimit = spec.twist});
            break;
        case JointKind::Hinge:
            g.AddComponent<Engine::HingeJoint>(Engine::HingeJoint::Settings{
                .joint = joint, .useLimits = true, .minAngle = spec.minAngle, .maxAngle = spec.maxAngle});
            break;
    }
}

/// A ragdoll limb: carried by the animation (kinematic, touching nothing) until the ragdoll frees it.
GameObject* AddLimb(const LimbSpec& spec, Transform& parent, Engine::Material& material) {
    GameObject* g = Part(spec.name, parent, spec.pivot, MeshesOf(spec.shape, spec.size, spec.center), material);
    g->SetLayer(Engine::Layers::kRagdoll);
    AddCollider(*g, spec);
    g->AddComponent<Rigidbody>(Rigidbody::Settings{
        .mass = spec.mass, .drag = 0.1f, .angularDrag = 0.8f, .isKinematic = true, .detectCollisions = false});
    AddJoint(*g, spec, parent.GetGameObject().GetComponent<Rigidbody>());
    return g;
}

/// The hand at the end of a lower arm, with its fist zone: a trigger that the punch switches on.
Punch* AddHand(const char* hand, const char* fist, Transform& lowerArm, Engine::Material& material) {
    using namespace RunnerSkeleton;
    GameObject* h = Part(hand, lowerArm, {0, -kLowerArmLength, 0},
                         MeshesOf(Shape::Sphere, {kHandRadius, 0, 0}, {0, 0, 0}), material);
    GameObject* zone = GameObject::Create(fist, h->GetTransform());
    // Off the ragdoll layer so the ragdoll switch leaves it alone, and its own kinematic body so it
    // overlaps runners while the limb bodies touch nothing. Ground probes pass through it.
    zone->SetLayer(Engine::Layers::kIgnoreRaycast);
    zone->AddComponent<Engine::SphereCollider>(
        Engine::SphereCollider::Settings{.radius = kFistRadius, .isTrigger = true});
    zone->AddComponent<Rigidbody>(Rigidbody::Settings{.useGravity = false, .isKinematic = true});
    auto* punch = zone->AddComponent<Punch>(Punch::Settings{.activeDuration = kPunchDuration});
    zone->SetActive(false);
    return punch;
}

struct Effect {
    const char* name;
    Vector3 position;
    /// The effect emits along its up axis; this turns it.
    Vector3 euler;
    Engine::ParticleSystem::Settings settings;
};

Engine::ParticleSystem::Settings Burst(int count, float lifetime, float speed, float spread, float startSize,
                                       float endSize, Engine::Color start, Engine::Color end) {
    return {.duration = lifetime,
            .loop = false,
            .playOnAwake = false,
            .rateOverTime = 0,
            .burstCount = count,
            .startLifetime = lifetime,
            .startSpeed = speed,
            .spreadAngle = spread,
            .startSize = startSize,
            .endSize = endSize,
            .startColor = start,
            .endColor = end};
}

/// In the order of the person controller's effect settings: trail, punch, fire, cool, angry.
const std::array<Effect, 5>& Effects() {
    using RunnerSkeleton::kCapsuleHeight;
    static const std::array<Effect, 5> effects{{
        // Dust kicked up behind the feet while running.
        {RunnerTemplate::kMoveParticle,
         {0, 0.05f, -0.15f},
         {-60, 0, 0},
         {.loop = true,
          .playOnAwake = true,
          .rateOverTime = 25,
          .startLifetime = 0.5f,
          .startSpeed = 1.5f,
          .spreadAngle = 20,
          .startSize = 0.25f,
          .endSize = 0.05f,
          .startColor = {0.85f, 0.8f, 0.7f, 0.8f},
          .endColor = {0.85f, 0.8f, 0.7f, 0},
          .gravity = 2}},
        // A spray of sparks in front of the chest at the hit.
        {RunnerTemplate::kPunchParticle,
         {0, 1.3f, 0.4f},
         {90, 0, 0},
         Burst(12, 0.35f, 3, 60, 0.2f, 0.02f, {1, 0.95f, 0.5f, 1}, {1, 0.6f, 0.1f, 0})},
        // Flames trailing behind the back while sped up.
        {RunnerTemplate::kFireParticle,
         {0, 0.9f, -0.25f},
         {-90, 0, 0},
         {.loop = true,
          .playOnAwake = false,
          .rateOverTime = 40,
          .startLifetime = 0.4f,
          .startSpeed = 2,
          .spreadAngle = 15,
          .startSize = 0.35f,
          .endSize = 0.05f,
          .startColor = {1, 0.75f, 0.2f, 1},
          .endColor = {1, 0.15f, 0.05f, 0}}},
        // One large face-sized bubble rising over the head.
        {RunnerTemplate::kCoolEmojiParticle,
         {0, kCapsuleHeight + 0.3f, 0},
         {0, 0, 0},
         Burst(1, 1, 0.8f, 0, 0.5f, 0.6f, {0.3f, 0.8f, 1, 1}, {0.3f, 0.8f, 1, 0})},
        {RunnerTemplate::kAngryEmojiParticle,
         {0, kCapsuleHeight + 0.3f, 0},
         {0, 0, 0},
         Burst(1, 1, 0.8f, 0, 0.5f, 0.6f, {1, 0.25f, 0.2f, 1}, {1, 0.25f, 0.2f, 0})},
    }};
    return effects;
}

Engine::ParticleSystem* AddEffect(const Effect& effect, Transform& root) {
    GameObject* g = GameObject::Create(effect.name, root);
    g->GetTransform().SetLocalPosition(effect.position);
    g->GetTransform().SetLocalEulerAngles(effect.euler);
    auto* system = g->AddComponent<Engine::ParticleSystem>();
    system->settings = effect.settings;
    return system;
}

/// What only a bot has: its navigation agent and the angry face that pops up when the player
/// bumps into it (shrunk to nothing until then).
void AddBotParts(GameObject& root, Engine::Material& emojiMaterial) {
    using namespace RunnerSkeleton;
    root.AddComponent<Engine::NavigationAgent>(Engine::NavigationAgent::Settings{.speed = kBotSpeed,
                                                                                 .acceleration = 40,
                                                                                 .radius = kCapsuleRadius,
                                                                                 .height = kCapsuleHeight,
                                                                                 .updatePosition = false});
    GameObject* emoji = Part(RunnerTemplate::kAngryEmoji, root.GetTransform(), {0, kCapsuleHeight + 0.5f, 0},
                             MeshesOf(Shape::Sphere, {0.25f, 0, 0}, {0, 0, 0}), emojiMaterial);
    emoji->GetTransform().SetLocalScale(Vector3(0));
    emoji->GetComponent<Engine::MeshRenderer>()->castShadows = false;
    // A bot loses ground at every bend and wall it steers round, so a bot behind may run well
    // over the runners' pace to win it back before the lava does; held back, or slowed in mud,
    // it never drops far below that pace.
    root.AddComponent<AIPersonController>(AIPersonController::Settings{
        .minSpeed = kBotSpeed - 1, .maxSpeed = kBotSpeed + 7, .angryEmoji = &emoji->GetTransform()});
}

}  // namespace

GameObject* RunnerTemplate::Build(const RunnerLook& look, RunnerRole role) {
    using namespace RunnerSkeleton;
    GameObject* root = GameObject::CreateTemplate(look.name);
    Transform& t = root->GetTransform();
    auto* collider = root->AddComponent<Engine::CapsuleCollider>(Engine::CapsuleCollider::Settings{
        .center = {0, kCapsuleHeight / 2, 0}, .radius = kCapsuleRadius, .height = kCapsuleHeight});
    // Runners never tip over: they turn only by code. Bots are light, so one running into the
    // player's runner barely moves it off its line.
    auto* body =
        root->AddComponent<Rigidbody>(Rigidbody::Settings{.mass = role == RunnerRole::Player ? 1.f : 0.25f,
                                                          .interpolation = Engine::RigidbodyInterpolation::Interpolate,
                                                          .constraints = Engine::RigidbodyConstraints::FreezeRotation});
    auto* animator = root->AddComponent<Engine::Animator>(&RunnerAssets::Controller());

    Engine::Material& material = RunnerAssets::BodyMaterial(look.bodyColor);
    std::array<GameObject*, kLimbCount> limbs{};
    auto limb = [&](Limb l) -> Transform& { return limbs[static_cast<std::size_t>(l)]->GetTransform(); };
    for (const LimbSpec& spec : kLimbs) {
        Transform& parent = spec.parent == Limb::Count ? t : limb(spec.parent);
        limbs[static_cast<std::size_t>(spec.limb)] = AddLimb(spec, parent, material);
    }
    PersonController::Settings person{.speed = kRunSpeed,
                                      .speedByX = 6,
                                      .additionalSpeedDecreaseRate = 2,
                                      .rotationSpeed = 8,
                                      .rotationAngle = 35,
                                      .punchRechargeTime = 0.8f,
                                      // Bots punching one another knocked each other down in the lava's way.
                                      .isCanPunching = role == RunnerRole::Player};
    person.leftPunch = AddHand(kLeftHand, kLeftFist, limb(Limb::LowerArmL), material);
    person.rightPunch = AddHand(kRightHand, kRightFist, limb(Limb::LowerArmR), material);
    std::array<Engine::ParticleSystem*, 5> effects{};
    for (std::size_t i = 0; i < effects.size(); ++i) effects[i] = AddEffect(Effects()[i], t);
    person.moveParticle = effects[0];
    person.punchParticle = effects[1];
    person.fireParticle = effects[2];
    person.coolEmojiParticle = effects[3];
    person.angryEmojyParticle = effects[4];

    root->AddComponent<RagdollController>(RagdollController::Settings{.root = &limb(Limb::Pelvis),
                                                                      .mainCollider = collider,
                                                                      .mainRigidobdy = body,
                                                                      .animationController = animator,
                                                                      .isActiveByDefault = false});
    root->AddComponent<PersonController>(std::move(person));
    if (role == RunnerRole::Player)
        root->AddComponent<PlayerController>(PlayerController::Settings{.maxXDelta = kMaxXDelta});
    else AddBotParts(*root, RunnerAssets::BodyMaterial(kAngryColor));
    return root;
}

}  // namespace Tarvex::Content
