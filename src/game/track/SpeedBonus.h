#pragma once
// A speed zone. Entry mode adds the bonus once per runner and level (it then decays by itself);
// stay mode holds the bonus while the runner is inside, with flames for a positive bonus, and
// clears it on leaving. A negative bonus slows runners down.
#include <vector>

#include "platform/core/Component.h"

namespace Tarvex {

class PersonController;

class SpeedBonus final : public Engine::Component {
    ENGINE_COMPONENT(SpeedBonus)
public:
    struct Settings {
        /// Bonus forward speed, units per second.
        float additionalSpeed = 0;
        /// Stay mode: set the bonus every physics step inside, clear it on leaving.
        bool triggerStay = false;
        /// Entry mode: add the bonus once per runner.
        bool triggerEnter = false;
    };
    Settings settings;

    SpeedBonus() = default;
    explicit SpeedBonus(Settings s) : settings(s) {}

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    bool HasPassed(const PersonController& person) const;

    /// Runners that already got the entry bonus of this zone.
    std::vector<Engine::Ref<PersonController>> _passedPersons;
};

}  // namespace Tarvex
