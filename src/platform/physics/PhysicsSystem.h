#pragma once
// Internal: the Bullet world shared by the active scene and the persistent objects, and the records
// that tie components to Bullet objects.
//
// Components register when enabled and leave when disabled; structural work (attaching colliders
// to the nearest body, building shapes, adding objects to the world with their group and mask)
// is done lazily by Sync, which runs before every step and every query and visits only what moved
// or changed since the last one (PhysicsSystemSync.cpp). Each physics step:
//   Sync: code-moved transforms teleport dynamic bodies (a turn only turns them) and become the
//         targets of kinematic ones; MovePosition/MoveRotation are applied.
//   Bullet step of one fixed length; bodies write their pose back to their transforms, parents first.
//   Contacts are read from the manifolds; events are delivered in the callbacks phase.
// Less for Bullet to do: a kinematic body that detects nothing (a limb following the animation) or
// has no solid collider stays out of the world ("parked") until that changes or it holds a dynamic
// body by a joint; while parked it does not follow its transform either, and catches up when it
// is placed. A body made of one centred convex collider on its own object uses that shape without
// a compound. Static objects sleep, as Bullet's static bodies do: a step tests them against no
// sleeping body, except in the step after code placed or moved them; a step does not refresh their
// bounds either (PhysicsWorld.h). Contact storage is kept from step to step.
// Filtering: PairFilter.h. One file per concern: PhysicsSystem.cpp (world, registration, step),
// PhysicsSystemSync.cpp, PhysicsSystemBodies.cpp, PhysicsSystemColliders.cpp,
// PhysicsSystemJoints.cpp, PhysicsSystemQueries.cpp.
#include <memory>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/RecentHits.h"
#include "platform/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {

struct PhysicsWorld;

class PhysicsSystem {
public:
    static PhysicsSystem& Get();
    ~PhysicsSystem();

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    /// The record keeps the settings every visit reads, so that no visit reads the component.
    static void KeepSettings(BodyRecord& b);
    void AddCollider(Collider& collider);
    /// `ownSideHears`: the collider's own object hears the exits of its overlaps (it stays active).
    void RemoveCollider(Collider& collider, bool ownSideHears);
    /// Trigger flag switched: the collider's pairs end and it is placed anew.
    void ColliderModeChanged(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);

    /// Brings the world up to date with the components: only what moved or changed since the last
    /// sync is visited, unless something structural changed.
    void Sync();
    /// A MovePosition/MoveRotation waits for the next sync.
    void BodyMoved(BodyRecord& body);
    /// Bodies and colliders the last sync visited (what sync work costs).
    std::size_t LastSyncVisits() const { return _lastSyncVisits; }
    /// CPU time of the stepping thread spent inside Bullet's own step while measured: the floor of
    /// the step's work. Off unless asked for: reading a thread's CPU clock is a system call, two per
    /// step.
    void MeasureSimulation(bool on) { _measureSimulation = on; }
    double SimulationSeconds() const { return _simulationSeconds; }
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    void ApplyGravity();

    static bool PairAllowed(const Owner& a, const Owner& b);
    static BodyRecord*& Record(Rigidbody& c) { return c._record; }
    static ColliderRecord*& Record(Collider& c) { return c._record; }
    static JointRecord*& Record(Joint& c) { return c._record; }

private:
    PhysicsSystem();
    void CreateWorld();
    void DestroyWorld();
    void Reset();
    void Step();
    void Interpolate();

