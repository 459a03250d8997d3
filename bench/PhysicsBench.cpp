// One frame (exactly one physics step) of a race-sized scene through the engine: runners, each a
// dynamic capsule carrying 10 limb bodies joined by 9 cone-twist joints and casting its ground ray
// every frame, except the first runner, knocked down: its limbs are a dynamic ragdoll lying on the
// floor; 20 chunks of static boxes; 30 kinematic obstacles moved every step.
// The limit is the same work done by a bare Bullet world: the same bodies with the same groups and
// masks, the same pair filter (layers both ways, then a pair needs a dynamic side), the same
// ragdoll joints, the same per-step moves and the same rays, with nothing of ours in between.
// Limbs that follow their runner (kinematic, detecting nothing) are no work for Bullet in either.
// Static objects sleep in both, as Bullet's own static bodies do, a step refreshes the bounds of
// awake objects only, and bodies sleep by the engine's thresholds: the engine asks that of Bullet,
// so the bare world that sets its floor asks it too. A runner's capsule stands above its object's
// origin: the engine holds it in a compound shape, the bare world centres its body on the capsule,
// as a bare program would, so the compound's cost counts as ours. The counters `awake` and
// `bare_awake` (dynamic bodies awake at the end) show whether the two worlds still did the same.
// BotScaling: the engine frame's cost per runner at 50 runners over that at 5.
// Both sides are timed in this thread's CPU time, so that other work on a shared machine does not
// land on one side of a ratio only.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/ThreadClock.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

