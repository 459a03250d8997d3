/*
 * Gives each test a freshly reset engine whose frames run only when stepped, and collects log
 * messages from set-up until tear-down unhooks the handler.
 */
#include "support/TestWorld.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Engine::Testing {

void TestWorld::SetUp() {
    Runtime::Reset();
    _logToken = EngineLog::MessageReceived().Add([this](const std::string& text, const std::string&, LogType type) {
        log.push_back({text, type});
    });
}

void TestWorld::TearDown() {
    // Unhooked before the reset, so nothing logged during the reset reaches this fixture's log.
    EngineLog::MessageReceived().Remove(_logToken);
    Runtime::Reset();
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Runtime::Frame(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    // The margin lets a sum that rounding leaves a hair short count as reached; 0.5 s at 0.25 s
    // runs two frames.
    for (float t = 0; t < seconds - 1e-6f; t += dt) Runtime::Frame(dt);
}

void TestWorld::Frame(std::initializer_list<InputEvent> events, float dt) {
    for (const InputEvent& e : events) Input::Enqueue(e);
    Step(1, dt);
}

std::vector<std::string> TestWorld::LinesOf(LogType type) const {
    std::vector<std::string> out;
    for (auto& l : log)
        if (l.type == type) out.push_back(l.text);
    return out;
}

int TestWorld::CountLines(const std::string& text) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](auto& l) { return l.text == text; }));
}

}  // namespace Engine::Testing
