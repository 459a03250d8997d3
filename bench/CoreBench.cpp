// Engine core costs, each against the fastest honest way to do the same work by hand:
// - a frame over 1,000 components with empty hooks, against a flat loop making the same three
//   virtual hook calls on the same component objects (the engine adds its phases, pass
//   bookkeeping and liveness checks on top of exactly these calls);
// - Instantiate of a 50-object template, against building the same 50 objects, parents and
//   components by hand with Create and AddComponent (the engine adds the reference remapping and
//   the template walk on top of the same object creation);
// - posing six runners of eleven limbs for a frame through their animators, against the same
//   samples, turns (Math::Euler, a pure function of the angles) and normalisations stored into
//   plain arrays (the engine adds the state machine, the limb handles and the transforms' change
//   marks on top of exactly this arithmetic).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace {

class Empty final : public Engine::Component {
    ENGINE_COMPONENT(Empty)
};

// Overrides the three per-frame hooks with nothing, so that the frame passes visit it (they leave
// out components without hooks, and a frame over those would be timed against calls it never makes).
class Hooked final : public Engine::Component {
    ENGINE_COMPONENT(Hooked)
public:
    void OnPhysicsStep() override {}
    void OnFrame() override {}
    void OnAfterFrame() override {}
};

constexpr int kComponents = 1000;
constexpr int kTemplateObjects = 50;

// The fastest of several blocks of `rounds` calls, so that both sides of a ratio are timed the
// same way and a busy machine's slow moments drop out.
template <class F>
double BestSecondsPerRound(int rounds, F&& round) {
    double best = 1e30;
    for (int block = 0; block < 30; ++block) {
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r) round();
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        best = std::min(best, d.count() / rounds);
    }
    return best;
}

// A frame at 1/50 s runs exactly one physics step, so the limit makes three calls per component,
// pass by pass as the engine does. It is compiled like the engine's pass loop: through a base
// pointer, where GCC may guard each call with a check of the vtable slot against the base's empty
// hook and skip it, exactly as it does inside the engine. Turning that off here made the limit
// slower than the engine itself.
__attribute__((noinline)) void DirectHooks(const std::vector<Engine::Component*>& components) {
    Engine::Component* const* begin = components.data();
    Engine::Component* const* end = begin + components.size();
    for (auto* p = begin; p != end; ++p) (*p)->OnPhysicsStep();
    for (auto* p = begin; p != end; ++p) (*p)->OnFrame();
    for (auto* p = begin; p != end; ++p) (*p)->OnAfterFrame();
    benchmark::ClobberMemory();
}

void BM_FramePer1000Components(benchmark::State& state) {
    Engine::Runtime::Reset();
    std::vector<Engine::Component*> components;
    for (int i = 0; i < kComponents; ++i) components.push_back(Engine::GameObject::Create("o")->AddComponent<Hooked>());
    Engine::Runtime::Frame(0.02f);
    for (auto _ : state) Engine::Runtime::Frame(0.02f);
    const double limit = BestSecondsPerRound(1000, [&] { DirectHooks(components); });
    const double perFrame = BestSecondsPerRound(1000, [] { Engine::Runtime::Frame(0.02f); });
    state.counters["ratio"] = benchmark::Counter(perFrame / limit);
    state.counters["limit_us"] = benchmark::Counter(limit * 1e6);
    state.counters["live"] = benchmark::Counter(static_cast<double>(Engine::Lifecycle::LiveCount()));
    Engine::Runtime::Reset();
}

// The template's shape: a chain where every fifth object hangs off the root instead.
template <class MakeObject>
void BuildTree(MakeObject&& make) {
    Engine::GameObject* root = make("Root", nullptr);
    Engine::Transform* parent = &root->GetTransform();
    for (int i = 1; i < kTemplateObjects; ++i) {
        Engine::GameObject* g = make("child", i % 5 == 0 ? &root->GetTransform() : parent);
        g->AddComponent<Empty>();
        parent = &g->GetTransform();
    }
}

Engine::GameObject* BuildByHand() {
    Engine::GameObject* root = nullptr;
    BuildTree([&](const char* name, Engine::Transform* parent) {
        Engine::GameObject* g = parent ? Engine::GameObject::Create(name, *parent) : Engine::GameObject::Create(name);
        if (!root) root = g;
        return g;
    });
    return root;
}

