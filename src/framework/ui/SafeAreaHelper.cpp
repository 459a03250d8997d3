/*
 * Converts the screen's safe area from pixels to UI units and sizes the target from its parent's
 * bottom edge to match. OnCreated prepares the state, and OnStart runs the single fit before
 * destroying the component.
 */
#include "framework/ui/SafeAreaHelper.h"

#include "platform/core/EngineLog.h"
#include "platform/core/Screen.h"

namespace Lumeno {

void SafeAreaHelper::OnCreated() {
    _rt = GetComponent<Engine::UIRect>();
    // No real screen measures 0 by 0, so the first check always goes on to Recalculate.
    _lastScreenSize = {0, 0};
}

void SafeAreaHelper::OnStart() {
    RecalculateCheck();
    Engine::GameObject::Destroy(this);
}

void SafeAreaHelper::RecalculateCheck() {
    const Engine::Vector2Int size{Engine::Screen::Width(), Engine::Screen::Height()};
    if (_lastScreenSize == size) return;
    _lastScreenSize = size;
    Recalculate();
}

void SafeAreaHelper::Recalculate() {
    Engine::UIRect* own = _rt.Get();
    Engine::UIRect* target = settings.screenRect.Get();
    const float screenHeight = static_cast<float>(Engine::Screen::Height());
    if (!own || !target || screenHeight <= 0) {
        Engine::EngineLog::Error("SafeAreaHelper on '" + Name() +
                                 "' needs its own UIRect, a screen rect and a screen height above 0");
        return;
    }
    // For example, 1000 units over 2000 pixels give 0.5. A safe area with y 100 and height 1800
    // ends at 1900, so topCut is 100, the inset 50 and the height 0.5 * (2000 - 200) = 900.
    const float unitsPerPixel = own->WorldRect().height / screenHeight;
    const Engine::Rect safe = Engine::Screen::SafeArea();
    const float top = safe.y + safe.height;
    // The top edge counts in whole pixels.
    const int topCut = static_cast<int>(screenHeight - top);
    const float inset = unitsPerPixel * safe.y;
    const float height = unitsPerPixel * (screenHeight - (safe.y + static_cast<float>(topCut)));
    target->SetInsetAndSizeFromParentEdge(Engine::UIRect::Edge::Bottom, inset, height);
}

}  // namespace Lumeno
