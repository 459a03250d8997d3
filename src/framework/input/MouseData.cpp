#include "framework/input/MouseData.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Lumeno {

MouseData MouseData::GetDefaultFromUpdate() { return GetDefault(Engine::Time::Now(), Engine::Time::UnscaledTime()); }

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    MouseData data;
    data._touchTimeScaled = touchTime;
    data._touchTimeUnscaled = touchTimeUnscaled;
    return data;
}

MouseData::MouseData(const MouseData& mouseData, Engine::Vector2 mousePos) {
    const Engine::Vector2 frameDelta =
        mouseData._previousFramePosition ? mousePos - *mouseData._previousFramePosition : Engine::Vector2{0};
    _isTouching = true;
    _frameDragDelta = frameDelta;
    _summaryDragDelta = mouseData._summaryDragDelta + frameDelta;
    _summaryDragDistance = mouseData._summaryDragDistance + glm::length(frameDelta);
    _touchTimeScaled = mouseData._touchTimeScaled;
    _touchTimeUnscaled = mouseData._touchTimeUnscaled;
    _previousFramePosition = mousePos;
}

Engine::Vector2 MouseData::Position() const { return Engine::Input::PointerPosition(); }
float MouseData::TouchDurationScaled() const { return Engine::Time::Now() - _touchTimeScaled; }
float MouseData::TouchDurationUnscaled() const { return Engine::Time::UnscaledTime() - _touchTimeUnscaled; }

}  // namespace Lumeno
