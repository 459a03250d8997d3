/*
 * Checks the runner template piece by piece: how copies are wired, their meshes, fists and
 * effects, the animation state machine, and the ragdoll with its return to animation. Most tests
 * make a copy, with its controllers switched off where they drive it themselves, then step the
 * world and look the parts up by name. Pose and joint checks walk the skeleton's limb table, so
 * lists taken at different moments can be compared entry by entry. A limb is kinematic while the
 * animation holds it and moves by physics while the ragdoll is active, and several tests depend on
 * that switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/runner/RunnerSkeleton.h"
#include "content/runner/RunnerTemplate.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "game/racers/Punch.h"
#include "game/racers/RagdollController.h"
#include "game/racers/RunnerAnimationVocabulary.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace {

using Engine::GameObject;
using Engine::Rigidbody;
using Engine::Transform;
using Engine::Vector3;
using Tarvex::Content::RunnerTemplate;
namespace Animation = Tarvex::RunnerAnimationVocabulary;
namespace Skeleton = Tarvex::Content::RunnerSkeleton;
using Skeleton::Limb;

constexpr float kStep = 0.02f;  // frames of exactly one physics step

/// Names of the colliders whose trigger zones the object entered.
class TriggerLog final : public Engine::Component {
    ENGINE_COMPONENT(TriggerLog)
public:
    // Entries are kept in order and repeats are not merged, so comparing the whole list also shows
    // how many times a zone was entered.
    void OnTriggerEnter(Engine::Collider& other) override { entered.push_back(other.GetGameObject().Name()); }
    std::vector<std::string> entered;
};

class RunnerTemplateTest : public Engine::Testing::TestWorld {
protected:
    /// A static box whose top face is at y = 0.
    static void Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->SetLayer(Engine::Layers::kGround);
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {40, 1, 40}});
    }
    /// A copy of the player's runner with its behaviour switched off, so the tests drive the
    /// body, the animation and the physics directly.
    static GameObject& Runner(Vector3 position = {0, 0, 0}) {
        // The controllers are switched off before the copy is first stepped. Left on, they could
        // steer the body or set animation states while a test is doing the same.
        GameObject& runner = *GameObject::Instantiate(*RunnerTemplate::BuildPlayer());
        runner.GetComponent<Tarvex::PersonController>()->SetEnabled(false);
        runner.GetComponent<Tarvex::PlayerController>()->SetEnabled(false);
        runner.GetTransform().SetPosition(position);
        return runner;
    }

    // Both corners start from the first vertex, so the box is not stretched to take in the origin.
    // The mesh must have at least one vertex.
    static std::pair<Vector3, Vector3> Bounds(const Engine::Mesh& mesh) {
        Vector3 lo = mesh.Vertices().front(), hi = lo;
        for (const Vector3& v : mesh.Vertices()) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        return {lo, hi};
    }

    /// Depth first by name below `root`.
    static Transform* Find(const Transform& root, std::string_view name) {
        // A child is compared before its own descendants, and the first match wins. `root` itself
        // is not compared, so asking for the name of the starting object finds only an object
        // below it.
        for (Transform* child : root.Children()) {
            if (child->GetGameObject().Name() == name) return child;
            if (Transform* found = Find(*child, name)) return found;
        }
        return nullptr;
    }
    static Transform& Named(const GameObject& runner, std::string_view name) {
        Transform* t = Find(runner.GetTransform(), name);
        // Throwing makes a wrong name fail the test with that name in the message, where a null
        // result would be dereferenced by the callers.
        if (!t) throw std::runtime_error("no object " + std::string(name));
        return *t;
    }
    static Transform& LimbOf(const GameObject& runner, Limb limb) { return Named(runner, Skeleton::NameOf(limb)); }
    // The limb must carry a rigid body, as the component is dereferenced without a check.
    static Rigidbody& BodyOf(const GameObject& runner, Limb limb) {
        return *LimbOf(runner, limb).GetGameObject().GetComponent<Rigidbody>();
    }
    static RagdollController& Ragdoll(const GameObject& runner) { return *runner.GetComponent<RagdollController>(); }
    static Engine::Animator& AnimatorOf(const GameObject& runner) { return *runner.GetComponent<Engine::Animator>(); }

    /// Distance from every limb's joint to its parent's joint.
    static std::vector<float> JointDistances(const GameObject& runner) {
        // The limb without a parent, marked by `Limb::Count`, adds no entry, so the list is one
        // shorter than the table for each such limb. Its order follows the table, which is what
        // lets `WorstStretch` pair up two lists by index.
        std::vector<float> out;
        for (const Skeleton::LimbSpec& spec : Skeleton::kLimbs)
            if (spec.parent != Limb::Count)
                out.push_back(
                    glm::distance(LimbOf(runner, spec.limb).Position(), LimbOf(runner, spec.parent).Position()));
        return out;
    }
    static float WorstStretch(const std::vector<float>& rest, const std::vector<float>& now) {
        // Takes the largest change in either direction, so a joint squeezed together counts like
        // one pulled apart: 0.40 at rest and 0.37 now give 0.03. `now` must have at least as many
        // entries as `rest`.
        float worst = 0;
        for (std::size_t i = 0; i < rest.size(); ++i) worst = std::max(worst, std::abs(now[i] - rest[i]));
        return worst;
    }
    static std::vector<Engine::Quaternion> LimbRotations(const GameObject& runner) {
        std::vector<Engine::Quaternion> out;
        for (const Skeleton::LimbSpec& spec : Skeleton::kLimbs)
            out.push_back(LimbOf(runner, spec.limb).LocalRotation());
        return out;
    }

    /// Every limb holds the pose the current clip gives it at the animator's current time.
    static void ExpectAnimatedPose(const GameObject& runner) {
        const Engine::Animator& animator = AnimatorOf(runner);
        // During a transition the pose can be a blend of two clips, and no single clip would match
        // it. A failure here leaves only this helper; the calling test carries on.
        ASSERT_FALSE(animator.IsInTransition());
        const Engine::AnimatorController& c = *animator.Controller();
        // The clip is found through the controller: the current state's name gives its index, and
        // the state at that index holds the clip.
        const Engine::AnimationClip& clip =
            c.States()[static_cast<std::size_t>(c.StateIndex(animator.CurrentStateName()))].description.clip;
        const float t = clip.LocalTime(animator.CurrentStateTime());
        // Only limbs that the clip has a track for are checked. Rotation keys are Euler angles, so
        // they are turned into a quaternion and compared by the angle between the two; the other
        // tracks are compared as local positions.
        for (const Engine::LimbTrack& track : clip.tracks) {
            const Transform& limb = Named(runner, track.limb);
            if (track.channel == Engine::LimbChannel::Rotation)
                EXPECT_LT(Engine::Math::Angle(limb.LocalRotation(), Engine::Math::Euler(track.Sample(t))), 0.1f)
                    << track.limb;
            else EXPECT_LT(glm::distance(limb.LocalPosition(), track.Sample(t)), 1e-4f) << track.limb;
        }
    }
};

TEST_F(RunnerTemplateTest, ACopyRefersToItsOwnPartsAndSharesTheLook) {
    GameObject& tpl = *RunnerTemplate::BuildPlayer();
    GameObject& copy = *GameObject::Instantiate(tpl);
    const RagdollController::Settings& s = Ragdoll(copy).settings;
    // Each reference in the copy's settings must lead to the copy's own part. One that still
    // pointed into the template would make a runner move or switch off the parts of another
    // object.
    EXPECT_EQ(s.root.Get(), &LimbOf(copy, Limb::Pelvis));
    EXPECT_EQ(s.mainCollider.Get(), copy.GetComponent<Engine::CapsuleCollider>());
    EXPECT_EQ(s.mainRigidobdy.Get(), copy.GetComponent<Rigidbody>());
    EXPECT_EQ(s.animationController.Get(), &AnimatorOf(copy));
    EXPECT_NE(s.root.Get(), Ragdoll(tpl).settings.root.Get());
    EXPECT_FALSE(Ragdoll(copy).IsActive());
    EXPECT_EQ(AnimatorOf(copy).Controller(), AnimatorOf(tpl).Controller()) << "one state machine for all runners";
    // The main body is moved by physics but cannot tip over, while the limbs checked below are
    // kinematic and follow the animation.
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->Constraints(), Engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(copy.GetComponent<Rigidbody>()->IsKinematic());

    // Every limb: on the ragdoll layer, held by the animation, drawn with the one shared material.
    const Engine::Material* material =
        LimbOf(tpl, Limb::Pelvis).GetGameObject().GetComponent<Engine::MeshRenderer>()->SharedMaterial();
    for (const Skeleton::LimbSpec& spec : Skeleton::kLimbs) {
        const GameObject& limb = LimbOf(copy, spec.limb).GetGameObject();
        EXPECT_EQ(limb.Layer(), Engine::Layers::kRagdoll) << spec.name;
        EXPECT_TRUE(limb.GetComponent<Rigidbody>()->IsKinematic()) << spec.name;
        const auto* renderer = limb.GetComponent<Engine::MeshRenderer>();
        EXPECT_EQ(renderer->SharedMaterial(), material) << spec.name;
        EXPECT_TRUE(renderer->castShadows) << spec.name;
    }
    EXPECT_EQ(material->MainColor(), RunnerTemplate::kPlayerLook.bodyColor);

    // The registered looks differ only in colour.
    Tarvex::Content::RegisterAll();
    // The templates are now loaded by name, which is why the content is registered first. The
    // head's material stands for the whole look, since the loop above showed that the limbs share
    // one.
    for (auto [name, look] : {std::pair{RunnerTemplate::kPlayerName, RunnerTemplate::kPlayerLook},
                              std::pair{RunnerTemplate::kBotName, RunnerTemplate::kBotLook}}) {
        auto* loaded = Engine::Resources::Load<GameObject>(name);
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_TRUE(loaded->IsTemplate());
        const auto* renderer = LimbOf(*loaded, Limb::Head).GetGameObject().GetComponent<Engine::MeshRenderer>();
        EXPECT_EQ(renderer->SharedMaterial()->MainColor(), look.bodyColor) << name;
    }
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

TEST_F(RunnerTemplateTest, RoundPartsHaveCoarserStandInsWithinTheirBoundsThatCopiesShare) {
    GameObject& tpl = *RunnerTemplate::BuildPlayer();
    GameObject& copy = *GameObject::Instantiate(tpl);
    // The hands are not reached through the limb table, so they are listed here by name; both are
    // expected to be round. For the limbs the table's shape decides, and anything but a box counts
    // as round.
    std::vector<std::pair<std::string, bool>> parts{{RunnerTemplate::kLeftHand, true},
                                                    {RunnerTemplate::kRightHand, true}};
    for (const Skeleton::LimbSpec& spec : Skeleton::kLimbs)
        parts.emplace_back(spec.name, spec.shape != Skeleton::Shape::Box);
    for (const auto& [name, round] : parts) {
        SCOPED_TRACE(name);
        const auto* filter = Named(copy, name).GetGameObject().GetComponent<Engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        const Engine::Mesh& mesh = *filter->SharedMesh();
        if (!round) {
            EXPECT_EQ(filter->FarMesh(), nullptr) << "a box is drawn as it is at every distance";
            EXPECT_EQ(filter->ShadowMesh(), nullptr);
            continue;
        }
        ASSERT_NE(filter->FarMesh(), nullptr);
        ASSERT_NE(filter->ShadowMesh(), nullptr);
        // The far mesh must have fewer than half the triangles of the full one, and the shadow
        // mesh fewer again: for a part of 200 triangles, at most 99 and then at most 98.
        EXPECT_LT(filter->FarMesh()->TriangleCount() * 2, mesh.TriangleCount());
        EXPECT_LT(filter->ShadowMesh()->TriangleCount(), filter->FarMesh()->TriangleCount());
        EXPECT_GT(filter->FarDistance(), 12.f) << "the camera follows the player's runner from about 10 m";
        // The pointers are compared, so a copy that built an equal mesh of its own would fail.
        EXPECT_EQ(filter->FarMesh(), Named(tpl, name).GetGameObject().GetComponent<Engine::MeshFilter>()->FarMesh());

        // The renderer culls by the mesh's bounds alone, so a stand-in must not reach past them; and
        // it shares the mesh's middle, so a runner does not shift as its parts are swapped.
        const auto [lo, hi] = Bounds(mesh);
        for (const Engine::Mesh* standIn : {filter->FarMesh().get(), filter->ShadowMesh().get()}) {
            const auto [standInLo, standInHi] = Bounds(*standIn);
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(standInLo, lo - 1e-5f)) &&
                        glm::all(glm::lessThanEqual(standInHi, hi + 1e-5f)));
            // The sum of the two corners is twice the middle, so a limit of 2e-4 on the sums lets
            // the middles differ by 1e-4.
            EXPECT_LT(glm::distance(standInLo + standInHi, lo + hi), 2e-4f);
        }
    }
}

TEST_F(RunnerTemplateTest, ThePlayerSteersByTheFingerAndABotByItsAgentEachWithItsOwnFistsAndEffects) {
    // Both builders go through the same checks, and the pointer comparison tells which one is
    // being tested. What follows the `continue` further down applies to bots only.
    for (auto build : {&RunnerTemplate::BuildPlayer, &RunnerTemplate::BuildBot}) {
        const bool isBot = build == &RunnerTemplate::BuildBot;
        SCOPED_TRACE(isBot ? "bot" : "player");
        GameObject& copy = *GameObject::Instantiate(*build());
        const auto* person = copy.GetComponent<Tarvex::PersonController>();
        ASSERT_NE(person, nullptr);
        const auto& s = person->settings;
        EXPECT_EQ(s.leftPunch.Get(),
                  Named(copy, RunnerTemplate::kLeftFist).GetGameObject().GetComponent<Tarvex::Punch>());
        EXPECT_EQ(s.rightPunch.Get(),
                  Named(copy, RunnerTemplate::kRightFist).GetGameObject().GetComponent<Tarvex::Punch>());
        // Each effect setting is paired with the name of the object it should refer to. The lookup
        // stays inside this copy, so a reference into the template or to a neighbouring effect is
        // caught.
        const std::pair<const Engine::Ref<Engine::ParticleSystem>*, const char*> effects[] = {
            {&s.moveParticle, RunnerTemplate::kMoveParticle},
            {&s.punchParticle, RunnerTemplate::kPunchParticle},
            {&s.fireParticle, RunnerTemplate::kFireParticle},
            {&s.coolEmojiParticle, RunnerTemplate::kCoolEmojiParticle},
            {&s.angryEmojyParticle, RunnerTemplate::kAngryEmojiParticle}};
        for (auto [ref, name] : effects)
            EXPECT_EQ(ref->Get(), Named(copy, name).GetGameObject().GetComponent<Engine::ParticleSystem>()) << name;
        EXPECT_GT(person->Speed(), 0);
        EXPECT_EQ(s.isCanPunching, !isBot)
            << "only the player's runner punches; bots knocking each other down fed the lava";

        EXPECT_EQ(copy.GetComponent<Tarvex::PlayerController>() != nullptr, !isBot);
        if (isBot) {
            // The limit is read from the player's own template, so the check stays right when both
            // masses are changed.
            const float playerMass = RunnerTemplate::BuildPlayer()->GetComponent<Rigidbody>()->Mass();
            EXPECT_LT(copy.GetComponent<Rigidbody>()->Mass(), playerMass)
                << "a bot in the way must not shove the player's runner off its line";
        }
        const auto* ai = copy.GetComponent<Tarvex::AIPersonController>();
        EXPECT_EQ(ai != nullptr, isBot);
        if (!isBot) {
            EXPECT_GT(copy.GetComponent<Tarvex::PlayerController>()->settings.maxXDelta, 0);
            continue;
        }
        const auto* agent = copy.GetComponent<Engine::NavigationAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_FALSE(agent->UpdatePosition()) << "physics moves the bot, the agent only plans";
        EXPECT_EQ(ai->settings.angryEmoji.Get(), &Named(copy, RunnerTemplate::kAngryEmoji));
        EXPECT_LT(ai->settings.minSpeed, ai->settings.maxSpeed);
        // For a person speed of 10, the bot's top speed would have to be above 14.
        EXPECT_GT(ai->settings.maxSpeed, person->Speed() + 4)
            << "a bot behind must win back what the track's bends cost it";
    }
}

TEST_F(RunnerTemplateTest, EffectsStartAsTheRunnerNeedsThem) {
    GameObject& runner = Runner();
    // The effects are looked at after one step, once the runner has been through its first frame.
    Step(1);
    const struct {
        const char* name;
        bool playing;
    } effects[] = {{RunnerTemplate::kMoveParticle, true},
                   {RunnerTemplate::kPunchParticle, false},
                   {RunnerTemplate::kFireParticle, false},
                   {RunnerTemplate::kCoolEmojiParticle, false},
                   {RunnerTemplate::kAngryEmojiParticle, false}};
    for (const auto& e : effects) {
        Transform* t = runner.GetTransform().Find(e.name);
        ASSERT_NE(t, nullptr) << e.name;
        const auto* effect = t->GetGameObject().GetComponent<Engine::ParticleSystem>();
        ASSERT_NE(effect, nullptr) << e.name;
        EXPECT_EQ(effect->IsPlaying(), e.playing) << e.name;
    }
}

TEST_F(RunnerTemplateTest, AFistZoneSitsOnItsHandAndOverlapsRunnersOnceSwitchedOn) {
    Ground();
    GameObject& runner = Runner();
    // A second runner just left of the first, its capsule within reach of the left fist only.
    GameObject& other = Runner({-0.65f, 0, 0});
    // The log sits on the second runner and hears of zones that enter it, so an entry means that a
    // fist of the first runner reached it.
    auto* heard = other.AddComponent<TriggerLog>();
    for (auto [fist, hand, arm] :
         {std::tuple{RunnerTemplate::kLeftFist, RunnerTemplate::kLeftHand, Limb::LowerArmL},
          std::tuple{RunnerTemplate::kRightFist, RunnerTemplate::kRightHand, Limb::LowerArmR}}) {
        // The chain from zone to hand to forearm is what carries the fist along with the animated
        // arm. A zone fixed to the runner's root would stay behind during a punch.
        const GameObject& zone = Named(runner, fist).GetGameObject();
        EXPECT_EQ(zone.GetTransform().Parent(), &Named(runner, hand)) << fist;
        EXPECT_EQ(zone.GetTransform().Parent()->Parent(), &LimbOf(runner, arm)) << fist;
        EXPECT_FALSE(zone.ActiveSelf()) << fist;
        EXPECT_NE(zone.Layer(), Engine::Layers::kRagdoll) << fist;
        const auto* sphere = zone.GetComponent<Engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr) << fist;
        EXPECT_TRUE(sphere->IsTrigger()) << fist;
    }
    // This wait is the control: the two runners already stand within reach, so any entry now would
    // come from a fist that is still switched off.
    Step(10, kStep);
    EXPECT_TRUE(heard->entered.empty()) << "an inactive fist reaches nobody";
    Named(runner, RunnerTemplate::kLeftFist).GetGameObject().SetActive(true);
    // Both fists are switched on although only the left one is in reach. The single entry expected
    // below thus shows that the left zone reaches the neighbour, that it reports once, and that
    // the right one stays clear.
    Named(runner, RunnerTemplate::kRightFist).GetGameObject().SetActive(true);
    Step(3, kStep);
    EXPECT_EQ(heard->entered, std::vector<std::string>{RunnerTemplate::kLeftFist});
}

TEST_F(RunnerTemplateTest, TheStateMachineSpeaksTheRunnerVocabulary) {
    GameObject& runner = Runner();
    Engine::Animator& animator = AnimatorOf(runner);
    const Engine::AnimatorController& c = *animator.Controller();
    const auto& parameters = c.Parameters();
    // A missing parameter gives a negative index. The test has to stop here, because the cast to
    // an unsigned type below would turn -1 into a huge index.
    ASSERT_GE(c.ParameterIndex(Animation::kMoveState), 0);
    EXPECT_EQ(parameters[static_cast<std::size_t>(c.ParameterIndex(Animation::kMoveState))].type,
              Engine::AnimatorParameterType::Int);
    for (const char* trigger : {"LeftPunch", "RightPunch", "Smash", "WinDance"}) {
        ASSERT_GE(c.ParameterIndex(trigger), 0) << trigger;
        EXPECT_EQ(parameters[static_cast<std::size_t>(c.ParameterIndex(trigger))].type,
                  Engine::AnimatorParameterType::Trigger);
    }
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    // Each row: the move state, a trigger to fire (or none), the state right after, and the state
    // once any one-shot is over.
    const struct {
        // All the rows run on one animator, each from the state the row before left behind, so
        // their order counts. The dance comes last because it does not end by itself and would
        // hold up any row after it.
        int moveState;
        const char* trigger;
        const char* during;
        const char* after;
    } rows[] = {
        {1, nullptr, "Run", "Run"},
        {2, nullptr, "Rope", "Rope"},
        {0, nullptr, "Idle", "Idle"},
        {1, "LeftPunch", "LeftPunch", "Run"},
        {0, "RightPunch", "RightPunch", "Idle"},
        {2, "Smash", "Smash", "Rope"},
        {7, "LeftPunch", "LeftPunch", "Idle"},    // an unknown move state stands
        {1, "WinDance", "WinDance", "WinDance"},  // the dance loops until the runner is reset
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.during);
        animator.SetInteger(Animation::kMoveState, row.moveState);
        if (row.trigger) animator.SetTrigger(row.trigger);
        // Two steps are enough for the new state to become current while a one-shot is still
        // playing; the 1.5 s that follow outlast it. With move state 2 and `Smash`, that means
        // `Smash` first and then `Rope`.
        Step(2);
        EXPECT_EQ(animator.CurrentStateName(), row.during);
        StepSeconds(1.5f);
        EXPECT_EQ(animator.CurrentStateName(), row.after);
    }
    animator.SetInteger(Animation::kMoveState, Animation::kStanding);
    // The move state alone does not end the dance, so the idle state is started directly, after
    // the move state has been set to match.
    animator.Play(Animation::kIdle);
    Step(2);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // The message is built only when the check fails, so `front()` is not called on an empty log.
    EXPECT_TRUE(log.empty()) << "every limb and name is found: " << log.front().text;
}

TEST_F(RunnerTemplateTest, RunningSwingsTheLimbsUnlessTheAnimatorIsOff) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        GameObject& runner = Runner();
        AnimatorOf(runner).SetEnabled(enabled);
        AnimatorOf(runner).SetInteger(Animation::kMoveState, Animation::kRunning);
        // Taken before the first step, so it is the pose the copy was made with.
        const std::vector<Engine::Quaternion> start = LimbRotations(runner);
        float swing = 0;  // largest turn of a leg or an arm away from the start
        for (int frame = 0; frame < 40; ++frame) {
            Step(1);
            const std::vector<Engine::Quaternion> now = LimbRotations(runner);
            for (Limb limb : {Limb::UpperLegL, Limb::UpperLegR, Limb::UpperArmL, Limb::UpperArmR}) {
                // The limb's enum value is used as an index into a list ordered by the limb table,
                // which holds as long as the table lists the limbs in enum order.
                const auto i = static_cast<std::size_t>(limb);
                // A limb swings out and back, so the pose at the last frame may be close to the
                // start. The largest turn over all 40 frames is kept instead.
                swing = std::max(swing, Engine::Math::Angle(start[i], now[i]));
            }
        }
        // With the animator off, the rotations must be exactly equal, with no tolerance, as
        // nothing should have written to them.
        if (enabled) EXPECT_GT(swing, 30.f);
        else EXPECT_EQ(LimbRotations(runner), start);
        GameObject::DestroyImmediate(&runner);
    }
}

TEST_F(RunnerTemplateTest, TheRagdollFallsJoinedComesToRestAndHandsBackToTheAnimation) {
    Ground();
    GameObject& runner = Runner();
    Step(10, kStep);
    // Measured while the animation still holds the limbs, this is the yardstick for the fall as
    // well as for the pose after the hand-over.
    const std::vector<float> rest = JointDistances(runner);

    Ragdoll(runner).SetActiveRagdoll(true);
    // The push must come after the ragdoll is switched on: until then the limb is kinematic and
    // belongs to the animation.
    BodyOf(runner, Limb::Spine).SetVelocity({0, 0, 2});  // tip it over
    float worst = 0;
    // Twenty rounds of ten 0.02 s steps make 4 s. The joints are measured every 0.2 s on the way,
    // because a stretch in mid-fall could be gone once the ragdoll lies still.
    for (int i = 0; i < 20; ++i) {
        Step(10, kStep);
        worst = std::max(worst, WorstStretch(rest, JointDistances(runner)));
    }
    EXPECT_LT(worst, 0.05f) << "the limbs stay joined all the way down";
    // This drop is checked so that a ragdoll that stayed upright, with all its joints intact, does
    // not pass.
    EXPECT_LT(LimbOf(runner, Limb::Pelvis).Position().y, Skeleton::kHipHeight - 0.5f) << "the ragdoll collapsed";
    for (const Skeleton::LimbSpec& spec : Skeleton::kLimbs) {
        EXPECT_GT(LimbOf(runner, spec.limb).Position().y, 0.f) << spec.name << " lies on the ground, not in it";
        EXPECT_LT(LimbOf(runner, spec.limb).Position().y, 0.6f) << spec.name << " lies on the ground";
        EXPECT_LT(glm::length(BodyOf(runner, spec.limb).Velocity()), 0.5f) << spec.name << " came to rest";
    }
    EXPECT_NEAR(runner.GetTransform().Position().y, 0, 0.02f) << "the frozen main body stays put";

    // One step has to be enough for the animation to take every limb back. The pose is checked
    // again ten steps later, which would show a limb that physics was still pulling on.
    Ragdoll(runner).SetActiveRagdoll(false);
    Step(1, kStep);
    ExpectAnimatedPose(runner);
    // The limit is fifty times tighter than during the fall, since the joints are now placed by
    // the animation and no longer held together by the physics.
    EXPECT_LT(WorstStretch(rest, JointDistances(runner)), 1e-3f);
    Step(10, kStep);
    ExpectAnimatedPose(runner);
    EXPECT_NEAR(runner.GetTransform().Position().y, 0, 0.02f) << "the runner stands up where it fell";
}

TEST_F(RunnerTemplateTest, ARagdollLeftLyingFallsAsleep) {
    // However a runner goes down (collapsing where it stands, tipped any way, flung forward as a
    // killed bot is), its ragdoll comes to rest and, left alone, stops costing the simulation.
    const struct {
        // The first row has no push at all, the next four tip the spine along both ground axes,
        // and the last throws the pelvis forward at 50, far harder than the others.
        Limb limb;
        Vector3 push;
    } rows[] = {{Limb::Spine, {0, 0, 0}}, {Limb::Spine, {0, 0, 2}},  {Limb::Spine, {0, 0, -2}},
                {Limb::Spine, {2, 0, 0}}, {Limb::Spine, {-2, 0, 0}}, {Limb::Pelvis, {0, 0, 50}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(Skeleton::NameOf(row.limb)) + " pushed " + std::to_string(row.push.x) + "," +
                     std::to_string(row.push.y) + "," + std::to_string(row.push.z));
        // Each row gets a ground and a runner of its own, and both are removed at the end. A
        // second box named Ground would otherwise pile up in the scene, and bodies from an earlier
        // row could disturb this one.
        Ground();
        GameObject& runner = Runner();
        Step(10, kStep);
        Ragdoll(runner).SetActiveRagdoll(true);
        BodyOf(runner, row.limb).SetVelocity(row.push);
        // The ragdoll is left untouched for 8 s, twice as long as in the falling test, since a
        // body has to lie still for a while before it may go to sleep.
        StepSeconds(8);
        // Every limb must be asleep; a single one still awake goes on being simulated.
        for (const Skeleton::LimbSpec& spec : Skeleton::kLimbs)
            EXPECT_TRUE(BodyOf(runner, spec.limb).IsSleeping()) << spec.name;
        GameObject::DestroyImmediate(&runner);
        GameObject::DestroyImmediate(GameObject::Find("Ground"));
    }
}

TEST_F(RunnerTemplateTest, TheRunnerStandsOnItsCapsule) {
    const struct {
        // The rows cover standing on the ground, dropping from half a unit up, and running on the
        // spot. With the controllers off, the running state only moves the limbs, so the body has
        // to stay where it is.
        float startHeight;
        int moveState;
    } rows[] = {{0, Animation::kStanding}, {0.5f, Animation::kStanding}, {0, Animation::kRunning}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.startHeight);
        Ground();
        GameObject& runner = Runner({0, row.startHeight, 0});
        AnimatorOf(runner).SetInteger(Animation::kMoveState, row.moveState);
        // A fall of 0.5 under a gravity of 9.8 takes about 0.32 s, which leaves more than a second
        // for the body to settle.
        StepSeconds(1.5f);
        EXPECT_NEAR(runner.GetTransform().Position().y, 0, 0.02f);
        EXPECT_NEAR(runner.GetTransform().Position().x, 0, 1e-3f) << "the moving limbs push nothing";
        EXPECT_LT(glm::length(runner.GetComponent<Rigidbody>()->Velocity()), 0.05f);
        // The comparison is exact because rotation is frozen on the main body, so neither the
        // landing nor the swinging limbs may tilt it at all.
        EXPECT_EQ(runner.GetTransform().Up(), Vector3(0, 1, 0));
        GameObject::DestroyImmediate(&runner);
        GameObject::DestroyImmediate(GameObject::Find("Ground"));
    }
}

}  // namespace
