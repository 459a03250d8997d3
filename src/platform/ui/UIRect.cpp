/*
 * Computes UI rectangles on demand by recursion: WorldRect asks ParentRect, which climbs to the
 * nearest ancestor with a UIRect or UICanvas. The canvas rectangle ends the climb. No result is
 * cached, so changed anchors or offsets show in the next call.
 */
#include "platform/ui/UIRect.h"

#include "platform/ui/UICanvas.h"

namespace Engine {

Rect UIRect::ParentRect() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        GameObject& g = t->GetGameObject();
        if (auto* rect = g.GetComponent<UIRect>()) return rect->WorldRect();
        if (auto* canvas = g.GetComponent<UICanvas>()) return canvas->CanvasRect();
    }
    return Rect{};
}

Rect UIRect::WorldRect() const {
    if (auto* canvas = GetComponent<UICanvas>()) return canvas->CanvasRect();
    const Rect parent = ParentRect();
    const Vector2 origin{parent.x, parent.y};
    const Vector2 parentSize{parent.width, parent.height};
    // Anchors 0 and 1 on a 1000 wide parent with sizeDelta -20 and pivot 0.5 give size 980, anchor
    // point 500 and corner 10.
    const Vector2 anchorSpan = (anchorMax - anchorMin) * parentSize;
    const Vector2 size = anchorSpan + sizeDelta;
    const Vector2 anchorPoint = origin + parentSize * glm::mix(anchorMin, anchorMax, pivot);
    const Vector2 corner = anchorPoint + anchoredPosition - pivot * size;
    return Rect{corner.x, corner.y, size.x, size.y};
}

Vector2 UIRect::Position() const {
    const Rect r = WorldRect();
    return Vector2{r.x, r.y} + pivot * Vector2{r.width, r.height};
}

void UIRect::SetPosition(Vector2 position) { anchoredPosition += position - Position(); }

void UIRect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Bottom || edge == Edge::Top) ? 1 : 0;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    anchorMin[axis] = anchorMax[axis] = farEdge ? 1.f : 0.f;
    sizeDelta[axis] = size;
    // Top or Right, inset 10, size 100, pivot 0.5: -60, so the element ends 10 short of the edge.
    anchoredPosition[axis] = farEdge ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
}

UICanvas* UIRect::Canvas() const { return GetGameObject().GetComponentInParent<UICanvas>(); }

}  // namespace Engine
