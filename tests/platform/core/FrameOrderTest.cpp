/*
 * Pins down the order of phases within a frame and how frame time turns into physics steps and
 * clock readings. A component's hooks, its two routines and a set of phase handlers append labels
 * to one global list, which the tests clear and then compare after stepping the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
std::vector<std::string> g_order;

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    void OnStart() override {
        StartRoutine(NextFrames());
        StartRoutine(EndFrames());
    }
    void OnPhysicsStep() override { g_order.push_back("physics"); }
    void OnFrame() override { g_order.push_back("frame"); }
    void OnAfterFrame() override { g_order.push_back("after"); }

private:
    Routine NextFrames() {
        while (true) {
            co_await NextFrame{};
            g_order.push_back("routine");
        }
    }
    Routine EndFrames() {
        while (true) {
            co_await EndOfFrame{};
            g_order.push_back("endOfFrame");
        }
    }
};

class FrameOrderTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_order.clear();
        // The flag is static so that the handlers are added once per process, however many tests
        // use this fixture. They capture nothing and write to the global list, so they do not
        // depend on the fixture that added them.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Runtime::AddPhaseHandler(Phase::PollInput, [] { g_order.push_back("input"); });
            Runtime::AddPhaseHandler(Phase::PhysicsTweens, [] { g_order.push_back("physicsTweens"); });
            Runtime::AddPhaseHandler(Phase::PhysicsSimulate, [] { g_order.push_back("simulate"); });
            Runtime::AddPhaseHandler(Phase::PhysicsCallbacks, [] { g_order.push_back("contacts"); });
            Runtime::AddPhaseHandler(Phase::FrameTweens, [] { g_order.push_back("tweens"); });
            Runtime::AddPhaseHandler(Phase::Render, [] { g_order.push_back("render"); });
        }
    }
};
}  // namespace

TEST_F(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    GameObject::Create("R")->AddComponent<Recorder>();
    Step(1, 0.02f);  // first frame: start, routines begin waiting
    g_order.clear();
    Step(1, 0.02f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"input", "physics", "physicsTweens", "simulate", "contacts", "frame",
                                                 "routine", "tweens", "after", "render", "endOfFrame"}));
}

TEST_F(FrameOrderTest, PhysicsStepsFollowScaledTimeWithCatchUpLimit) {
    GameObject::Create("R")->AddComponent<Recorder>();
    // The count matches whole labels, so "physicsTweens" is not taken for a step.
    auto steps = [] { return std::count(g_order.begin(), g_order.end(), "physics"); };
    struct Case {
        float dt;
        float scale;
        long expected;
    };
    // The cases share one world and run in order, since unused time carries over. Two frames of
    // 0.01 together make the first step, 0.05 gives two, 0.5 is cut off at five, a scale of 0
    // gives none, and 0.04 at half speed counts as 0.02 and gives one.
    for (Case c : {Case{0.01f, 1, 0}, Case{0.01f, 1, 1}, Case{0.05f, 1, 2}, Case{0.5f, 1, 5}, Case{0.1f, 0, 0},
                   Case{0.04f, 0.5f, 1}}) {
        g_order.clear();
        Time::SetTimeScale(c.scale);
        Step(1, c.dt);
        EXPECT_EQ(steps(), c.expected) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST_F(FrameOrderTest, TimeScaleAffectsScaledClockOnly) {
    Time::SetTimeScale(0.5f);
    // Ten frames of 0.1 add up to 1.0 unscaled and, at half speed, to 0.5 scaled; one scaled frame
    // is 0.05.
    Step(10, 0.1f);
    EXPECT_NEAR(Time::Now(), 0.5f, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0f, 1e-5);
    EXPECT_NEAR(Time::DeltaTime(), 0.05f, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 10);
}
