// The world and its filtering, the registration of components, and the step. Registration only
// records what changed; the Bullet objects follow at the next sync (PhysicsSystemSync.cpp).
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TakeOut.h"
#include "platform/core/Time.h"
#include "platform/core/ThreadClock.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeFactory.h"

namespace Engine::PhysicsDetail {
namespace {
// The body behind an owner: the one it names, or the one its collider is attached to. Null means a
// collider that belongs to no body.
BodyRecord* BodyOf(const Owner& o) { return o.body ? o.body : o.collider ? o.collider->attached : nullptr; }
}  // namespace

// The first call builds the system, and its constructor registers the phase handlers, so no phase
// reaches physics before something has asked for it.
PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem system;
    return system;
}

PhysicsSystem::PhysicsSystem() {
    ShapeFactory::InstallEdgeSmoothing();
    CreateWorld();
    Runtime::AddPhaseHandler(Phase::PhysicsSimulate, [this] { Step(); });
    Runtime::AddPhaseHandler(Phase::PhysicsCallbacks, [this] { _tracker.Dispatch(); });
    Runtime::AddPhaseHandler(Phase::Render, [this] { Interpolate(); });
    Runtime::OnReset().Add([this] { Reset(); });
}

PhysicsSystem::~PhysicsSystem() { DestroyWorld(); }

void PhysicsSystem::CreateWorld() {
    _world = std::make_unique<PhysicsWorld>();
    // The pair cache keeps only a pointer to the filter, so the filter lives in the same
    // PhysicsWorld and goes with it.
    _world->world.getPairCache()->setOverlapFilterCallback(&_world->filter);
    _world->world.setGravity(ToBullet(gravity));
}

// Joints leave first, because a Bullet constraint refers to the bodies it ties. The records
// themselves stay, so Reset can still walk them afterwards.
void PhysicsSystem::DestroyWorld() {
    // Everything leaves the world before it goes.
    for (auto& j : _joints) UnplaceJoint(*j);
    for (auto& c : _colliders) UnplaceCollider(*c);
    for (auto& b : _bodies) UnplaceBody(*b);
    _world.reset();
}

void PhysicsSystem::Reset() {
    // Every component has left by now (Reset destroys all objects first); drop whatever remains.
    _tracker.Clear();
    DestroyWorld();
    // Their transforms name them: they stop following before they go.
    for (auto& b : _bodies) Follow(*b, false);
    for (auto& c : _colliders) Follow(*c, false);
    // The components' pointers are cleared while the records still exist to lead to them; a later
    // Remove call then finds null and returns.
    for (auto& b : _bodies) PhysicsSystem::Record(*b->component) = nullptr;
    for (auto& c : _colliders) PhysicsSystem::Record(*c->component) = nullptr;
    for (auto& j : _joints) PhysicsSystem::Record(*j->component) = nullptr;
    _joints.clear();
    _colliders.clear();
    _bodies.clear();
    _simulated.clear();
    _wokenStatics.clear();
    _meshColliders.clear();
    _pendingBodies.clear();
    _pendingColliders.clear();
    _depthOrder.clear();
    _depthOrderDirty = true;
    _fullSync = true;
    gravity = Vector3(0, -9.81f, 0);
    queriesHitTriggers = true;
    _attachDirty = true;
    _lastStepTime = 0;
    // Comes after gravity is back at its default, since CreateWorld copies that value into the new
    // world.
    CreateWorld();
}

// Decides by body, not by collider. Two parts of one body never pair, even if one is a trigger. A
// trigger needs a body on either side, so a static trigger meets a kinematic body but not a static
// collider. Two solids need a dynamic side, so a kinematic body against a static collider gives
// false.
bool PhysicsSystem::PairAllowed(const Owner& a, const Owner& b) {
    BodyRecord* ba = BodyOf(a);
    BodyRecord* bb = BodyOf(b);
    if (ba && ba == bb) return false;
    const bool trigger = (a.collider && a.collider->trigger) || (b.collider && b.collider->trigger);
    if (trigger) return ba || bb;
    return (ba && !ba->kinematic) || (bb && !bb->kinematic);
}

