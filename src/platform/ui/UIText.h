#pragma once
// A line or block of text laid out inside its UIRect.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace Engine {

class UIText final : public Component {
    ENGINE_COMPONENT(UIText)
public:
    enum class HorizontalAlignment { Left, Center, Right };
    enum class VerticalAlignment { Top, Middle, Bottom };

    std::string text;
    float fontSize = 36;  // canvas units
    Color color{0, 0, 0, 1};
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    /// Whether the pointer dispatcher can hit this element.
    bool raycastTarget = true;
};

}  // namespace Engine
