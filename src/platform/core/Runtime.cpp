/*
 * Drives one frame in a fixed order: clocks, input, physics steps, the frame pass, routines,
 * tweens, rendering and end-of-frame work. Subsystems hook in through handlers stored per phase,
 * which run in the order they were added. Scaled time feeds an accumulator that decides how many
 * physics steps a frame gets. Reset clears the scenes, routines and resources and restarts the
 * clock, but keeps the registered handlers.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Resources.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {
// Caps the scaled time one frame may add to the accumulator, in seconds. With a step of 0.02 and
// an empty accumulator, a 0.5 second frame runs 5 steps, not 25.
constexpr double kMaxCatchUp = 0.1;

// Holds only while EndOfFrame is the last enumerator of Phase.
constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::EndOfFrame) + 1;

struct State {
    std::array<std::vector<std::function<void()>>, kPhaseCount> handlers;
    double accumulator = 0;
    int targetFrameRate = -1;
    bool headless = true;
    bool quit = false;
};
State& S() {
    static State s;
    return s;
}

void RunPhase(Phase phase) {
    // By index: a handler may register another one.
    const auto& handlers = S().handlers[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < handlers.size(); ++i) handlers[i]();
}

void Dump(std::ostream& out, const GameObject& g, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << g.Name();
    if (!g.ActiveSelf()) out << " (inactive)";
    bool first = true;
    for (auto& c : g.Components()) {
        // Transforms are skipped, so an object with no other component prints without brackets.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        out << (first ? " [" : ", ") << c->TypeName();
        first = false;
    }
    if (!first) out << "]";
    out << "\n";
    for (Transform* child : g.GetTransform().Children()) Dump(out, child->GetGameObject(), depth + 1);
}
}  // namespace

Event<>& Runtime::OnReset() {
    static Event<> event;
    return event;
}

void Runtime::AddPhaseHandler(Phase phase, std::function<void()> handler) {
    S().handlers[static_cast<std::size_t>(phase)].push_back(std::move(handler));
}

void Runtime::Frame(float unscaledDeltaTime) {
    auto& t = Time::S();
    auto& s = S();
    // The clocks move before any phase runs, so the whole frame sees the same frame number and
    // times.
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.deltaTime = unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;

    RunPhase(Phase::PollInput);

    Lifecycle::FlushStarts();
    s.accumulator += std::min<double>(t.deltaTime, kMaxCatchUp);
    const double step = t.fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. The time scale is
    // tested on each turn, so setting it to 0 during a step holds back the remaining ones.
    while (s.accumulator + 1e-7 >= step && t.timeScale > 0) {
        s.accumulator -= step;
        t.fixedTime += step;
        t.inPhysicsStep = true;
        Lifecycle::RunPass(Lifecycle::Pass::PhysicsStep);
        RunPhase(Phase::PhysicsTweens);
        RunPhase(Phase::PhysicsSimulate);
        RunPhase(Phase::PhysicsCallbacks);
        t.inPhysicsStep = false;
    }

    Lifecycle::FlushStarts();
    Lifecycle::RunPass(Lifecycle::Pass::Frame);
    // Routines resume after the frame pass and before the tweens; one that waits for NextFrame
    // here is not due until the next frame.
    RoutineScheduler::ResumeFrame();
    RunPhase(Phase::FrameTweens);
    Lifecycle::RunPass(Lifecycle::Pass::AfterFrame);
    RunPhase(Phase::Render);
    RoutineScheduler::ResumeEndOfFrame();
    Lifecycle::EndOfFrame();
    SceneLoader::Advance();
    // Completes requests made earlier in this frame, including those from end-of-frame routines;
    // requests from the EndOfFrame handlers below wait for the next frame.
    Resources::Advance();
    RunPhase(Phase::EndOfFrame);
}

void Runtime::Reset() {
    SceneLoader::Clear();
    Lifecycle::EndOfFrame();
    // Routines go before the clock restarts, since their waits hold frame numbers and times
    // measured on the old one.
    RoutineScheduler::Clear();
    Resources::ClearLoaded();
    Lifecycle::Clear();
    OnReset().Raise();
    Time::S() = Time::State{};
    // Of this state only the accumulator and the quit flag are reset; the target frame rate and
    // headless setting survive.
    S().accumulator = 0;
    S().quit = false;
    Screen::Reset();
}

void Runtime::DumpObjects(std::ostream& out) {
    for (Scene* scene : {&SceneLoader::Persistent(), &SceneLoader::Active()})
        for (GameObject* root : scene->RootObjects()) Dump(out, *root, 0);
}

int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
// Only raises a flag; Frame does not read it, so the current frame still runs to its end.
void Application::Quit() { S().quit = true; }
bool Application::QuitRequested() { return S().quit; }
Event<>& Application::FocusLost() {
    static Event<> event;
    return event;
}

}  // namespace Engine
