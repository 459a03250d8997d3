/*
 * Checks how TimeManager keeps a stored time scale apart from the engine's: pausing sets the
 * engine to 0, and resuming applies the stored value. The tests write through the manager and
 * compare its getters and events with Engine::Time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

using namespace Lumeno;

namespace {
class TimeManagerTest : public Engine::Testing::TestWorld {
protected:
    ITimeManager* Make() {
        Engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        return TimeManager::Instance();
    }
};
}  // namespace

TEST_F(TimeManagerTest, TimescaleWrittenWhilePausedTakesEffectOnResume) {
    ITimeManager* time = Make();
    std::vector<float> scales;
    std::vector<bool> pauses;
    time->OnTimescaleChangedEvent().Add([&](float v) { scales.push_back(v); });
    time->OnPauseEvent().Add([&](bool p) { pauses.push_back(p); });

    time->SetIsPaused(true);
    time->SetIsPaused(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, true})) << "every write raises the event";
    // While paused, the write changes only the stored scale and raises the event with 0.5; the
    // engine stays at 0 until the resume below applies it.
    time->SetTimescale(0.5f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(time->Timescale(), 0.f) << "reads the engine's scale, not the stored one";
    EXPECT_EQ(time->LastTimeScale(), 0.5f);
    EXPECT_EQ(scales, (std::vector<float>{0.5f}));
    time->SetIsPaused(false);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
}

TEST_F(TimeManagerTest, CreatedAtScaleZeroStartsPausedAndStaysStoppedUntilWritten) {
    // Set before the manager is created, because it takes both its paused state and its stored
    // scale from the engine at that point.
    Engine::Time::SetTimeScale(0);
    ITimeManager* time = Make();
    EXPECT_TRUE(time->IsPaused());
    EXPECT_EQ(time->LastTimeScale(), 0.f);
    time->SetIsPaused(false);
    // Resuming applies the stored scale, which is 0 here, so time moves again only after a new
    // scale is written.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    time->SetTimescale(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(TimeManagerTest, SecondServiceIsDestroyedAtOnce) {
    ITimeManager* first = Make();
    auto* second = Engine::GameObject::Create("Second");
    Engine::Ref<Engine::GameObject> ref = second;
    // The object is destroyed during this call, so the returned component pointer must not be
    // used.
    second->AddComponent<TimeManager>();
    EXPECT_FALSE(ref) << "destroyed immediately, not at the end of the frame";
    EXPECT_EQ(TimeManager::Instance(), first);
}
