/*
 * Turns the first runner contact into a one-way fade: the collision sets a flag, the material's
 * alpha is tweened to 0, and the completion callback deactivates the box's object. The renderer is
 * looked up once at start and reused by the fade; without it, a delayed call of the same length
 * leads to the same callback.
 */
#include "game/track/FadeingBox.h"

#include "game/racers/PersonController.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

void FadeingBox::OnStart() {
    _boxRenderer = GetComponent<Engine::MeshRenderer>();
    if (Engine::MeshRenderer* renderer = _boxRenderer.Get()) renderer->GetMaterial();
    else Engine::EngineLog::Error("FadeingBox on \"" + Name() + "\" needs a MeshRenderer");
}

void FadeingBox::OnCollisionEnter(const Engine::Collision& collision) {
    if (_isTouched || !collision.gameObject || !collision.gameObject->GetComponent<PersonController>()) return;
    Engine::EngineLog::Info("Start Fadeing!");
    // Set before the fade and not reset here, so later contacts cannot start a second tween.
    _isTouched = true;
    Fade();
}

void FadeingBox::Fade() {
    // The callback holds a Ref instead of a raw this, so it does nothing if the box is gone when
    // it runs.
    auto hide = [self = Engine::Ref<FadeingBox>(this)] {
        if (self) self->GetGameObject().SetActive(false);
    };
    Engine::MeshRenderer* renderer = _boxRenderer.Get();
    if (!renderer) {
        // Nothing to fade (already reported): the box still leaves on time.
        Engine::Tweens::DelayedCall(kFadeDuration, hide, false).SetTarget(this);
        return;
    }
    // The renderer's own copy, made before the first frame; blended so that the fade shows.
    Engine::Material* material = renderer->GetMaterial();
    material->SetTransparent(true);
    Engine::Tweens::To([material] { return material->Alpha(); }, [material](float a) { material->SetAlpha(a); }, 0.f,
                       kFadeDuration)
        .SetTarget(renderer)
        .OnComplete(hide);
}

void FadeingBox::VisitRefs(Engine::RefVisitor& v) { v(_boxRenderer); }

}  // namespace Tarvex
