// Engine core costs, each against the fastest honest way to do the same work by hand:
// - a frame over 1,000 components with empty hooks, against a flat loop making the same three
//   virtual hook calls on the same component objects (the engine adds its phases, pass
//   bookkeeping and liveness checks on top of exactly these calls);
// - Instantiate of a 50-object template, against building the same 50 objects, parents and
//   components by hand with Create and AddComponent (the engine adds the reference remapping and
//   the template walk on top of the same object creation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Runtime.h"

namespace {

class Empty final : public Engine::Component {
    ENGINE_COMPONENT(Empty)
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
    for (int i = 0; i < kComponents; ++i) components.push_back(Engine::GameObject::Create("o")->AddComponent<Empty>());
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

}  // namespace

BENCHMARK(BM_FramePer1000Components)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
