/*
 * Runs coroutines on a component and checks on which frame they resume and what ends them. The
 * fixture makes a fresh host for each test, the coroutines append to the shared trace, and
 * stepping the world moves the frames on, so the trace shows both order and timing. Starting a
 * routine already runs it up to its first wait, which is why entries appear before any step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class Host : public Component {
    ENGINE_COMPONENT(Host)
};

class RoutineTest : public Testing::TestWorld {
protected:
    Host* host = nullptr;
    std::vector<std::string> trace;
    void SetUp() override {
        TestWorld::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Routine Counting(int n) {
        for (int i = 0; i < n; ++i) {
            // Started on frame 0 with n = 2 this records tick0, tick1 and done2, since the last
            // wait must end before the loop is left.
            trace.push_back("tick" + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        trace.push_back("done" + std::to_string(Time::FrameCount()));
    }
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtStartThenOncePerFrame) {
    host->StartRoutine(Counting(2));
    EXPECT_EQ(trace, (std::vector<std::string>{"tick0"}));
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"tick0", "tick1", "done2"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrame) {
    int checks = 0;
    bool flag = false;
    // The closure is kept in a named local because a coroutine lambda reaches its captures through
    // the closure object, which must outlive every resumption.
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++checks;
            return flag;
        }};
        trace.push_back("resumed");
    };
    host->StartRoutine(r());
    Step(3);
    EXPECT_EQ(checks, 3);
    flag = true;
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed"}));
}

TEST_F(RoutineTest, ScaledAndUnscaledWaits) {
    auto scaled = [&]() -> Routine {
        co_await WaitSeconds{1.f};
        trace.push_back("scaled");
    };
    auto unscaled = [&]() -> Routine {
        co_await WaitSecondsUnscaled{1.f};
        trace.push_back("unscaled");
    };
    Time::SetTimeScale(0);
    host->StartRoutine(scaled());
    host->StartRoutine(unscaled());
    StepSeconds(1.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"unscaled"}));
    Time::SetTimeScale(1);
    StepSeconds(1.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(RoutineTest, StoppedByHandleByDestroyAndByDeactivation) {
    auto h = host->StartRoutine(Counting(100));
    host->StopRoutine(h);
    Step(2);
    EXPECT_EQ(trace.size(), 1u);

    trace.clear();
    host->StartRoutine(Counting(100));
    // The single entry comes from the start itself; switching the host back on does not revive the
    // routine.
    host->GetGameObject().SetActive(false);
    host->GetGameObject().SetActive(true);
    Step(2);
    EXPECT_EQ(trace.size(), 1u) << "deactivating the host ends its routines";

    trace.clear();
    host->StartRoutine(Counting(100));
    // One entry comes from the start and one from the next frame, which the host still lives
    // through.
    GameObject::Destroy(&host->GetGameObject());
    Step(3);
    EXPECT_EQ(trace.size(), 2u) << "the host lives to the end of the frame of its Destroy, then its routines end";
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    auto r = [&]() -> Routine {
        co_await NextFrame{};
        throw GeneralError("boom");
    };
    host->StartRoutine(r());
    Step(2);
    EXPECT_EQ(LinesOf(LogType::Exception), (std::vector<std::string>{"boom"}));
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
    host->GetGameObject().SetActive(false);
    // The trace stays empty because calling Counting only creates the coroutine; its body waits
    // for a successful start.
    EXPECT_FALSE(host->StartRoutine(Counting(1)));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(LinesOf(LogType::Error).size(), 1u);
}
