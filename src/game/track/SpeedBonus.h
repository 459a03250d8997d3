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
    /// A copy starts with nobody inside.
    SpeedBonus(const SpeedBonus& other)
        : Component(other), settings(other.settings), _passedPersons(other._passedPersons) {}

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDisabled() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// A collider inside the zone in stay mode, and its runner as found when the zone first heard
    /// of it: the zone hears every physics step of it, and the search for the runner costs.
    struct Visitor {
        Engine::ObjectId collider;
        Engine::Ref<PersonController> person;
        bool runner = false;  // it had one
    };

    bool HasPassed(const PersonController& person) const;
    /// The runner of a collider inside (stay mode); `entering` looks afresh.
    PersonController* Visiting(const Engine::Collider& other, bool entering);

    /// Runners that already got the entry bonus of this zone.
    std::vector<Engine::Ref<PersonController>> _passedPersons;
    /// Stay mode; forgotten while the zone is off, as it then hears no exits.
    std::vector<Visitor> _visitors;
};

}  // namespace Tarvex