namespace {
using namespace Engine;

constexpr int kRunners = 6;
constexpr int kLimbs = 10;
constexpr int kChunks = 20;
constexpr int kObstacles = 30;
constexpr float kStep = 0.02f;
constexpr float kChunkLength = 7.5f;

// Static boxes of one chunk: the floor, two side walls and two props.
struct StaticBoxDesc {
    btVector3 center, size;
};
std::vector<StaticBoxDesc> ChunkBoxes() {
    std::vector<StaticBoxDesc> out;
    for (int c = 0; c < kChunks; ++c) {
        const float z = kChunkLength * (static_cast<float>(c) + 0.5f);
        out.push_back({{0, -0.5f, z}, {10, 1, kChunkLength}});
        out.push_back({{-5.5f, 1, z}, {1, 2, kChunkLength}});
        out.push_back({{5.5f, 1, z}, {1, 2, kChunkLength}});
        out.push_back({{-2, 0.5f, z}, {1, 1, 1}});
        out.push_back({{2, 0.25f, z + 2}, {0.5f, 0.5f, 0.5f}});
    }
    return out;
}
// The obstacles pass beyond where the knocked-down runner's limbs fall: a limb struck in one world
// and missed in the other (the two drift apart in rounding) would leave one ragdoll tumbling while
// the other sleeps, and the two worlds would no longer do the same work.
Vector3 ObstaclePosition(int i, float time) {
    return {3.f * std::sin(time * 2 + static_cast<float>(i)), 0.5f, 5.f * static_cast<float>(i) + 5};
}
// The knocked-down runner's limbs lie on the floor, just above it, and come to rest there. Dropped
// from a standing stack they tumble chaotically: the order Bullet solves a ragdoll's contacts in
// depends on every other manifold of the world, so two worlds with the same bodies but different
// creation orders part ways (one ragdoll sleeps, the other jitters and sinks through the floor) and
// no longer do the same work.
Vector3 LimbOffset(int l) { return {0.2f * static_cast<float>(l % 3) - 0.2f, 0.035f, 0.15f * static_cast<float>(l)}; }
// Limb 0 (the pelvis) is held by nothing; every other limb is joined to the limb below it in a
// small tree, as a ragdoll's limbs are.
int LimbParent(int l) { return l == 0 ? -1 : (l - 1) / 2; }
Vector3 RunnerStart(int r) {
    return {-3.6f + 1.2f * static_cast<float>(r % 7), 0.05f, 1 + 2.f * static_cast<float>(r / 7)};
}
constexpr float kRayLift = 0.5f, kRayLength = 0.6f;

/// Drives the obstacles and runners every physics step, as game code would.
class Driver final : public Component {
    ENGINE_COMPONENT(Driver)
public:
    std::vector<Rigidbody*> obstacles, runners, ragdoll;
    float time = 0;
    void OnPhysicsStep() override {
        time += kStep;
        for (std::size_t i = 0; i < obstacles.size(); ++i)
            obstacles[i]->MovePosition(ObstaclePosition(static_cast<int>(i), time));
        for (Rigidbody* r : runners) r->MovePosition(r->Position() + Vector3(0, 0, 0.1f));
    }
    void OnFrame() override {
        for (Rigidbody* r : runners)
            grounded +=
                Physics::Raycast(r->GetTransform().Position() + Vector3(0, kRayLift, 0), {0, -1, 0}, kRayLength);
    }
    int grounded = 0;
};

void BuildEngineScene(int runners) {
    for (const StaticBoxDesc& b : ChunkBoxes()) {
        GameObject* g = GameObject::Create("Static");
        g->SetLayer(Layers::kGround);
        g->GetTransform().SetPosition({b.center.x(), b.center.y(), b.center.z()});
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = {b.size.x(), b.size.y(), b.size.z()}});
    }
    auto* driver = GameObject::Create("Driver")->AddComponent<Driver>();
    for (int i = 0; i < kObstacles; ++i) {
        GameObject* g = GameObject::Create("Obstacle");
        g->GetTransform().SetPosition(ObstaclePosition(i, 0));
        g->AddComponent<BoxCollider>();
        driver->obstacles.push_back(g->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true}));
    }
    for (int r = 0; r < runners; ++r) {
        const bool down = r == 0;
        GameObject* runner = GameObject::Create("Runner");
        runner->GetTransform().SetPosition(RunnerStart(r));
        if (!down)
            runner->AddComponent<CapsuleCollider>(CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.4f});
        auto* body = runner->AddComponent<Rigidbody>(
            Rigidbody::Settings{.isKinematic = down, .constraints = RigidbodyConstraints::FreezeRotation});
        if (!down) driver->runners.push_back(body);
        std::vector<Rigidbody*> limbs;
        for (int l = 0; l < kLimbs; ++l) {
            GameObject* limb = GameObject::Create("Limb", runner->GetTransform());
            limb->SetLayer(Layers::kRagdoll);
            limb->GetTransform().SetLocalPosition(LimbOffset(l));
            limb->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(0.15f)});
            limbs.push_back(
                limb->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = !down, .detectCollisions = down}));
            if (down) driver->ragdoll.push_back(limbs.back());
            if (LimbParent(l) >= 0)
                limb->AddComponent<CharacterJoint>(CharacterJoint::Settings{
                    .joint = {.connectedBody = limbs[static_cast<std::size_t>(LimbParent(l))]}});
        }
    }
}

/// The engine's pair filter, as a bare world would write it: the layers' groups and masks both
/// ways, then a pair needs a dynamic side (no two parts of one body exist here: no triggers).
struct BareFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    }
};

int Group(int layer) { return static_cast<int>(Layers::MaskOf(layer)); }
int Mask(int layer) { return static_cast<int>(Layers::CollisionMask(layer)); }

/// The same bodies, filter, joints, moves and rays in a plain Bullet world.
struct BareWorld {
    btDefaultCollisionConfiguration config{PhysicsDetail::PoolSizes()};  // the engine's pool sizes
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    BareFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> obstacles, runners, limbs;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    float time = 0;
    int grounded = 0;

    int Awake() const {
        int awake = 0;
        for (const auto& b : limbs) awake += b->isActive();
        for (const auto& b : runners) awake += b->isActive();
        return awake;
    }

