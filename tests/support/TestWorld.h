#pragma once
// Headless test world: a fresh engine per test, frames stepped at a fixed frame time, and the
// engine log captured for assertions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EngineLog.h"
#include "platform/core/Event.h"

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

    std::vector<LogLine> log;
    /// Log lines of one type, in order.
    std::vector<std::string> LinesOf(LogType type) const;
    int CountLines(const std::string& text) const;

private:
    EventToken _logToken = 0;
};

}  // namespace Engine::Testing
