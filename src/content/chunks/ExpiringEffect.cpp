/*
 * Destroys its own object through a delayed call, which tests its Ref first because the component
 * may be gone by then.
 */
#include "content/chunks/ExpiringEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Tarvex::Content {

void ExpiringEffect::OnStart() {
    Engine::Tweens::DelayedCall(
        settings.lifetime,
        [self = Engine::Ref<ExpiringEffect>(this)] {
            if (self) Engine::GameObject::Destroy(&self->GetGameObject());
        },
        false)
        .SetTarget(this);
}

}  // namespace Tarvex::Content