    /// Everything, as after a structural change.
    void SyncAll();
    /// Before a step: marks what changed without telling (an object's layer, a mesh under its
    /// collider) for the sync.
    void NoticeSilentChanges();
    /// Mesh colliders are in the list of what NoticeSilentChanges visits.
    void ListMesh(ColliderRecord& c);
    void SyncPending();
    void CollectMoved();
    /// Moves of the record's transform are (or are no longer) queued for the sync.
    void Follow(BodyRecord& b, bool on);
    void Follow(ColliderRecord& c, bool on);
    void Follow(Transform& t, Owner& owner, bool& following, bool on);
    /// The transform is followed for what its records read of it.
    void Refollow(Transform& t);
    /// The collider reads `values` of its transform from now.
    void FollowValues(ColliderRecord& c, std::uint8_t values);
    void MarkPending(BodyRecord& b);
    void MarkPending(ColliderRecord& c);
    void ClearPending();
    const std::vector<BodyRecord*>& DepthOrder();
    struct InterpolationEntry;
    /// The dynamic bodies in the world, parents first.
    std::vector<InterpolationEntry>& Blended();
    void SyncCollider(ColliderRecord& c);
    void SyncBody(BodyRecord& b);
    /// A parked body left behind by its transform stands where the transform is now; false if it
    /// was not behind.
    bool CatchUp(BodyRecord& b);
    /// `attach`: bodies came or went since the last sync, so the joint looks its body up again.
    void SyncJoint(JointRecord& j, bool attach);
    void UnplaceCollider(ColliderRecord& c);
    /// A solid on an object below its body's takes its place relative to the body now; false if
    /// it had not moved.
    bool MoveInCompound(ColliderRecord& c, BodyRecord& b);
    /// Static objects sleep, as Bullet's static bodies do, so a step does not test them against
    /// sleeping bodies. One placed or moved by code is awake for the next step, so sleeping bodies
    /// it now touches or overlaps are tested against it once.
    void Wake(ColliderRecord& c);
    void SleepStatics();
    /// Bullet wakes nothing when an object leaves: what rests on it asleep would hang in the air.
    void WakeTouching(const btCollisionObject& o);
    void PlaceOwnObject(ColliderRecord& c);
    void UnplaceBody(BodyRecord& b);
    void PlaceBody(BodyRecord& b);
    void RebuildCompound(BodyRecord& b);
    void ApplySettings(BodyRecord& b);
    void UnplaceJoint(JointRecord& j);
    void FollowTransform(BodyRecord& b);
    void WriteBack();
    /// `t` and `simulated`: the body's transform and Bullet body, which a blended body's entry names.
    void WriteBack(BodyRecord& b, Transform& t, const btRigidBody& simulated);
    void DropJointsOf(BodyRecord& b);
    /// Ends the collider's pairs (trigger exits run now); `_dropping` keeps it reachable meanwhile.
    void EndPairs(ColliderRecord& record, bool ownSideHears);

    std::unique_ptr<PhysicsWorld> _world;
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders;
    std::vector<std::unique_ptr<JointRecord>> _joints;
    std::vector<ColliderRecord*> _dropping;
    std::vector<btCollisionObject*> _wokenStatics;
    std::uint64_t _staticsSlept = 0;  // steps after which the woken statics went back to sleep
    std::vector<ColliderRecord*> _meshColliders;
    RecentHits _recentHits;  // tried first by any-hit rays
    std::uint64_t _layerVersion = 0;
    ContactTracker _tracker;
    bool _attachDirty = true;  // colliders must find their bodies and joints theirs
    bool _fullSync = true;     // something structural changed: the next sync visits everything
    std::uint64_t _hierarchyVersion = 0;
    std::vector<Transform*> _moved;  // kept for its storage
    std::vector<BodyRecord*> _pendingBodies;
    std::vector<ColliderRecord*> _pendingColliders;
    std::vector<BodyRecord*> _depthOrder;  // parents first
    struct InterpolationEntry {            // what the walks read first of each body, without its record
        BodyRecord* body;
        Transform* transform;  // the body's
        const btRigidBody* simulated;
        int depth;
        bool movedByCode;
        bool asleep;  // since the last step but one: its previous pose is its current one
    };
    std::vector<InterpolationEntry> _interpolation;  // the bodies blended, parents first
    struct SimulatedEntry {
        BodyRecord* body;
        const btRigidBody* simulated;
    };
    std::vector<SimulatedEntry> _simulated;  // the bodies in the world, without a look into Bullet's objects
    std::vector<BodyRecord*> _driven;        // kinematic bodies given a target since the last step
    std::vector<BodyRecord*> _drivenNow;     // those the step moved, parents first (kept for its storage)
    bool _blendDirty = true;                 // a body came, went or changed mode
    bool _depthOrderDirty = true;
    std::uint64_t _depthOrderVersion = 0;
    std::size_t _lastSyncVisits = 0;
    double _simulationSeconds = 0;
    bool _measureSimulation = false;
    std::uint64_t _matrixVersion = 0;
    float _lastStepTime = 0;
    bool _syncing = false;
};

}  // namespace Engine::PhysicsDetail
