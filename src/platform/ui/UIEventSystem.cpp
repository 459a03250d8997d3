#include "platform/ui/UIEventSystem.h"

namespace Engine {

Ref<UIEventSystem>& UIEventSystem::CurrentRef() {
    static Ref<UIEventSystem> current;
    return current;
}

UIEventSystem* UIEventSystem::Current() { return CurrentRef().Get(); }

void UIEventSystem::OnEnabled() {
    if (!CurrentRef()) CurrentRef() = this;
}

void UIEventSystem::OnDisabled() {
    if (CurrentRef() == this) CurrentRef().Reset();
}

}  // namespace Engine
