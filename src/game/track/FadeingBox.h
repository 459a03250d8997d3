#pragma once
// A box that fades away once a runner touches it and then leaves the track, collider included,
// until the next level. It fades a material of its own, so other boxes sharing the material stay.
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex {

class FadeingBox final : public Engine::Component {
    ENGINE_COMPONENT(FadeingBox)
public:
    /// Seconds of the fade.
    static constexpr float kFadeDuration = 0.75f;

    bool IsTouched() const { return _isTouched; }

    void OnStart() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    void Fade();

    bool _isTouched = false;
    Engine::Ref<Engine::MeshRenderer> _boxRenderer;
};

}  // namespace Tarvex
