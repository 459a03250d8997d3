#include "framework/input/InputController.h"

namespace Lumeno {
namespace {
Engine::Ref<InputController>& InstanceRef() {
    static Engine::Ref<InputController> instance;
    return instance;
}
}  // namespace

InputController* InputController::Instance() { return InstanceRef().Get(); }

void InputController::OnCreated() {
    auto& instance = InstanceRef();
    if (instance && instance.Get() != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    Engine::GameObject::MarkPersistent(GetGameObject());
}

}  // namespace Lumeno
