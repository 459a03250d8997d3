#pragma once
// The pointer record: a plain value, copied whenever it is handed out, so a listener's snapshot
// never changes afterwards (only Position and the two durations read the live clock and pointer).
#include <optional>

#include "framework/input/IMouseData.h"

namespace Lumeno {

class MouseData final : public IMouseData {
public:
    /// A fresh record stamped with the current game and real time.
    static MouseData GetDefaultFromUpdate();
    /// A fresh record with the given touch times.
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);
    /// `mouseData` advanced by one held frame with the pointer at `mousePos`.
    MouseData(const MouseData& mouseData, Engine::Vector2 mousePos);
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    Engine::Vector2 SummaryDragDelta() const override { return _summaryDragDelta; }
    Engine::Vector2 FrameDragDelta() const override { return _frameDragDelta; }
    Engine::Vector2 Position() const override;
    std::optional<Engine::Vector2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;
    Engine::Vector3 GetWorldDelta(Engine::Camera* camera = nullptr,
                                  std::optional<Engine::Plane> plane = std::nullopt) const override;
    std::optional<Engine::Vector3> GetWorldPosition(Engine::Camera* camera = nullptr,
                                                    std::optional<Engine::Plane> plane = std::nullopt) const override;
    bool GetRaycastHit(Engine::RaycastHit& raycastHit, Engine::Camera* camera = nullptr) const override;
    bool GetRaycastHits(Engine::RaycastHit& previous, Engine::RaycastHit& current,
                        Engine::Camera* camera = nullptr) const override;

private:
    MouseData() = default;

    bool _isTouching = false;
    float _touchTimeScaled = 0;
    float _touchTimeUnscaled = 0;
    std::optional<Engine::Vector2> _previousFramePosition;
    float _summaryDragDistance = 0;
    Engine::Vector2 _summaryDragDelta{0};
    Engine::Vector2 _frameDragDelta{0};
};

}  // namespace Lumeno
