#pragma once
// Stacks the active children of its object from the top down, one line height each, in sibling
// order, so the console's newest line (moved first) is at the top.
#include "platform/core/Component.h"

namespace Tarvex::Content {

class ConsoleLineLayout final : public Engine::Component {
    ENGINE_COMPONENT(ConsoleLineLayout)
public:
    float lineHeight = 40;

    void OnAfterFrame() override;
};

}  // namespace Tarvex::Content
