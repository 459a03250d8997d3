#pragma once
// Internal to the physics module (includes Bullet; never include it from public headers): what the
// engine keeps next to the Bullet objects for every rigid body, collider and joint.
//
// Every Bullet collision object's user pointer is an Owner naming the record it stands for: a rigid
// body (whose shape holds its solid colliders), or a collider with an object of its own (a static
// collider, or a trigger, which gets a separate object even on a rigid body so that it can skip the
// contact response while its body keeps it).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

class btTriangleInfoMap;

namespace Engine {
class Joint;
class Rigidbody;
}  // namespace Engine

namespace Engine::PhysicsDetail {

struct BodyRecord;
struct ColliderRecord;

/// A rigid pose (no scale).
struct Pose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Pose Inverse() const {
        Quaternion inverse = glm::inverse(rotation);
        return {inverse * -position, inverse};
    }
};

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btTransform ToBullet(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), ToBullet(p.position));
}
inline Pose FromBullet(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return {FromBullet(t.getOrigin()), Quaternion(q.w(), q.x(), q.y(), q.z())};
}

struct Owner {
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;
};

/// A Bullet shape and the data it points into.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btTriangleInfoMap> edges;
    bool concave = false;
};

/// Gives a kinematic body its target pose at the start of each step.
class KinematicMotionState final : public btMotionState {
public:
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform& in) override { target = in; }
    btTransform target = btTransform::getIdentity();
};

// The records are laid out by use: what a sync visit, a contact or a blend reads together shares
// one or two cache lines at the front (the records are aligned to them); what only building or
// placing reads comes after.
struct alignas(64) ColliderRecord {
    Collider* component = nullptr;
    Transform* transform = nullptr;  // the component's
    std::uint64_t id = 0;            // the component's creation order, read with every contact
    Owner owner;
    BodyRecord* attached = nullptr;
    std::unique_ptr<btCollisionObject> own;  // static collider or trigger
    bool trigger = false;                    // read with every contact, as the id is
    bool shapeDirty = true;
    bool inWorld = false;          // own object in the world, or child of the attached compound
    bool moveBehind = false;       // may have moved while its body was parked: counts as moved at the next visit
    bool builtConvexOnly = false;  // built for a dynamic body, which cannot hold concave shapes
    bool following = false;        // its transform's moves are queued for the sync
    bool pending = false;          // in the list of what the next sync visits
    std::uint8_t followedValues = Transform::kWholePose;  // the world values of it that those moves are of
    int layer = 0;
    std::uint64_t wokenFor = 0;     // its static own object is awake for this step (counted from 1), and listed
    std::uint64_t layerSeen = 0;    // the object layers' version when `layer` was last compared with its object's
    Owner* nextFollower = nullptr;  // the next record following the same transform
    ColliderShape built;            // the description the shape was built from
    Pose relative;                  // collider frame relative to the attached body's object
    Vector3 builtScale{1};          // and the object's scale then
    ShapeData shape;
    bool warnedConcave = false;
    bool meshListed = false;  // in the list of mesh colliders
};

struct alignas(64) BodyRecord {
    // Read by contacts, queries and the pair filter through the owner, and by every step.
    Owner owner;
    // The first of `solids` and whether there are more, so that a body of one solid (most) names it
    // to a contact or a ray without a look into the list.
    ColliderRecord* firstSolid = nullptr;
    bool severalSolids = false;
    Vector3 preStepVelocity{0};  // before the last step's contacts changed it
    bool kinematic = false;      // as placed
    bool detect = true;          // as placed
    bool inWorld = false;
    /// Kept out of the world: a kinematic body that detects nothing (a limb following the
    /// animation) or has no solid collider has nothing to simulate, unless a joint makes it hold a
    /// dynamic body.
    bool parked = false;
    bool pending = false;       // in the list of what the next sync visits
    bool following = false;     // its transform's moves are queued for the sync
    bool poseBehind = false;    // parked, its transform unfollowed: the Bullet pose may be stale
    bool shapeDirty = true;     // compound must be rebuilt (and the body re-added)
    bool placeDirty = true;     // body must be (re-)added with its current flags and filter
    bool settingsDirty = true;  // mass, gravity, damping, constraints
    bool holdsDynamic = false;  // found holding a dynamic body by a joint: not parked while it does
    bool driven = false;        // kinematic target set by MovePosition/MoveRotation: the transform follows
    // Read by every blend of a frame, and with the next line by every write-back of a step.
    alignas(64) Pose previous;  // object poses around the last step, for interpolation
    Pose current;
    bool holdsCurrent = false;  // the transform holds what writing `current` left there, unless it changed since
    bool interpolate = false;   // the component's setting as it is now, kept by its setters as the two below
    bool settingKinematic = false;
    bool settingDetect = true;
    int depth = 0;  // hierarchy depth of the object, for parent-first write-back
    std::unique_ptr<btRigidBody> body;
    Transform* transform = nullptr;  // its object's
    Owner* nextFollower = nullptr;   // the next record following the same transform
    std::uint64_t layerSeen = 0;     // the object layers' version when `layer` was last compared with its object's
    int layer = 0;                   // as placed
    Pose drawn;                      // the pose physics last left in the transform: code moved what differs
    Rigidbody* component = nullptr;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;  // the body's shape: the compound, or its lone solid's own
    KinematicMotionState motion;
    std::vector<ColliderRecord*> solids;  // compound children, in this order: changed by AddSolid and RemoveSolid

    void AddSolid(ColliderRecord* c) {
        solids.push_back(c);
        SolidsChanged();
    }
    void RemoveSolid(ColliderRecord* c) {
        std::erase(solids, c);
        SolidsChanged();
    }

private:
    void SolidsChanged() {
        firstSolid = solids.empty() ? nullptr : solids.front();
        severalSolids = solids.size() > 1;
    }
};

struct JointRecord {
    Joint* component = nullptr;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;  // null: joined to the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;  // constraint must be rebuilt (bodies or limits changed)
    bool inWorld = false;
    std::optional<Pose> connectedFrame;  // joint frame in the connected body's object space (or world)
    bool warnedNoBody = false;
};

}  // namespace Engine::PhysicsDetail