// ---- registration ----

void PhysicsSystem::AddBody(Rigidbody& rb) {
    auto record = std::make_unique<BodyRecord>();
    record->component = &rb;
    record->transform = &rb.GetTransform();
    // The record is on the heap, so this address and the component's pointer to it hold while
    // _bodies grows.
    record->owner.body = record.get();
    record->compound = std::make_unique<btCompoundShape>();
    PhysicsSystem::Record(rb) = record.get();
    KeepSettings(*record);
    Follow(*record, true);
    _bodies.push_back(std::move(record));
    _attachDirty = true;
    _depthOrderDirty = true;
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    BodyRecord* record = PhysicsSystem::Record(rb);
    if (!record) return;
    // Keeps the record alive to the end of the method, as the steps below still work on it after
    // it has left the list.
    std::unique_ptr<BodyRecord> owned = TakeOut(_bodies, record);
    PhysicsSystem::Record(rb) = nullptr;
    std::erase(_pendingBodies, record);
    std::erase(_driven, record);
    _depthOrderDirty = true;
    DropJointsOf(*record);
    UnplaceBody(*record);
    // Colliders outlast their body: each one attached to it leaves the world and stays unattached
    // until attachments are worked out again.
    auto detach = [&](ColliderRecord& c) {
        if (c.attached != record) return;
        UnplaceCollider(c);
        c.attached = nullptr;
    };
    for (auto& c : _colliders) detach(*c);
    // A collider being removed has already left _colliders, yet still names this body while its
    // callbacks run. If one of them removes the body, this loop clears that pointer before the
    // record goes.
    for (ColliderRecord* c : _dropping) detach(*c);
    Follow(*record, false);  // last: leaving unparks a parked body, which then follows again
    _attachDirty = true;
}

void PhysicsSystem::BodyChanged(Rigidbody& rb) {
    if (BodyRecord* r = PhysicsSystem::Record(rb)) {
        r->settingsDirty = true;
        KeepSettings(*r);
        MarkPending(*r);
    }
}

// Copies what blends and write-backs read often, sparing them the trip to the component. The
// copies go stale unless this runs after every change of those settings, as BodyChanged does.
void PhysicsSystem::KeepSettings(BodyRecord& b) {
    const Rigidbody::Settings& s = b.component->GetSettings();
    b.settingKinematic = s.isKinematic;
    b.settingDetect = s.detectCollisions;
    b.interpolate = s.interpolation == RigidbodyInterpolation::Interpolate;
}

void PhysicsSystem::BodyMoved(BodyRecord& b) { MarkPending(b); }

void PhysicsSystem::AddCollider(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    record->transform = &collider.GetTransform();
    record->id = collider.CreationOrder();
    record->owner.collider = record.get();
    record->trigger = collider.IsTrigger();
    record->layer = collider.GetGameObject().Layer();
    record->layerSeen = GameObject::LayerVersion();
    PhysicsSystem::Record(collider) = record.get();
    Follow(*record, true);
    _colliders.push_back(std::move(record));
    // The body it belongs to is not looked up here; the flag leaves that for later, so the order
    // in which bodies and colliders register does not matter.
    _attachDirty = true;
}

// Drop can run callbacks that remove other components. The record is listed in _dropping
// meanwhile, so RemoveBody can still reach it.
void PhysicsSystem::EndPairs(ColliderRecord& record, bool ownSideHears) {
    _dropping.push_back(&record);
    _tracker.Drop(record, ownSideHears);
    std::erase(_dropping, &record);
}

