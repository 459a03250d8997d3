/*
 * Rewrites the rects of the active children after a frame, and returns early while the children's
 * stamp and the line height match the last layout.
 */
#include "content/ui/ConsoleLineLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"

namespace Tarvex::Content {

void ConsoleLineLayout::OnAfterFrame() {
    const Engine::Transform& lines = GetTransform();
    if (lineHeight == _laidOutHeight && lines.ChildrenStamp() == _laidOutStamp) return;
    _laidOutHeight = lineHeight;
    _laidOutStamp = lines.ChildrenStamp();
    int row = 0;
    for (Engine::Transform* child : lines.Children()) {
        Engine::GameObject& line = child->GetGameObject();
        Engine::UIRect* rect = line.GetComponent<Engine::UIRect>();
        if (!line.ActiveSelf() || !rect) continue;
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, lineHeight};
        // Only lines that are laid out advance `row`, so hidden ones leave no gap: at height 40
        // the third visible line sits at -80.
        rect->anchoredPosition = {0, -lineHeight * static_cast<float>(row++)};
    }
}

}  // namespace Tarvex::Content
