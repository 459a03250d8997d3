#pragma once
// Game clock. Inside a physics step DeltaTime() is the step length and Now() the step's time.
// Read by many components in every frame and step, so the reads are inline.
namespace Engine {

class Time {
public:
    /// Scaled time since start.
    static float Now() { return static_cast<float>(_s.inPhysicsStep ? _s.fixedTime : _s.time); }
    /// Scaled frame time (the step length inside a physics step).
    static float DeltaTime() { return _s.inPhysicsStep ? _s.fixedDeltaTime : _s.deltaTime; }
    static float UnscaledTime() { return static_cast<float>(_s.unscaledTime); }
    static float UnscaledDeltaTime() { return _s.unscaledDeltaTime; }
    static float FixedDeltaTime() { return _s.fixedDeltaTime; }
    static float TimeScale() { return _s.timeScale; }
    static void SetTimeScale(float scale);
    static int FrameCount() { return _s.frameCount; }
    static bool InPhysicsStep() { return _s.inPhysicsStep; }

private:
    friend class Runtime;
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        int frameCount = 0;
        bool inPhysicsStep = false;
    };
    static State& S() { return _s; }
    static State _s;
};

inline Time::State Time::_s{};

}  // namespace Engine
