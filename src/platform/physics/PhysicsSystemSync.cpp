// Bringing the world up to date with the components. Followed transforms that move are queued by
// the transform itself, for the world values their records read (a sphere of its own about its
// object's origin does not hear of its own turns); the records on them, and bodies given a MovePosition or new
// settings, wait in the pending lists. A query or a step visits only those. Anything structural (a component came or
// went, a shape, joint or layer matrix changed, a body must be placed anew) makes the next sync visit everything.
// Before each step what changes without telling is added: the mesh under a mesh collider (every mesh collider is
// visited), and an object's layer (looked for only when some object's layer changed).
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"

namespace Engine::PhysicsDetail {

void PhysicsSystem::Sync() {
    // Every ray cast syncs first; most find nothing to do.
    if (_syncing ||
        (!Transform::AnyMoved() && _pendingBodies.empty() && _pendingColliders.empty() && !_fullSync && !_attachDirty &&
         Transform::HierarchyVersion() == _hierarchyVersion && Layers::MatrixVersion() == _matrixVersion)) {
        if (!_syncing) _lastSyncVisits = 0;
        return;
    }
    _syncing = true;
    if (Layers::MatrixVersion() != _matrixVersion) {
        _matrixVersion = Layers::MatrixVersion();
        for (auto& c : _colliders)
            if (c->own) UnplaceCollider(*c);
        for (auto& b : _bodies) UnplaceBody(*b);
        _fullSync = true;
    }
    if (Transform::HierarchyVersion() != _hierarchyVersion) {
        _hierarchyVersion = Transform::HierarchyVersion();
        _attachDirty = true;
    }
    CollectMoved();
    if (_attachDirty || _fullSync) SyncAll();
    else SyncPending();
    _syncing = false;
}

void PhysicsSystem::SyncAll() {
    const bool attach = _attachDirty;
    for (auto& c : _colliders) SyncCollider(*c);
    _attachDirty = false;
    for (auto& b : _bodies) SyncBody(*b);
    // Triggers on bodies are placed after their bodies, whose state their filter reads.
    for (auto& c : _colliders)
        if (!c->inWorld) SyncCollider(*c);
    for (auto& j : _joints) SyncJoint(*j, attach);
    for (auto& b : _bodies) b->transform->ClearChanged();
    for (auto& c : _colliders) c->transform->ClearChanged();
    ClearPending();
    _fullSync = false;
    _lastSyncVisits = _bodies.size() + _colliders.size();
}

void PhysicsSystem::SyncPending() {
    for (ColliderRecord* c : _pendingColliders) SyncCollider(*c);
    if (!_fullSync)
        for (BodyRecord* b : _pendingBodies) SyncBody(*b);
    // A visit that found structural work (a shape to rebuild, a body to place anew) needs the rest.
    if (_fullSync) return SyncAll();
    _lastSyncVisits = _pendingBodies.size() + _pendingColliders.size();
    for (BodyRecord* b : _pendingBodies) b->transform->ClearChanged();
    for (ColliderRecord* c : _pendingColliders) c->transform->ClearChanged();
    ClearPending();
}

void PhysicsSystem::NoticeSilentChanges() {
    for (ColliderRecord* c : _meshColliders) MarkPending(*c);
    if (GameObject::LayerVersion() == _layerVersion) return;
    _layerVersion = GameObject::LayerVersion();
    for (auto& c : _colliders)
        if (c->component->GetGameObject().Layer() != c->layer) MarkPending(*c);
    for (auto& b : _bodies)
        if (b->component->GetGameObject().Layer() != b->layer) MarkPending(*b);
}

void PhysicsSystem::ListMesh(ColliderRecord& c) {
    const bool mesh = c.built.kind == ColliderShape::Kind::Mesh;
    if (std::exchange(c.meshListed, mesh) == mesh) return;
    if (mesh) _meshColliders.push_back(&c);
    else std::erase(_meshColliders, &c);
}

void PhysicsSystem::ClearPending() {
    for (BodyRecord* b : _pendingBodies) b->pending = false;
    for (ColliderRecord* c : _pendingColliders) c->pending = false;
    _pendingBodies.clear();
    _pendingColliders.clear();
}

void PhysicsSystem::MarkPending(BodyRecord& b) {
    if (!std::exchange(b.pending, true)) _pendingBodies.push_back(&b);
}

void PhysicsSystem::MarkPending(ColliderRecord& c) {
    if (!std::exchange(c.pending, true)) _pendingColliders.push_back(&c);
}

namespace {
/// The record after this one among those following the same transform.
Owner*& NextFollower(const Owner& o) { return o.body ? o.body->nextFollower : o.collider->nextFollower; }
}  // namespace

void PhysicsSystem::CollectMoved() {
    Transform::TakeMoved(_moved);
    for (Transform* t : _moved) {
        // Written back by the world itself after a step (and cleared there): nothing to follow.
        if (!t->HasChanged()) continue;
        for (const Owner* o = static_cast<const Owner*>(t->FollowerNote()); o; o = NextFollower(*o)) {
            if (o->body) MarkPending(*o->body);
            // A transform shared with others may have moved in values this collider does not read.
            else if (t->ChangedValues() & o->collider->followedValues) MarkPending(*o->collider);
        }
    }
}

// A followed transform's note is the first of the records that follow it, each naming the next,
// in the order they came: the sync finds them from the transform it finds moved, without a lookup.
void PhysicsSystem::Follow(Transform& t, Owner& owner, bool& following, bool on) {
    if (std::exchange(following, on) == on) return;
    auto* first = static_cast<Owner*>(t.FollowerNote());
    if (on) {
        NextFollower(owner) = nullptr;
        if (!first) {
            t.SetFollowerNote(&owner);
        } else {
            Owner* last = first;
            while (NextFollower(*last)) last = NextFollower(*last);
            NextFollower(*last) = &owner;
        }
        Refollow(t);
        return;
    }
    if (first == &owner) {
        t.SetFollowerNote(NextFollower(owner));
    } else {
        for (Owner* o = first; o; o = NextFollower(*o))
            if (NextFollower(*o) == &owner) {
                NextFollower(*o) = NextFollower(owner);
                break;
            }
    }
    NextFollower(owner) = nullptr;
    Refollow(t);
}

void PhysicsSystem::Refollow(Transform& t) {
    std::uint8_t values = 0;
    for (const Owner* o = static_cast<const Owner*>(t.FollowerNote()); o; o = NextFollower(*o))
        values |= o->body ? std::uint8_t{Transform::kWholePose} : o->collider->followedValues;
    t.SetFollowed(values);
}

void PhysicsSystem::FollowValues(ColliderRecord& c, std::uint8_t values) {
    if (std::exchange(c.followedValues, values) == values) return;
    if (c.following) Refollow(*c.transform);
}

void PhysicsSystem::Follow(BodyRecord& b, bool on) { Follow(*b.transform, b.owner, b.following, on); }

void PhysicsSystem::Follow(ColliderRecord& c, bool on) { Follow(*c.transform, c.owner, c.following, on); }

}  // namespace Engine::PhysicsDetail
