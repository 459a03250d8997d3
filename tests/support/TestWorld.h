#pragma once
// Headless test world: a fresh engine per test, frames stepped at a fixed frame time, and the
// engine log captured for assertions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/EngineLog.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace Engine::Testing {

struct LogLine {
    std::string text;
    LogType type;
};

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `frames` frames of `dt` seconds (1/60 s unless given).
    void Step(int frames = 1, float dt = 1.f / 60.f);
    /// Runs frames until `seconds` of unscaled time passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);
    /// Queues the pointer and key `events` (a press, a drag, a release...) and runs one frame.
    void Frame(std::initializer_list<InputEvent> events, float dt = 1.f / 60.f);
    /// Presses and releases at a pixel position in one frame.
    void Tap(Vector2 pixels) { Frame({InputEvent::Down(pixels), InputEvent::Up()}); }

    std::vector<LogLine> log;
    /// Log lines of one type, in order.
    std::vector<std::string> LinesOf(LogType type) const;
    int CountLines(const std::string& text) const;

private:
    EventToken _logToken = 0;
};

}  // namespace Engine::Testing
