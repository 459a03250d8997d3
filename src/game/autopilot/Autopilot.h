#pragma once
// A player stand-in. It plays only through the pointer, as a finger would: on the start page it
// touches the screen where no button is and keeps the finger down; during the race it drags
// sideways toward the line the path planner picks ahead of the runner; when the race ends it lifts
// the finger and, once the result page shows, taps its NEXT or RETRY button where it is drawn.
// It never touches the runner or the race state.
//
// Lives on a persistent object; the pointer events it queues are applied at the next frame's
// input phase.
#include "game/autopilot/PathPlanner.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Tarvex {

class Autopilot final : public Engine::Component {
    ENGINE_COMPONENT(Autopilot)
public:
    /// Frames on the start page, with the level built, before the touch that starts the race.
    static constexpr int kSettleFrames = 30;
    /// Frames between two looks ahead.
    static constexpr int kPlanEvery = 3;
    /// Drag, as a fraction of the screen width, per metre the runner is off its line.
    static constexpr float kSteerGain = 0.3f;
    /// Largest drag from the touch-down point, as a fraction of the screen width.
    static constexpr float kMaxDrag = 0.45f;

    /// Whether the finger is down.
    bool IsHolding() const { return _holding; }

    void OnFrame() override;
    /// Lifts the finger: a stand-in switched off leaves no pointer held.
    void OnDisabled() override;

private:
    void InMenu();
    void Race();
    void AfterRace(const char* buttonName);
    void Press(Engine::Vector2 at);
    void Release();

    bool _holding = false;
    int _menuFrames = 0;
    int _planFrames = 0;
    float _targetX = 0;
    /// Where the finger went down for this race.
    Engine::Vector2 _anchor{0};
    /// A result button was pressed: the finger lifts next frame, nothing else until the page goes.
    bool _tapping = false;
    PathPlanner _planner;
};

}  // namespace Tarvex
