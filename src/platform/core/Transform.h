#pragma once
// Position, rotation and scale of a scene object relative to its parent, with the ordered children.
// Every object has exactly one; it cannot be removed. Sibling order is draw order in the UI.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

// Aligned so that the fields a write touches share one cache line (see the members below).
class alignas(64) Transform final : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform();
    Transform(const Transform& other);  // a copy has no parent and no children
    ~Transform() override;

    Transform* Parent() const { return _parent; }
    /// Re-parents; keeps the world pose when `worldPositionStays`, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    /// Direct child by object name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Changes whenever a child joins, leaves or moves among its siblings, or a child's own active
    /// flag changes. No two transforms ever hold the same stamp, so one taken from another never
    /// matches.
    std::uint64_t ChildrenStamp() const { return _childrenStamp; }

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // The setters are written out here: called out of line, a rotation or position passed in two
    // registers is put back together through memory, which stalls the load (and they are short).
    // A transform's own world position, rotation and scale each depend on its own local value of
    // that kind and on its parent alone.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        MarkChanged(kPosition);
        KeepRootPose(kPosition);
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = Normalized(q);
        MarkChanged(kRotation);
        KeepRootPose(kRotation);
    }
    Vector3 LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Math::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        MarkChanged(kScale);
        KeepRootPose(kScale);
    }

    Vector3 Position() const { return (_cached & kPosition) ? _worldPosition : WorkOutPosition(); }
    void SetPosition(Vector3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }
    Quaternion Rotation() const { return (_cached & kRotation) ? _worldRotation : WorkOutRotation(); }
    void SetRotation(Quaternion q) { SetLocalRotation(_parent ? Inverse(_parent->Rotation()) * q : q); }
    Vector3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Math::Euler(degrees)); }
    Vector3 LossyScale() const { return (_cached & kScale) ? _lossyScale : WorkOutLossyScale(); }
    // Both locals depend on the parent alone, so one change mark covers them.
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        _localRotation = Normalized(_parent ? Inverse(_parent->Rotation()) * q : q);
        _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
        MarkChanged(kPosition | kRotation);
        KeepRootPose(kPosition | kRotation);
    }

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;

    Vector3 Forward() const { return Rotation() * Math::kForward; }
    Vector3 Right() const { return Rotation() * Math::kRight; }
    Vector3 Up() const { return Rotation() * Math::kUp; }

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(_localRotation * Math::Euler(eulerDegrees)); }
    void LookAt(Vector3 target, Vector3 up = Math::kUp);

    /// The parts of the world pose a change can touch, and a follower can ask to hear of.
    enum WorldValue : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kWholePose = 7 };

    /// Set when this transform or an ancestor moved; whoever follows transforms clears it.
    bool HasChanged() const { return _changed != 0; }
    /// The world values the changes since the flag was cleared may have touched.
    std::uint8_t ChangedValues() const { return _changed; }
    void ClearChanged() {
        _changed = 0;
        Unmark();
    }

    /// A follower of moves (the physics world) marks the transforms it follows, with the world
    /// values it reads (a ball need not hear of its own turns; 0 follows nothing). A followed
    /// transform whose change touches one of them (itself or through an ancestor) is queued once
    /// until the queue is taken, so the follower visits what moved instead of everything it
    /// follows. A change it does not hear of still sets the change flag.
    void SetFollowed(std::uint8_t values) {
        _followed = values;
        if (values && !_queued) Unmark();
    }
    /// The follower's own note on the transform (what follows it), kept beside the flags it reads.
    void* FollowerNote() const { return _followerNote; }
    void SetFollowerNote(void* note) { _followerNote = note; }
    /// Replaces `into` with the queue; the queue keeps the storage `into` had, so neither side
    /// allocates again once both have grown.
    static void TakeMoved(std::vector<Transform*>& into);
    /// Whether a followed transform moved since the queue was last taken.
    static bool AnyMoved() { return !_movedQueue.empty(); }
    /// Rises whenever a transform changes its parent.
    static std::uint64_t HierarchyVersion() { return _hierarchyVersion; }
    /// Rises whenever a transform leaves its parent or its scene's roots, re-parented or destroyed
    /// (a destroyed tree leaves first), so plain pointers into a tree stay good while it holds.
    static std::uint64_t DetachVersion() { return _detachVersion; }