void PhysicsSystem::RemoveCollider(Collider& collider, bool ownSideHears) {
    ColliderRecord* record = PhysicsSystem::Record(collider);
    if (!record) return;
    std::unique_ptr<ColliderRecord> owned = TakeOut(_colliders, record);
    PhysicsSystem::Record(collider) = nullptr;
    std::erase(_pendingColliders, record);
    if (record->meshListed) std::erase(_meshColliders, record);
    // An object of its own leaves the world touching no other record; a compound child makes its
    // body rebuild, which its unplacing asks a full sync for.
    const bool fullSync = _fullSync, child = record->inWorld && !record->own;
    // Only a static solid gets here. Bodies resting on it would otherwise sleep on in mid-air, and
    // they must be found while it is still in the world.
    if (record->inWorld && record->own && !record->trigger) WakeTouching(*record->own);
    UnplaceCollider(*record);
    // Puts the earlier value back instead of clearing it, so a full sync already asked for by
    // something else still happens.
    if (!child) _fullSync = fullSync;
    Follow(*record, false);
    // Callbacks come last, when the component no longer names the record: one that removes the
    // same collider again returns at the null check, while the local pointer keeps the record
    // alive.
    EndPairs(*record, ownSideHears);
}

void PhysicsSystem::ColliderModeChanged(Collider& collider) {
    ColliderRecord* record = PhysicsSystem::Record(collider);
    if (!record) return;
    UnplaceCollider(*record);
    // The pairs end while the record still carries its old mode; the new one is read only
    // afterwards.
    EndPairs(*record, true);
    // Compares the pointer without reading through it, since the record may be freed by now.
    if (PhysicsSystem::Record(collider) != record) return;  // removed by a callback
    record->trigger = collider.IsTrigger();
    record->shapeDirty = true;
    _fullSync = true;
}

void PhysicsSystem::ColliderShapeChanged(Collider& collider) {
    if (ColliderRecord* r = PhysicsSystem::Record(collider)) {
        r->shapeDirty = true;
        _fullSync = true;
    }
}

void PhysicsSystem::AddJoint(Joint& joint) {
    auto record = std::make_unique<JointRecord>();
    record->component = &joint;
    PhysicsSystem::Record(joint) = record.get();
    _joints.push_back(std::move(record));
    _fullSync = true;
}

void PhysicsSystem::RemoveJoint(Joint& joint) {
    JointRecord* record = PhysicsSystem::Record(joint);
    if (!record) return;
    std::unique_ptr<JointRecord> owned = TakeOut(_joints, record);
    PhysicsSystem::Record(joint) = nullptr;
    UnplaceJoint(*record);
}

void PhysicsSystem::JointChanged(Joint& joint) {
    if (JointRecord* r = PhysicsSystem::Record(joint)) {
        r->dirty = true;
        // Without this the rebuilt joint would hold the relation measured for its earlier
        // connection; the next build takes the connected side from where the bodies stand then.
        r->connectedFrame.reset();
        _fullSync = true;
    }
}

// ---- step ----

void PhysicsSystem::Step() {
    NoticeSilentChanges();
    // Brings the Bullet objects and the list of simulated bodies up to date before the velocities
    // are saved and the step runs.
    Sync();
    // Only the bodies in the world: most records are of parked limbs, not in it.
    for (const SimulatedEntry& e : _simulated) e.body->preStepVelocity = FromBullet(e.simulated->getLinearVelocity());
    const float dt = Time::FixedDeltaTime();
    const double start = _measureSimulation ? ThreadCpuSeconds() : 0;
    // With zero substeps Bullet advances by exactly the time given, in one step, and keeps no
    // remainder: a dt of 0.02 moves the world 0.02 seconds.
    _world->world.stepSimulation(dt, 0, dt);
    if (_measureSimulation) _simulationSeconds += ThreadCpuSeconds() - start;
    SleepStatics();
    _lastStepTime = Time::Now();
    WriteBack();
    // Contacts are gathered after the write-back and delivered in the callbacks phase, so
    // callbacks see the transforms this step produced.
    _tracker.Collect(_world->dispatcher);
}

void PhysicsSystem::ApplyGravity() {
    _world->world.setGravity(ToBullet(gravity));
    // Bullet's setGravity reaches only the bodies that are active, so each record is marked as
    // well and the next sync applies the value to the rest.
    for (auto& b : _bodies) b->settingsDirty = true;
    _fullSync = true;
}

}  // namespace Engine::PhysicsDetail
