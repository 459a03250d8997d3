#pragma once
// A jump pad. It throws up every runner that enters it while it is ready; the first throw also
// lifts the platform and stretches the spring. The pad keeps throwing until the lift ends, is
// inert while platform and spring return, and is ready again a return time later (real time).
// Cycle: ready -> lifting (throwing) -> returning (inert) -> ready.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/tween/SequenceHandle.h"

namespace Tarvex {

class JumpBonus final : public Engine::Component {
    ENGINE_COMPONENT(JumpBonus)
public:
    struct Settings {
        /// Lifted at a jump.
        Engine::Ref<Engine::Transform> platform{};
        /// Stretched at a jump.
        Engine::Ref<Engine::Transform> spring{};
        /// Upward impulse given to a runner.
        float force = 0;
        /// Seconds of the lift.
        float tossingTime = 0;
        /// Seconds of the return, and of the pause before the pad is ready again.
        float readyTime = 0;
        /// The platform rises 2 x climb; the spring's y scale grows by climb.
        float climb = 0;
    };
    Settings settings;

    JumpBonus() = default;
    explicit JumpBonus(Settings s) : settings(std::move(s)) {}

    /// The pad throws runners.
    bool SpringReady() const { return _springReady; }

    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    void Lift();
    /// The lift ended: the pad goes inert while it returns.
    void Return();

    bool _springReady = true;
    /// The running lift; both empty while the pad is idle.
    Engine::SequenceHandle _seqPlatform;
    Engine::SequenceHandle _seqSpring;
};

}  // namespace Tarvex
