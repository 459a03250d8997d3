#pragma once
// An agent that plans a path over navigation data to its destination and steers along it among
// the other agents. It joins the data under its position when enabled (or as soon as data exists
// there) and leaves it when disabled or destroyed; without data under it, it stands still: zero
// velocity, no error.
//
// With updatePosition on, the agent moves its object every frame. With it off, the agent only
// plans and reports velocities; whoever moves the object (physics) should hand the result back
// through SetNextPosition, so the agent plans from where the object really is. Agents update
// once per frame, at its start, with the scaled frame time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

namespace NavigationDetail {
struct AgentRecord;
class NavigationSystem;
}  // namespace NavigationDetail

class NavigationAgent : public Component {
    ENGINE_COMPONENT(NavigationAgent)
public:
    struct Settings {
        float speed = 3.5f;
        float acceleration = 8.f;
        float radius = 0.5f;
        float height = 2.f;
        bool updatePosition = true;
    };

    NavigationAgent() = default;
    explicit NavigationAgent(Settings settings) : _settings(settings) {}
    /// A copy keeps the settings, not the destination.
    NavigationAgent(const NavigationAgent& other) : Component(other), _settings(other._settings) {}

    /// Plans toward the point of the data nearest to `destination`. False when the agent has no
    /// data under it or the destination is off the data (the agent then keeps standing).
    bool SetDestination(Vector3 destination);
    Vector3 Destination() const { return _destination; }

    float Speed() const { return _settings.speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _settings.acceleration; }
    void SetAcceleration(float acceleration);
    float Radius() const { return _settings.radius; }
    float Height() const { return _settings.height; }

    /// The velocity the agent moves with, and the one it would like to (zero off the data).
    Vector3 Velocity() const;
    Vector3 DesiredVelocity() const;

    /// Where the agent believes it stands (its object's position while it has no data).
    Vector3 NextPosition() const;
    /// Moves the agent there along the data at once (a jump further than a step is a teleport);
    /// its path is planned again from there.
    void SetNextPosition(Vector3 position);

    bool UpdatePosition() const { return _settings.updatePosition; }
    void SetUpdatePosition(bool update) { _settings.updatePosition = update; }
    /// Whether the agent is on navigation data.
    bool IsOnNavMesh() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavigationDetail::NavigationSystem;
    Settings _settings;
    Vector3 _destination{0};
    bool _hasDestination = false;
    NavigationDetail::AgentRecord* _record = nullptr;
};

}  // namespace Engine
