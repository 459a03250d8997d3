#pragma once
// Follows the finger: every drag moves the element by the pointer's movement.
#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace Lumeno {

class DraggableUIElement final : public Engine::Component {
    ENGINE_COMPONENT(DraggableUIElement)
public:
    void OnCreated() override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void VisitRefs(Engine::RefVisitor& v) override { v(_rt); }

private:
    Engine::Ref<Engine::UIRect> _rt;
};

}  // namespace Lumeno
