#include "game/track/HammerObstacle.h"

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

void HammerObstacle::OnStart() {
    if (!settings.rotatingTransform || !settings.deathOnCollision || !settings.particleTemplate ||
        !settings.particlePoint)
        Engine::EngineLog::Error("HammerObstacle on \"" + Name() +
                                 "\" needs a rotating transform, a DeathOnCollision, a particle template and a "
                                 "particle point");
    Engine::Transform* hammer = settings.rotatingTransform.Get();
    if (!hammer) return;
    const Engine::Vector3 target = hammer->EulerAngles() + Engine::Vector3(settings.rotationAngle, 0, 0);
    // The delay is played once, before the first swing, not before every loop.
    _swing = Engine::Tweens::Rotate(*hammer, target, settings.duration)
                 .SetEase(Engine::Ease::Flash)
                 .SetLoops(-1, Engine::LoopType::Yoyo)
                 .SetDelay(settings.startDelay)
                 .OnStepComplete([this] { OnSwingEnd(); });
}

void HammerObstacle::OnSwingEnd() {
    DeathOnCollision* head = settings.deathOnCollision.Get();
    if (_isSwingOut) {
        SpawnImpact();
        if (head) head->isCanKill = false;
    } else if (head) {
        head->isCanKill = true;
    }
    _isSwingOut = !_isSwingOut;
}

void HammerObstacle::SpawnImpact() const {
    const Engine::ParticleSystem* effect = settings.particleTemplate.Get();
    const Engine::Transform* point = settings.particlePoint.Get();
    if (!effect || !point) return;
    Engine::GameObject* impact = Engine::GameObject::Instantiate(effect->GetGameObject());
    impact->GetTransform().SetPosition(point->Position());
    // An effect that plays on creation has already burst where the template stands: burst again here.
    for (Engine::ParticleSystem* e : impact->GetComponentsInChildren<Engine::ParticleSystem>()) {
        if (!e->IsPlaying()) continue;
        e->Stop();
        e->Clear();
        e->Play();
    }
}

void HammerObstacle::OnDestroyed() {
    // The swinging part may outlive this component; its swing must not call back into it.
    _swing.Kill();
}

void HammerObstacle::VisitRefs(Engine::RefVisitor& v) {
    v(settings.rotatingTransform);
    v(settings.particleTemplate);
    v(settings.particlePoint);
    v(settings.deathOnCollision);
}

}  // namespace Tarvex
