/*
 * Checks KillIfPlaying on plain tweens, delayed calls and sequences. The fixture's tween writes to
 * value and logs its callbacks in calls, so together they show whether a tween was stopped in
 * place, jumped to its end or was left alone. The returned bool tells whether a playing tween was
 * killed: paused, empty, finished and already killed handles give false.
 */
#include "framework/util/TweenExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ValueTween.h"
#include "support/TestWorld.h"

namespace Lumeno {
namespace {

class TweenExtensionsTest : public Engine::Testing::TestWorld {
protected:
    /// A one-second linear tween of `value` from 0 to 1 that records its completion and kill.
    Engine::TweenHandle Fade() {
        auto tween = std::make_unique<Engine::ValueTween<float>>([this] { return value; },
                                                                 [this](float v) { value = v; }, 1.f, 1.f);
        return Engine::TweenManager::Instance()
            .Add(std::move(tween))
            .SetEase(Engine::Ease::Linear)
            .OnComplete([this] { calls.push_back("complete"); })
            .OnKill([this] { calls.push_back("kill"); });
    }

    float value = 0;
    std::vector<std::string> calls;
};

TEST_F(TweenExtensionsTest, PlayingTweenIsKilledWhereItIs) {
    Engine::TweenHandle tween = Fade();
    StepSeconds(0.5f);
    // Captured before the kill, so that the steps run afterwards can show that nothing writes to
    // value any more.
    const float reached = value;
    ASSERT_GT(reached, 0.f);
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(tween, false));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
    Step(5);
    EXPECT_EQ(value, reached);
}

TEST_F(TweenExtensionsTest, CompleteJumpsToTheEndFirst) {
    Engine::TweenHandle tween = Fade();
    Step(3);
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(tween, true));
    // The exact end value shows that the tween was completed and not just stopped, and the log
    // fixes the order: the completion callback runs before the kill callback.
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenExtensionsTest, PausedTweenIsLeftPaused) {
    Engine::TweenHandle tween = Fade();
    Step(3);
    tween.Pause();
    const float reached = value;
    // Asking for completion makes no difference to a paused tween: value stays put and neither
    // callback runs.
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(tween, true));
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(value, reached);
    tween.Play();
    // 1.5 s is longer than the whole one-second tween, so whatever was left when it was paused has
    // time to finish.
    StepSeconds(1.5f);
    EXPECT_EQ(value, 1.f) << "still the same tween, resumed";
}

TEST_F(TweenExtensionsTest, PendingDelayedCallIsDroppedOrRunAtOnce) {
    int dropped = 0;
    Engine::TweenHandle call = Engine::Tweens::DelayedCall(1.f, [&] { ++dropped; });
    StepSeconds(0.5f);
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(call, false)) << "waiting out its delay counts as playing";
    // This brings the total to 1.5 s, past the one-second delay, so a call that was still pending
    // would have run by now.
    StepSeconds(1.f);
    EXPECT_EQ(dropped, 0);

    int completed = 0;
    Engine::TweenHandle early = Engine::Tweens::DelayedCall(1.f, [&] { ++completed; });
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(early, true));
    EXPECT_EQ(completed, 1);
    // The callback already ran inside KillIfPlaying. Stepping past its original due time shows
    // that it doesn't run a second time.
    StepSeconds(1.5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenExtensionsTest, SequenceIsKilledWithItsTweens) {
    Engine::SequenceHandle sequence = Engine::Tweens::Sequence();
    sequence.Append(Fade());
    StepSeconds(0.5f);
    const float reached = value;
    ASSERT_GT(reached, 0.f);
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(sequence, false));
    EXPECT_FALSE(sequence.IsActive());
    // The appended tween had time left when the sequence was killed, so a tween that outlived its
    // sequence would move value during this second.
    StepSeconds(1.f);
    EXPECT_EQ(value, reached);
}

TEST_F(TweenExtensionsTest, EmptyFinishedOrKilledHandlesAreLeftAlone) {
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(Engine::TweenHandle{}, true));

    Engine::TweenHandle finished = Fade();
    StepSeconds(1.5f);
    calls.clear();
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(finished, true));

    Engine::TweenHandle killed = Fade();
    killed.Kill(false);
    // Emptied after the explicit kill, so the last check covers just what KillIfPlaying does with
    // a handle that is already dead.
    calls.clear();
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(killed, true));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Lumeno
