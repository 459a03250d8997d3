#pragma once
// A fist's hit zone: a trigger on a child of the runner. Inert until the runner punches; for
// `activeDuration` seconds of game time afterwards any other runner entering it is knocked down.
// The zone's object is switched on for the activation and off again when it ends, so a fist at
// rest takes no part in physics and a runner already inside the zone when the punch lands is hit.
#include "platform/core/Component.h"

namespace Tarvex {

class PersonController;

class Punch final : public Engine::Component {
    ENGINE_COMPONENT(Punch)
public:
    struct Settings {
        /// Seconds the zone stays active after an activation.
        float activeDuration = 0;
    };
    Settings settings;

    Punch() = default;
    explicit Punch(Settings s) : settings(s) {}

    /// Active for the full duration again, also while already active.
    void Activate();
    bool IsActive() const { return _isActive; }

    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// The runner the fist belongs to: the nearest person on this object or its ancestors.
    Engine::Ref<PersonController> _parentPersonController;
    float _remainTime = 0;
    bool _isActive = false;
};

}  // namespace Tarvex