private:
    friend class GameObject;
    friend class Lifecycle;
    /// Marks this transform and all below it changed. `stale` names the world values of this one
    /// that the change touched (its own local rotation, say, leaves its world position and scale
    /// as they were); those below lose all of theirs.
    void MarkChanged(std::uint8_t stale = kWholePose) {
        if (!_treeMarked) MarkTree(stale);  // else nothing below or here is left to mark
    }
    void MarkTree(std::uint8_t stale);  // MarkChanged's walk, when something is left to mark
    /// A root's world pose is its local one: the `values` just written are kept at once, so reading
    /// them back costs nothing.
    void KeepRootPose(std::uint8_t values) {
        if (_parent) return;
        if (values & kPosition) _worldPosition = _localPosition;
        if (values & kRotation) _worldRotation = _localRotation;
        if (values & kScale) _lossyScale = _localScale;
        _cached |= values;
        _treeMarked = false;  // a root: nothing above it to unmark
    }
    /// glm::normalize, bit for bit: a quaternion whose squared length is exactly 1 comes out of it
    /// as it went in, and most rotations written per frame are such, so their square root and
    /// division are left out.
    static Quaternion Normalized(Quaternion q) { return glm::dot(q, q) == 1.f ? q : glm::normalize(q); }
    /// glm::inverse, bit for bit: the conjugate divided by the squared length, which for most
    /// stored rotations is exactly 1 (see Normalized), so the divisions are left out.
    static Quaternion Inverse(Quaternion q) { return glm::dot(q, q) == 1.f ? glm::conjugate(q) : glm::inverse(q); }
    /// This transform and all above it may now hold something MarkChanged has to undo. A clear
    /// flag here means that none above holds `_childrenMarked` either, so there is nothing to do.
    void Unmark() const {
        if (!_treeMarked) return;
        _treeMarked = false;
        for (const Transform* p = _parent; p; p = p->_parent) {
            p->_childrenMarked = false;
            if (!p->_treeMarked) return;
            p->_treeMarked = false;
        }
    }
    /// A child joined: what is below may no longer be all marked.
    void ChildJoined() {
        _childrenMarked = false;
        Unmark();
    }
    void ChildrenChanged() { _childrenStamp = ++_lastStamp; }
    /// Appends `child`, which has no parent yet.
    void AdoptChild(Transform& child);
    void DetachFromParent();
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;
    Vector3 WorkOutLossyScale() const;

    // Laid out by use: a local write or read of a transform below others touches only the first
    // cache line after the base's (parent, locals, flags); the world values come next, then the
    // children, which only a transform with children has to look at.
    Transform* _parent = nullptr;
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localPosition{0};
    Vector3 _localScale{1};
    std::uint8_t _changed = kWholePose;
    mutable std::uint8_t _cached = 0;  // the world values below that are up to date
    std::uint8_t _followed = 0;
    bool _queued = false;
    // Set when this transform and every one below it are marked changed, hold no world values and
    // are queued where followed, so that marking it again has nothing to do. Whatever undoes one of
    // those for a transform clears the flag on it and on every transform above it; so a set flag
    // implies set flags below, and the walk up stops at the first clear one.
    mutable bool _treeMarked = false;
    // Set when every transform below this one holds `_treeMarked`, whatever this one holds: a root
    // keeps its world values, so it never holds `_treeMarked` itself, and is written several times a
    // frame; this spares each write a visit to children that are already marked.
    mutable bool _childrenMarked = false;
    bool _hasChildren = false;  // !_children.empty(), kept beside the flags
    void* _followerNote = nullptr;
    // The world pose, worked out when first asked for and kept until this transform or an
    // ancestor changes (the same arithmetic as working it out each time, so the same values).
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Vector3 _worldPosition{0};
    mutable Vector3 _lossyScale{1};
    std::vector<Transform*> _children;
    std::uint64_t _childrenStamp = ++_lastStamp;
    static inline std::uint64_t _lastStamp = 0;
    static inline std::vector<Transform*> _movedQueue;
    static inline std::uint64_t _hierarchyVersion = 0;
    static inline std::uint64_t _detachVersion = 0;
};

}  // namespace Engine
