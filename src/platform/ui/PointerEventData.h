#pragma once
// What the UI dispatcher hands to click and drag hooks. Positions and deltas are screen pixels,
// origin bottom-left.
#include "platform/core/Math.h"

namespace Engine {

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    Vector2 position{0};       // pointer now
    Vector2 delta{0};          // movement since the previous event of this gesture
    Vector2 pressPosition{0};  // where the press began
    InputButton button = InputButton::Left;
    int clickCount = 0;  // consecutive clicks, 1 for a single click
};

}  // namespace Engine
