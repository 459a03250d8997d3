// One physics step of a race-sized scene through the engine (6 runners, each a dynamic capsule
// carrying 10 kinematic limb bodies; 20 chunks of static boxes; 30 kinematic obstacles moved every
// step), against the same bodies stepped in a bare Bullet world with the same per-step moves
// (the limit).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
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
Vector3 ObstaclePosition(int i, float time) {
    return {3.f * std::sin(time * 2 + static_cast<float>(i)), 0.5f, 5.f * static_cast<float>(i) + 3};
}
Vector3 LimbOffset(int l) { return {0.2f * static_cast<float>(l % 3) - 0.2f, 0.2f + 0.15f * static_cast<float>(l), 0}; }

/// Drives the obstacles and runners every physics step, as game code would.
class Driver final : public Component {
    ENGINE_COMPONENT(Driver)
public:
    std::vector<Rigidbody*> obstacles, runners;
    float time = 0;
    void OnPhysicsStep() override {
        time += kStep;
        for (std::size_t i = 0; i < obstacles.size(); ++i) obstacles[i]->MovePosition(ObstaclePosition(static_cast<int>(i), time));
        for (Rigidbody* r : runners) r->MovePosition(r->Position() + Vector3(0, 0, 0.1f));
    }
};

void BuildEngineScene() {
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
    for (int r = 0; r < kRunners; ++r) {
        GameObject* runner = GameObject::Create("Runner");
        runner->GetTransform().SetPosition({-3.f + 1.2f * static_cast<float>(r), 0.05f, 1});
        runner->AddComponent<CapsuleCollider>(CapsuleCollider::Settings{.center = {0, 1, 0}, .radius = 0.4f});
        driver->runners.push_back(
            runner->AddComponent<Rigidbody>(Rigidbody::Settings{.constraints = RigidbodyConstraints::FreezeRotation}));
        for (int l = 0; l < kLimbs; ++l) {
            GameObject* limb = GameObject::Create("Limb", runner->GetTransform());
            limb->SetLayer(Layers::kRagdoll);
            limb->GetTransform().SetLocalPosition(LimbOffset(l));
            limb->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(0.15f)});
            limb->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true, .detectCollisions = false});
        }
    }
}

/// The same bodies in a plain Bullet world, moved the same way.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> obstacles, runners, limbs;
    float time = 0;

    btRigidBody* Kinematic(btCollisionShape* shape, const btVector3& at, int group, int mask) {
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, states.back().get(), shape));
        body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), group, mask);
        return body.release();
    }

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const StaticBoxDesc& b : ChunkBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(b.size * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.center));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(o.get(), 2, -1);
            statics.push_back(std::move(o));
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* cube = shapes.back().get();
        for (int i = 0; i < kObstacles; ++i) {
            const Vector3 p = ObstaclePosition(i, 0);
            obstacles.emplace_back(Kinematic(cube, {p.x, p.y, p.z}, 1, -1));
        }
        shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.2f));
        btCollisionShape* capsule = shapes.back().get();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.075f, 0.075f, 0.075f)));
        btCollisionShape* limb = shapes.back().get();
        for (int r = 0; r < kRunners; ++r) {
            btVector3 inertia(0, 0, 0);
            capsule->calculateLocalInertia(1, inertia);
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, capsule, inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-3.f + 1.2f * static_cast<float>(r), 1.05f, 1)));
            body->setAngularFactor(0);
            world.addRigidBody(body.get(), 1, -1);
            runners.push_back(std::move(body));
            for (int l = 0; l < kLimbs; ++l) limbs.emplace_back(Kinematic(limb, btVector3(0, 0, 0), 0, 0));
        }
    }
    ~BareWorld() {
        for (auto& b : limbs) world.removeRigidBody(b.get());
        for (auto& b : runners) world.removeRigidBody(b.get());
        for (auto& b : obstacles) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void Step() {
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
            for (int l = 0; l < kLimbs; ++l) {
                const Vector3 o = LimbOffset(l);
                states[obstacles.size() + r * kLimbs + static_cast<std::size_t>(l)]->m_graphicsWorldTrans.setOrigin(
                    t.getOrigin() + btVector3(o.x, o.y - 1, o.z));
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

double BareStepSeconds() {
    BareWorld bare;
    for (int i = 0; i < 10; ++i) bare.Step();
    constexpr int kSteps = 500;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) bare.Step();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return d.count() / kSteps;
}

void BM_PhysicsStepRaceScene(benchmark::State& state) {
    Runtime::Reset();
    BuildEngineScene();
    for (int i = 0; i < 10; ++i) Runtime::Frame(kStep);
    const double limit = BareStepSeconds();
    auto* driver = GameObject::Find("Driver")->GetComponent<Driver>();
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Runtime::Frame(kStep);  // exactly one physics step
        // Runners would leave the 150-unit track after ~1500 steps; bring them back to the start.
        if (++frames % 1000 == 0)
            for (Rigidbody* r : driver->runners) {
                Vector3 p = r->GetTransform().Position();
                r->GetTransform().SetPosition({p.x, p.y, 1});
            }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perStep = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = benchmark::Counter(perStep / limit);
    state.counters["limit_us"] = benchmark::Counter(limit * 1e6);
    Runtime::Reset();
}
BENCHMARK(BM_PhysicsStepRaceScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
