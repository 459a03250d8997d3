/*
 * Gives runners a bonus speed in two modes that are switched separately. Stay mode goes through
 * Visiting, which remembers in _visitors the runner found for each collider, so that the steps
 * after the entry need no component search; the exit drops the entry. Entry mode keeps its own
 * list, _passedPersons, and that list outlasts the exit.
 */
#include "game/track/SpeedBonus.h"

#include <algorithm>

#include "game/race/RaceEvents.h"
#include "game/racers/PersonController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Tarvex {

namespace {

PersonController* PersonOf(const Engine::Collider& collider) {
    return collider.GetGameObject().GetComponent<PersonController>();
}

/// Raises the moment with the runner's forward speed under `bonus` against its own speed alone.
void RaiseSpeed(const PersonController& person, float bonus) {
    // An own speed of 10 with a bonus of 5 raises 1.5; a runner held at speed 0 raises 1, which
    // avoids the division by zero.
    const float own = person.Speed();
    RaceEvents::Raise(RaceEventKind::Speed, person, own != 0 ? (own + bonus) / own : 1.f);
}

}  // namespace

void SpeedBonus::OnTriggerEnter(Engine::Collider& other) {
    PersonController* person = settings.triggerStay ? Visiting(other, true) : PersonOf(other);
    // The stay mode sets the bonus every step inside; its moment is the entry.
    if (person && settings.triggerStay) RaiseSpeed(*person, settings.additionalSpeed);
    // The list goes by runner, not by collider, so a second collider of the same runner adds
    // nothing.
    if (!settings.triggerEnter || !person || HasPassed(*person)) return;
    // Adds to whatever bonus the runner still has, and the moment below reports the sum: 3 left
    // plus 5 raises it with 8.
    person->SetAdditionalSpeed(person->AdditionalSpeed() + settings.additionalSpeed);
    _passedPersons.emplace_back(person);
    RaiseSpeed(*person, person->AdditionalSpeed());
}

void SpeedBonus::OnTriggerStay(Engine::Collider& other) {
    if (!settings.triggerStay) return;
    PersonController* person = Visiting(other, false);
    if (!person) return;
    // Set, not added, so repeating it every step does not pile up.
    person->SetAdditionalSpeed(settings.additionalSpeed);
    if (Engine::ParticleSystem* fire = person->FireParticle(); fire && settings.additionalSpeed > 0) fire->Play();
}

void SpeedBonus::OnTriggerExit(Engine::Collider& other) {
    if (!settings.triggerStay) return;
    // Asked before the erase, because Visiting lists a collider it does not know and would leave a
    // stale entry behind.
    PersonController* person = Visiting(other, false);
    std::erase_if(_visitors, [&](const Visitor& v) { return v.collider == other.Id(); });
    if (!person) return;
    person->SetAdditionalSpeed(0);
    if (Engine::ParticleSystem* fire = person->FireParticle()) fire->Stop();
}

void SpeedBonus::OnDisabled() { _visitors.clear(); }

// Searches for the runner on entry, for a collider not yet listed, and when the remembered runner
// is gone; otherwise it answers from the list.
PersonController* SpeedBonus::Visiting(const Engine::Collider& other, bool entering) {
    auto it =
        std::find_if(_visitors.begin(), _visitors.end(), [&](const Visitor& v) { return v.collider == other.Id(); });
    if (it == _visitors.end()) {
        it = _visitors.insert(_visitors.end(), Visitor{other.Id(), nullptr, false});
    } else if (!entering) {
        // An empty handle alone could also mean a runner destroyed since; the flag marks a
        // collider that had none, which is not searched again.
        if (!it->runner) return nullptr;
        if (PersonController* person = it->person.Get()) return person;
    }
    // Components are only ever appended, so a runner found stays the first while it lives.
    PersonController* person = PersonOf(other);
    it->person = person;
    it->runner = person != nullptr;
    return person;
}

// A handle whose runner is gone matches nobody, since the address compared with is not null.
bool SpeedBonus::HasPassed(const PersonController& person) const {
    return std::any_of(_passedPersons.begin(), _passedPersons.end(),
                       [&person](const Engine::Ref<PersonController>& p) { return p.Get() == &person; });
}

void SpeedBonus::VisitRefs(Engine::RefVisitor& v) { v(_passedPersons); }

}  // namespace Tarvex
