/*
 * Passes a component's requests on to the parts of the engine that do the work: enabling goes to
 * Lifecycle, routines go to RoutineScheduler, and the name is read from the game object.
 */
#include "platform/core/Component.h"

#include "platform/core/EngineLog.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"
#include "platform/core/RoutineScheduler.h"

namespace Engine {

// A copy belongs to no object yet and has run no lifecycle step.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() = default;

// Component isn't final, so these entries use virtual calls and suit classes that don't override
// this.
const Component::PassEntries& Component::Entries() const { return PassEntriesOf<Component>(); }

const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
    // Lifecycle hears only of real changes.
    if (enabled == _enabled) return;
    Lifecycle::SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || !_gameObject->GetScene()->IsLive()) {
        EngineLog::Error("Routine couldn't be started because the object '" + Name() + "' is inactive");
        return {};
    }
    // Filed under this component's id, by which StopAllRoutines later finds it.
    return RoutineScheduler::Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::StopAll(Id()); }

}  // namespace Engine
