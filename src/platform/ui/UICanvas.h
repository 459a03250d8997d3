#pragma once
// Root of a UI tree. Layout is done in canvas units: the reference resolution is scaled so its
// height fills the screen height, and the width follows the screen's aspect ratio.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

class UICanvas final : public Component {
    ENGINE_COMPONENT(UICanvas)
public:
    Vector2 referenceResolution{1080, 1920};
    /// A backdrop: drawn right after the screen is cleared, under the scene, instead of over it.
    bool behindScene = false;

    /// Pixels per canvas unit; 1 when the reference height or the screen height is not positive.
    float ScaleFactor() const;
    /// The whole screen in canvas units.
    Vector2 Size() const;
    Rect CanvasRect() const { return Rect{0, 0, Size().x, Size().y}; }
    Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / ScaleFactor(); }

    /// Every canvas active in the hierarchy and enabled, in the order they became so; kept so the
    /// renderer need not search the whole scene, thousands of track objects, every frame.
    static const std::vector<UICanvas*>& Live();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Engine
