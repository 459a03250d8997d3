// Engine core costs: one frame over components with empty hooks, against a plain loop of virtual
// calls over the same number of objects (the limit), and Instantiate of a 50-object template.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {

class Empty final : public Engine::Component {
    ENGINE_COMPONENT(Empty)
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Physics() {}
    virtual void Frame() {}
    virtual void After() {}
};
struct Plain final : PlainBase {};

constexpr int kComponents = 1000;

// A frame at 1/50 s runs exactly one physics step, so both sides make three calls per object.
// Devirtualisation is off here: with one known subclass GCC would inline the empty calls away
// and the limit would measure nothing.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) double PlainLoopSeconds() {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<Plain>());
    constexpr int kRounds = 20000;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (auto& o : objects) o->Physics();
        for (auto& o : objects) o->Frame();
        for (auto& o : objects) o->After();
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return d.count() / kRounds;
}

void BM_FramePer1000Components(benchmark::State& state) {
    Engine::Runtime::Reset();
    for (int i = 0; i < kComponents; ++i) Engine::GameObject::Create("o")->AddComponent<Empty>();
    Engine::Runtime::Frame(0.02f);
    const double limit = PlainLoopSeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) Engine::Runtime::Frame(0.02f);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = benchmark::Counter(perFrame / limit);
    state.counters["limit_us"] = benchmark::Counter(limit * 1e6);
    Engine::Runtime::Reset();
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Engine::Runtime::Reset();
    auto* root = Engine::GameObject::CreateTemplate("Root");
    Engine::Transform* parent = &root->GetTransform();
    for (int i = 1; i < 50; ++i) {
        auto* g = Engine::GameObject::Create("child", i % 5 == 0 ? root->GetTransform() : *parent);
        g->AddComponent<Empty>();
        parent = &g->GetTransform();
    }
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*root);
        state.PauseTiming();
        Engine::GameObject::DestroyImmediate(copy);
        Engine::Runtime::Frame(0.f);
        state.ResumeTiming();
    }
    Engine::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_FramePer1000Components)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
