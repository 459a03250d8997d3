/*
 * Keeps each transform's place in the hierarchy and works out its world pose lazily from the local
 * values and the parent chain. A change drops cached world values here and below through MarkTree,
 * which also queues followed transforms; the next read fills the cache again. MarkTree sets the
 * mark flags to spare repeated walks, so whatever fills a cache, takes the queue or adds a child
 * must clear them up the chain, or a later change would be missed.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace Engine {
Transform::Transform() = default;

Transform::~Transform() {
    // The queue holds plain pointers, so a dying transform has to leave it. A list already handed
    // out by TakeMoved is not updated.
    if (_queued) std::erase(_movedQueue, this);
}

void Transform::TakeMoved(std::vector<Transform*>& into) {
    into.clear();
    into.swap(_movedQueue);
    for (Transform* t : into) {
        t->_queued = false;
        // No longer queued, the transform must be reachable by the next MarkTree, or its next move
        // would not be queued.
        t->Unmark();
    }
}

Transform::Transform(const Transform& other)
    : Component(other),
      _localRotation(other._localRotation),
      _localPosition(other._localPosition),
      _localScale(other._localScale) {}

// `stale` applies to this transform alone: after a turn, a cache of 7 becomes 5 (position and
// scale stay), and a follower that asked only for position is not queued. The children are marked
// with the whole pose, because a parent's turn also moves them.
void Transform::MarkTree(std::uint8_t stale) {
    _changed |= stale;
    _cached &= static_cast<std::uint8_t>(~stale);
    if ((_followed & stale) && !_queued) {
        _queued = true;
        _movedQueue.push_back(this);
    }
    if (_hasChildren && !_childrenMarked) {
        bool allMarked = true;
        for (Transform* c : _children) {
            c->MarkChanged();
            allMarked = allMarked && c->_treeMarked;
        }
        _childrenMarked = allMarked;
    }
    // A follower that has not heard of this change must still hear of the next.
    _treeMarked = (!_hasChildren || _childrenMarked) && _cached == 0 && (_queued || !_followed);
}

void Transform::AdoptChild(Transform& child) {
    child._parent = this;
    _children.push_back(&child);
    _hasChildren = true;
    ChildrenChanged();
    ChildJoined();
}

// The parent's mark flags can stay: taking a child away cannot make the remaining ones unmarked.
void Transform::DetachFromParent() {
    ++_detachVersion;
    if (_parent) {
        std::erase(_parent->_children, this);
        _parent->_hasChildren = !_parent->_children.empty();
        _parent->ChildrenChanged();
        _parent = nullptr;
    } else if (auto* scene = GetGameObject().GetScene()) {
        scene->RemoveRoot(GetGameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so making a transform its own parent is refused
    // too, before anything has changed.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) throw ArgumentError("a transform cannot become a child of its own descendant");
    // The world pose and active state depend on the old parent, so they are read before detaching.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    bool wasActive = GetGameObject().ActiveInHierarchy();
    DetachFromParent();
    ++_hierarchyVersion;
    _cached = 0;
    if (parent) {
        parent->AdoptChild(*this);
        Scene::MoveTree(GetGameObject(), parent->GetGameObject().GetScene());
    } else {
        GetGameObject().GetScene()->AddRoot(GetGameObject());
    }
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
        // A world scale of 6 under a parent scale of -2 gives 6 / 2 * -1 = -3. On an axis where
        // the parent scale is 0 the floor avoids dividing by zero and the sign makes the result 0.
        _localScale = scale / glm::max(glm::abs(parentScale), Vector3(1e-9f)) * glm::sign(parentScale);
        SetRotation(rot);
        SetPosition(pos);
    }
    // Needed even after the setters above: the scale was written directly, and with the local pose
    // kept no setter has run at all.
    MarkChanged();
    GetGameObject().ActivationChanged(wasActive);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->GetGameObject().Name() == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : GetGameObject().GetScene()->RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts places after this transform is taken out: in A, B, C, moving A to 1 gives B, A,
// C. Out-of-range values are clamped to the ends, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : GetGameObject().GetScene()->RootTransforms();
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (_parent) _parent->ChildrenChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Matrix4 Transform::LocalMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Matrix4 Transform::LocalToWorld() const { return _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix(); }
Matrix4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

// TransformPoint reads only local values, so no ancestor's cache is filled here, unlike the
// rotation and scale below, which recurse through the parent's cached getters.
Vector3 Transform::WorkOutPosition() const {
    _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
    _cached |= kPosition;
    // Now that a value is cached, a mark left set would make the next change skip this transform
    // and leave the value stale.
    Unmark();
    return _worldPosition;
}

Quaternion Transform::WorkOutRotation() const {
    _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
    _cached |= kRotation;
    Unmark();
    return _worldRotation;
}

Vector3 Transform::WorkOutLossyScale() const {
    // Multiplied axis by axis without regard to rotation, so for a turned child under an uneven
    // parent scale this differs from the scale in the matrices.
    _lossyScale = _parent ? _parent->LossyScale() * _localScale : _localScale;
    _cached |= kScale;
    Unmark();
    return _lossyScale;
}

// Scale, rotate, translate up the chain: the same as the matrices' product, without building them.
// Both walk the chain in loops: a point handed back from a call comes in two registers, and putting
// it back together through memory stalls every level.
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->_parent) p = t->_localPosition + t->_localRotation * (t->_localScale * p);
    return p;
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // From the root down: the levels nearest this one are gathered first; a chain deeper than
    // that maps into the lowest of them the same way.
    constexpr int kGathered = 16;
    const Transform* chain[kGathered];
    int count = 0;
    const Transform* above = this;
    for (; above && count < kGathered; above = above->_parent) chain[count++] = above;
    // In a chain of 20, the nearest 16 are gathered and this call takes the point from world space
    // into the 17th; the loop then goes down from the 16th to this one.
    if (above) p = above->InverseTransformPoint(p);
    while (count > 0) {
        const Transform& t = *chain[--count];
        // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
        p = (Inverse(t._localRotation) * (p - t._localPosition)) / t._localScale;
    }
    return p;
}
// Directions are only turned; position and scale play no part, so the length is kept.
Vector3 Transform::TransformDirection(Vector3 d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Inverse(Rotation()) * d; }

// The direction is taken in world space, and SetRotation converts the result to the parent's
// space.
void Transform::LookAt(Vector3 target, Vector3 up) { SetRotation(Math::LookRotation(target - Position(), up)); }

}  // namespace Engine
