#pragma once
// A coloured (optionally textured) rectangle filling its UIRect. The fill amount draws only the
// left part of it, for progress bars.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace Engine {

class UIImage final : public Component {
    ENGINE_COMPONENT(UIImage)
public:
    Color color{1, 1, 1, 1};
    /// Drawn with the material's colour tinted by `color`; plain `color` when empty.
    Ref<Material> material;
    /// Whether the pointer dispatcher can hit this element.
    bool raycastTarget = true;

    float FillAmount() const { return _fillAmount; }
    /// Clamped to 0..1 (NaN counts as 0).
    void SetFillAmount(float amount);
    /// The drawn part of the element's rectangle, in canvas units: the left FillAmount of it.
    Rect FilledRect() const;

    void VisitRefs(RefVisitor& v) override { v(material); }

private:
    float _fillAmount = 1;
};

}  // namespace Engine
