#include "platform/core/Time.h"

#include <algorithm>

namespace Engine {

Time::State& Time::S() {
    static State s;
    return s;
}
float Time::Now() { return static_cast<float>(S().inPhysicsStep ? S().fixedTime : S().time); }
float Time::DeltaTime() { return S().inPhysicsStep ? S().fixedDeltaTime : S().deltaTime; }
float Time::UnscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::UnscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return S().fixedDeltaTime; }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.f, scale); }
int Time::FrameCount() { return S().frameCount; }
bool Time::InPhysicsStep() { return S().inPhysicsStep; }

}  // namespace Engine
