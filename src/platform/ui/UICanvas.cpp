/*
 * Keeps the list of enabled canvases and converts between screen pixels and canvas units.
 */
#include "platform/ui/UICanvas.h"

#include "platform/core/Screen.h"

namespace Engine {
namespace {
std::vector<UICanvas*>& LiveCanvases() {
    static std::vector<UICanvas*> canvases;
    return canvases;
}
}  // namespace

const std::vector<UICanvas*>& UICanvas::Live() { return LiveCanvases(); }

void UICanvas::OnEnabled() { LiveCanvases().push_back(this); }

void UICanvas::OnDisabled() { std::erase(LiveCanvases(), this); }

float UICanvas::ScaleFactor() const {
    const float screenHeight = static_cast<float>(Screen::Height());
    // Guards the divisions here and in Size.
    if (referenceResolution.y <= 0 || screenHeight <= 0) return 1;
    // A 1080 by 2400 screen with reference height 1920 gives 1.25, hence a canvas of 864 by 1920.
    return screenHeight / referenceResolution.y;
}

Vector2 UICanvas::Size() const {
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

}  // namespace Engine
