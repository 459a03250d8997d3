#pragma once
// A hammer that swings back and forth forever from the first frame: out to its target angle with
// a flash ease, back, out again. Its head kills on the way out (the start delay included) and is
// harmless on the way back; every arrival at the target leaves an impact effect, which the effect
// itself has to clean up.
#include "game/track/DeathOnCollision.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenHandle.h"

namespace Tarvex {

class HammerObstacle final : public Engine::Component {
    ENGINE_COMPONENT(HammerObstacle)
public:
    struct Settings {
        /// The swinging part.
        Engine::Ref<Engine::Transform> rotatingTransform{};
        /// Seconds before the first swing.
        float startDelay = 0;
        /// Swing angle, degrees, added to the x Euler angle of the start rotation.
        float rotationAngle = 0;
        /// Seconds of one way of the swing.
        float duration = 0;
        /// Copied at every impact.
        Engine::Ref<Engine::ParticleSystem> particleTemplate{};
        /// Where the impact effect is placed.
        Engine::Ref<Engine::Transform> particlePoint{};
        /// The head's contact component, switched by the swing.
        Engine::Ref<DeathOnCollision> deathOnCollision{};
    };
    Settings settings;

    HammerObstacle() = default;
    explicit HammerObstacle(Settings s) : settings(std::move(s)) {}

    void OnStart() override;
    void OnDestroyed() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// One way of the swing ended.
    void OnSwingEnd();
    void SpawnImpact() const;

    Engine::TweenHandle _swing;
    /// The way that just ended went toward the target.
    bool _isSwingOut = true;
};

}  // namespace Tarvex
