#pragma once
// Fixture for tween tests: frames of exactly 0.25 s (no rounding in the sums), a float to tween and
// a record of callback events.
#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

namespace Engine::Testing {

class TweenWorld : public TestWorld {
protected:
    static constexpr float kDt = 0.25f;

    void Frames(int count = 1) { Step(count, kDt); }

    /// A linear tween of `value` to `end` over `duration` seconds.
    TweenHandle ValueTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    /// A callback that appends `name` to `events`.
    std::function<void()> Record(std::string name) {
        return [this, name = std::move(name)] { events.push_back(name); };
    }
    /// The value seen after each of `count` frames.
    std::vector<float> ValuesOver(int count) {
        std::vector<float> seen;
        for (int i = 0; i < count; ++i) {
            Frames();
            seen.push_back(value);
        }
        return seen;
    }

    static void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "after frame " << i + 1;
    }

    float value = 0;
    std::vector<std::string> events;
};

}  // namespace Engine::Testing
