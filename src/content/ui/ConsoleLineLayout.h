#pragma once
// Stacks the active children of its object from the top down, one line height each, in sibling
// order, so the console's newest line (moved first) is at the top. The stack is laid out again
// only when the lines, their order, their active flags or the line height changed.
#include <cstdint>

#include "platform/core/Component.h"

namespace Tarvex::Content {

class ConsoleLineLayout final : public Engine::Component {
    ENGINE_COMPONENT(ConsoleLineLayout)
public:
    float lineHeight = 40;

    void OnAfterFrame() override;

private:
    /// The children's stamp and the height as last laid out.
    std::uint64_t _laidOutStamp = 0;
    float _laidOutHeight = -1;
};

}  // namespace Tarvex::Content
