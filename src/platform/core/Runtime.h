#pragma once
// The frame, in this order:
//  1. poll input                      2. physics steps (0.02 s of scaled time each, at most
//     0.1 s of catch-up per frame): component physics hooks, physics-step tweens, simulation,
//     contact and trigger callbacks   3. frame hooks   4. routines waiting for the next frame
//  5. tweens and delayed calls        6. after-frame hooks   7. render
//  8. routines waiting for the end of the frame   9. deferred destroys, scene loads, resources.
// Platform modules plug into the numbered phases with AddPhaseHandler.
#include <functional>
#include <ostream>

#include "platform/core/Event.h"

namespace Engine {

// In frame order; EndOfFrame stays last (it sizes the handler table).
enum class Phase { PollInput, PhysicsTweens, PhysicsSimulate, PhysicsCallbacks, FrameTweens, Render, EndOfFrame };

class Runtime {
public:
    /// Runs one frame of `unscaledDeltaTime` seconds of real time.
    static void Frame(float unscaledDeltaTime);
    /// Handlers run in registration order; they stay registered for the whole process.
    static void AddPhaseHandler(Phase phase, std::function<void()> handler);
    /// Destroys every object, scene, routine and pending load and resets the clock; modules
    /// subscribe to OnReset to drop their own state. Used between tests and at exit.
    static void Reset();
    static Event<>& OnReset();

    /// Every live object as an indented hierarchy, persistent ones first.
    static void DumpObjects(std::ostream& out);
};

class Application {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    static void Quit();
    static bool QuitRequested();
    /// Raised by the windowed host when its window loses the keyboard focus.
    static Event<>& FocusLost();
};

}  // namespace Engine