    btRigidBody* Kinematic(btCollisionShape* shape, const btVector3& at, int group, int mask) {
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, states.back().get(), shape));
        body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                ~btCollisionObject::CF_STATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), group, mask);
        return body.release();
    }

    explicit BareWorld(int runnerCount) {
        world.setForceUpdateAllAabbs(false);  // as the engine's world (PhysicsWorld.h)
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const StaticBoxDesc& b : ChunkBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(b.size * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.center));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), Group(Layers::kGround), Mask(Layers::kGround));
            statics.push_back(std::move(o));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* cube = shapes.back().get();
        for (int i = 0; i < kObstacles; ++i) {
            const Vector3 p = ObstaclePosition(i, 0);
            obstacles.emplace_back(Kinematic(cube, {p.x, p.y, p.z}, Group(Layers::kDefault), Mask(Layers::kDefault)));
        }
        shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.2f));
        btCollisionShape* capsule = shapes.back().get();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.075f, 0.075f, 0.075f)));
        btCollisionShape* limb = shapes.back().get();
        // The knocked-down runner: its limbs, dynamic and joined where they stand.
        const Vector3 down = RunnerStart(0);
        for (int l = 0; l < kLimbs; ++l) {
            const Vector3 o = LimbOffset(l) + down;
            btVector3 inertia(0, 0, 0);
            limb->calculateLocalInertia(1, inertia);
            auto body =
                std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, limb, inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(o.x, o.y, o.z)));
            body->setDamping(0, 0.05f / 1.05f);
            PhysicsDetail::SetSleepingThresholds(*body, body->getCollisionShape());
            world.addRigidBody(body.get(), Group(Layers::kRagdoll), Mask(Layers::kRagdoll));
            limbs.push_back(std::move(body));
            if (LimbParent(l) < 0) continue;
            btRigidBody& parent = *limbs[static_cast<std::size_t>(LimbParent(l))];
            btTransform inParent = btTransform::getIdentity();
            inParent.setOrigin(limbs.back()->getWorldTransform().getOrigin() - parent.getWorldTransform().getOrigin());
            auto joint =
                std::make_unique<btConeTwistConstraint>(*limbs.back(), parent, btTransform::getIdentity(), inParent);
            joint->setLimit(btRadians(45), btRadians(45), btRadians(20));
            world.addConstraint(joint.get(), true);
            joints.push_back(std::move(joint));
        }
        for (int r = 1; r < runnerCount; ++r) {
            btVector3 inertia(0, 0, 0);
            capsule->calculateLocalInertia(1, inertia);
            auto body =
                std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, capsule, inertia));
            const Vector3 start = RunnerStart(r);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y + 1, start.z)));
            body->setAngularFactor(0);
            PhysicsDetail::SetSleepingThresholds(*body, body->getCollisionShape());
            world.addRigidBody(body.get(), Group(Layers::kDefault), Mask(Layers::kDefault));
            runners.push_back(std::move(body));
        }
    }
    ~BareWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : limbs) world.removeRigidBody(b.get());
        for (auto& b : runners) world.removeRigidBody(b.get());
        for (auto& b : obstacles) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void Frame() {
        time += kStep;
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            const Vector3 p = ObstaclePosition(static_cast<int>(i), time);
            states[i]->m_graphicsWorldTrans.setOrigin({p.x, p.y, p.z});
        }
        for (std::size_t r = 0; r < runners.size(); ++r) {
            btTransform t = runners[r]->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, 0.1f));
            runners[r]->setWorldTransform(t);
            runners[r]->activate(true);
        }
        world.stepSimulation(kStep, 0, kStep);
        for (auto& r : runners) {
            const btVector3 from = r->getWorldTransform().getOrigin() + btVector3(0, kRayLift - 1, 0);
            const btVector3 to = from - btVector3(0, kRayLength, 0);
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            world.rayTest(from, to, ray);
            grounded += ray.hasHit();
        }
    }
};

