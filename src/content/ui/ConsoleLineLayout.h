#pragma once
// Stacks the active children of its object from the top down, one line height each, in sibling
// order, so the console's newest line (moved first) is at the top. The stack is laid out again
// only when the lines, their order, their active flags or the line height changed.
#include <vector>

#include "platform/core/Component.h"

namespace Tarvex::Content {

class ConsoleLineLayout final : public Engine::Component {
    ENGINE_COMPONENT(ConsoleLineLayout)
public:
    float lineHeight = 40;

    void OnAfterFrame() override;

private:
    struct Line {
        Engine::ObjectId id;
        bool active = false;
        bool operator==(const Line&) const = default;
    };
    /// The children as last laid out, with the height used.
    std::vector<Line> _laidOut;
    float _laidOutHeight = -1;
    bool UpToDate() const;
};

}  // namespace Tarvex::Content
