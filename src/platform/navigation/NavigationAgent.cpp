/*
 * Forwards an agent's requests to NavigationSystem and reads its motion back from the crowd agent
 * behind _record. Without a crowd agent, velocities are zero and the position is the object's own.
 * Settings and destination are stored here first, so they are kept even while there is no record.
 */
#include "platform/navigation/NavigationAgent.h"

#include "platform/navigation/NavigationSystem.h"

namespace Engine {
using NavigationDetail::NavigationSystem;

// The destination is remembered even when this returns false for lack of a record.
bool NavigationAgent::SetDestination(Vector3 destination) {
    _destination = destination;
    _hasDestination = true;
    return _record && NavigationSystem::Get().RequestDestination(*_record);
}

void NavigationAgent::SetSpeed(float speed) {
    // A negative speed becomes 0; a live agent gets the change at once.
    _settings.speed = std::max(speed, 0.f);
    if (_record) NavigationSystem::Get().ApplyParameters(*_record);
}

void NavigationAgent::SetAcceleration(float acceleration) {
    _settings.acceleration = std::max(acceleration, 0.f);
    if (_record) NavigationSystem::Get().ApplyParameters(*_record);
}

Vector3 NavigationAgent::Velocity() const {
    const dtCrowdAgent* a = NavigationSystem::CrowdAgent(_record);
    return a ? Vector3(a->vel[0], a->vel[1], a->vel[2]) : Vector3(0);
}

Vector3 NavigationAgent::DesiredVelocity() const {
    const dtCrowdAgent* a = NavigationSystem::CrowdAgent(_record);
    return a ? Vector3(a->dvel[0], a->dvel[1], a->dvel[2]) : Vector3(0);
}

Vector3 NavigationAgent::NextPosition() const {
    const dtCrowdAgent* a = NavigationSystem::CrowdAgent(_record);
    return a ? Vector3(a->npos[0], a->npos[1], a->npos[2]) : GetTransform().Position();
}

// Without a record the call does nothing, and the position is not remembered.
void NavigationAgent::SetNextPosition(Vector3 position) {
    if (_record) NavigationSystem::Get().MoveTo(*_record, position);
}

bool NavigationAgent::IsOnNavMesh() const { return NavigationSystem::CrowdAgent(_record) != nullptr; }

void NavigationAgent::OnEnabled() { NavigationSystem::Get().AddAgent(*this); }
void NavigationAgent::OnDisabled() { NavigationSystem::Get().RemoveAgent(*this); }

}  // namespace Engine
