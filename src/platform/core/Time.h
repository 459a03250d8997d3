#pragma once
// Game clock. Inside a physics step DeltaTime() is the step length and Now() the step's time.
namespace Engine {

class Time {
public:
    static float Now();        // scaled time since start
    static float DeltaTime();  // scaled frame time (the step length inside a physics step)
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
    static bool InPhysicsStep();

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
    static State& S();
};

}  // namespace Engine