// Times `make` alone: the copy is destroyed and the frame ended outside the timing.
template <class Make>
double SecondsPerCopy(Make&& make) {
    constexpr int kRounds = 2000;
    std::chrono::duration<double> total{0};
    for (int r = 0; r < kRounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        Engine::GameObject* copy = make();
        total += std::chrono::steady_clock::now() - start;
        Engine::GameObject::DestroyImmediate(copy);
        Engine::Runtime::Frame(0.f);
    }
    return total.count() / kRounds;
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::GameObject* root = nullptr;
    BuildTree([&](const char* name, Engine::Transform* parent) {
        Engine::GameObject* g =
            parent ? Engine::GameObject::Create(name, *parent) : Engine::GameObject::CreateTemplate(name);
        if (!root) root = g;
        return g;
    });
    const double limit = SecondsPerCopy(BuildByHand);
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*root);
        state.PauseTiming();
        Engine::GameObject::DestroyImmediate(copy);
        Engine::Runtime::Frame(0.f);
        state.ResumeTiming();
    }
    const double perCopy = SecondsPerCopy([&] { return Engine::GameObject::Instantiate(*root); });
    state.counters["ratio"] = benchmark::Counter(perCopy / limit);
    state.counters["limit_us"] = benchmark::Counter(limit * 1e6);
    Engine::Runtime::Reset();
}

constexpr int kRunners = 6;
constexpr int kLimbs = 11;
constexpr float kPoseFrame = 1.f / 60;

// A looping stride like a runner's: every limb swings about its own x axis, one about y as well.
Engine::AnimatorController::Definition StrideDefinition() {
    Engine::AnimationClip clip{.name = "run", .loop = true};
    for (int i = 0; i < kLimbs; ++i) {
        const std::string limb = "Limb" + std::to_string(i);
        const float swing = 10.f + 6.f * static_cast<float>(i);
        const float yaw = i == 0 ? 8.f : 0.f;
        clip.tracks.push_back({.limb = limb,
                               .interpolation = Engine::Interpolation::Smooth,
                               .keys = {{0, {swing, yaw, 0}}, {0.3f, {-swing, -yaw, 0}}, {0.6f, {swing, yaw, 0}}}});
        clip.tracks.push_back({.limb = limb,
                               .channel = Engine::LimbChannel::Position,
                               .keys = {{0, {0.1f * static_cast<float>(i), 1, 0}}}});
    }
    return {.states = {{.name = "Run", .clip = clip}}};
}

struct BarePose {
    std::vector<Engine::Quaternion> rotations;
    std::vector<Engine::Vector3> positions;
};

// The clip evaluated by hand for every runner: the same key search, easing, turns and
// normalisation as the animator, written into plain arrays.
__attribute__((noinline)) void PoseByHand(const Engine::AnimationClip& clip, const std::vector<float>& times,
                                          std::vector<BarePose>& poses) {
    const float length = clip.Length();
    for (std::size_t r = 0; r < poses.size(); ++r) {
        const float t = clip.LocalTime(times[r], length);
        for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
            const Engine::LimbTrack& track = clip.tracks[i];
            const Engine::Vector3 value = track.Sample(t);
            if (track.channel == Engine::LimbChannel::Rotation)
                poses[r].rotations[i / 2] = glm::normalize(Engine::Math::Euler(value));
            else poses[r].positions[i / 2] = value;
        }
    }
    benchmark::ClobberMemory();
}

void BM_PoseSixRunners(benchmark::State& state) {
    Engine::Runtime::Reset();
    auto controller = std::make_unique<Engine::AnimatorController>("Stride", StrideDefinition());
    for (int r = 0; r < kRunners; ++r) {
        Engine::GameObject* runner = Engine::GameObject::Create("Runner");
        Engine::Transform* body = &Engine::GameObject::Create("Body", runner->GetTransform())->GetTransform();
        for (int i = 0; i < kLimbs; ++i) Engine::GameObject::Create("Limb" + std::to_string(i), *body);
        runner->AddComponent<Engine::Animator>(controller.get());
    }
    Engine::Runtime::Frame(kPoseFrame);
    for (auto _ : state) Engine::Runtime::Frame(kPoseFrame);

    const Engine::AnimationClip& clip = controller->States().front().description.clip;
    std::vector<BarePose> poses(
        kRunners, BarePose{std::vector<Engine::Quaternion>(kLimbs), std::vector<Engine::Vector3>(kLimbs)});
    std::vector<float> times(kRunners, 0.f);
    const double limit = BestSecondsPerRound(1000, [&] {
        for (float& t : times) t += kPoseFrame;
        PoseByHand(clip, times, poses);
    });
    const double perFrame = BestSecondsPerRound(1000, [] { Engine::Runtime::Frame(kPoseFrame); });
    state.counters["ratio"] = benchmark::Counter(perFrame / limit);
    state.counters["limit_us"] = benchmark::Counter(limit * 1e6);
    Engine::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_FramePer1000Components)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoseSixRunners)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
