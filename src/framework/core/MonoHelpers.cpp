/*
 * Creates the routine host on first use; the slot is an engine reference, so a destroyed host is
 * replaced on the next call.
 */
#include "framework/core/MonoHelpers.h"

namespace Lumeno {

MonoHelpers& MonoHelpers::Instance() {
    static Engine::Ref<MonoHelpers> instance;
    if (!instance) {
        auto* go = Engine::GameObject::Create("MonoHelpers");
        instance = go->AddComponent<MonoHelpers>();
        Engine::GameObject::MarkPersistent(*go);
    }
    return *instance;
}

}  // namespace Lumeno
