#pragma once
// Rectangle of a UI element, laid out against its parent's rectangle:
//   the anchors pick a sub-rectangle of the parent (anchorMin..anchorMax as fractions of its size);
//   sizeDelta is added to that sub-rectangle's size;
//   anchoredPosition places the pivot relative to the anchor point that the pivot selects inside it.
// Equal anchors give a fixed-size element; anchors 0 and 1 on an axis stretch it with the parent.
// All values are canvas units with the origin at the bottom-left. The parent rectangle is that of
// the nearest ancestor with a UIRect or a UICanvas; an object holding the canvas is the whole canvas.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

class UICanvas;

class UIRect final : public Component {
    ENGINE_COMPONENT(UIRect)
public:
    enum class Edge { Left, Right, Bottom, Top };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    /// This element's rectangle in canvas units.
    Rect WorldRect() const;
    /// The rectangle this one is laid out in; empty (zero) when there is no UI ancestor.
    Rect ParentRect() const;

    /// The pivot's point in canvas units.
    Vector2 Position() const;
    /// Moves the element so that its pivot lands on `position` (anchors and size stay).
    void SetPosition(Vector2 position);

    /// Anchors the element to one edge of its parent, `inset` units in from that edge and `size`
    /// units long across it; the other axis is left as it is.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The canvas this element belongs to, or null.
    UICanvas* Canvas() const;
};

}  // namespace Engine