/// Thread seconds of bare frames `from` .. `from + count - 1`, counted as the engine counts its
/// frames: every 1000th brings the runners back to the start.
double BareFramesSeconds(BareWorld& bare, std::int64_t from, std::int64_t count) {
    const double start = ThreadCpuSeconds();
    for (std::int64_t i = from; i < from + count; ++i) {
        bare.Frame();
        if ((i + 1) % 1000 == 0)
            for (auto& r : bare.runners) {
                btTransform t = r->getWorldTransform();
                t.getOrigin().setZ(1);
                r->setWorldTransform(t);
            }
    }
    return ThreadCpuSeconds() - start;
}

/// Seconds per engine frame of the race scene with `runners` runners, over `frames` frames.
double EngineFrameSeconds(int runners, int frames) {
    Runtime::Reset();
    BuildEngineScene(runners);
    for (int i = 0; i < 10; ++i) Runtime::Frame(kStep);
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < frames; ++i) Runtime::Frame(kStep);
    const double seconds = ThreadCpuSeconds() - start;
    Runtime::Reset();
    return seconds / frames;
}

// The engine and the bare world run the same frames in alternating blocks, so that a drift of
// the machine's speed (a shared host's vCPUs speed up and slow down over minutes) weighs on both
// sides of the ratio alike.
void BM_PhysicsStepRaceScene(benchmark::State& state) {
    constexpr std::int64_t kBlock = 100;
    Runtime::Reset();
    BuildEngineScene(kRunners);
    for (int i = 0; i < 10; ++i) Runtime::Frame(kStep);
    auto* driver = GameObject::Find("Driver")->GetComponent<Driver>();
    BareWorld bare(kRunners);
    for (int i = 0; i < 10; ++i) bare.Frame();
    std::int64_t frames = 0, bareFrames = 0;
    double engineSeconds = 0, bareSeconds = 0;
    double blockStart = ThreadCpuSeconds();
    for (auto _ : state) {
        Runtime::Frame(kStep);  // exactly one physics step
        // Runners would leave the 150-unit track after ~1500 steps; bring them back to the start.
        if (++frames % 1000 == 0)
            for (Rigidbody* r : driver->runners) {
                Vector3 p = r->GetTransform().Position();
                r->GetTransform().SetPosition({p.x, p.y, 1});
            }
        if (frames % kBlock == 0) {
            engineSeconds += ThreadCpuSeconds() - blockStart;
            state.PauseTiming();
            bareSeconds += BareFramesSeconds(bare, bareFrames, kBlock);
            bareFrames += kBlock;
            state.ResumeTiming();
            blockStart = ThreadCpuSeconds();
        }
    }
    engineSeconds += ThreadCpuSeconds() - blockStart;
    bareSeconds += BareFramesSeconds(bare, bareFrames, frames - bareFrames);
    const double perStep = engineSeconds / static_cast<double>(frames);
    const double limit = bareSeconds / static_cast<double>(frames);
    int awake = 0;
    for (const auto& bodies : {driver->ragdoll, driver->runners})
        for (Rigidbody* b : bodies) awake += !b->IsSleeping();
    state.counters["ratio"] = benchmark::Counter(perStep / limit);
    state.counters["limit_us"] = benchmark::Counter(limit * 1e6);
    // The two worlds did the same work only if the same bodies are awake at the end.
    state.counters["awake"] = benchmark::Counter(awake);
    state.counters["bare_awake"] = benchmark::Counter(bare.Awake());
    Runtime::Reset();
}
BENCHMARK(BM_PhysicsStepRaceScene)->Unit(benchmark::kMicrosecond);

// Per-runner cost grows linearly when the ratio stays near 1: 50 runners cost ten times 5.
void BM_BotScaling(benchmark::State& state) {
    double few = 0, many = 0;
    for (auto _ : state) {
        few = EngineFrameSeconds(5, 600) / 5;
        many = EngineFrameSeconds(50, 600) / 50;
    }
    state.counters["ratio"] = benchmark::Counter(many / few);
    state.counters["per_bot_5_us"] = benchmark::Counter(few * 1e6);
    state.counters["per_bot_50_us"] = benchmark::Counter(many * 1e6);
}
BENCHMARK(BM_BotScaling)->Name("BotScaling")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
