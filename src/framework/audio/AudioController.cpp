#include "framework/audio/AudioController.h"

namespace Lumeno {
namespace {
Engine::Ref<AudioController>& InstanceRef() {
    static Engine::Ref<AudioController> instance;
    return instance;
}
}  // namespace

AudioController* AudioController::Instance() { return InstanceRef().Get(); }

void AudioController::OnCreated() {
    auto& instance = InstanceRef();
    if (instance && instance.Get() != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    Engine::GameObject::MarkPersistent(GetGameObject());
}

}  // namespace Lumeno
