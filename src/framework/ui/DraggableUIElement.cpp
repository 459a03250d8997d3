#include "framework/ui/DraggableUIElement.h"

#include "platform/ui/PointerEventData.h"
#include "platform/ui/UICanvas.h"

namespace Lumeno {

void DraggableUIElement::OnCreated() { _rt = GetComponent<Engine::UIRect>(); }

void DraggableUIElement::OnDrag(const Engine::PointerEventData& eventData) {
    Engine::UIRect* rect = _rt.Get();
    if (!rect) return;
    // The delta is in pixels, the layout in canvas units.
    const Engine::UICanvas* canvas = rect->Canvas();
    const Engine::Vector2 delta = canvas ? canvas->ScreenToCanvas(eventData.delta) : eventData.delta;
    rect->SetPosition(rect->Position() + delta);
}

}  // namespace Lumeno
