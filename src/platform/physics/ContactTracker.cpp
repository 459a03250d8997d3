#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Guarded.h"
#include "platform/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {
namespace {
// Bullet keeps manifold points a little before surfaces meet; a solid pair counts as touching from
// this separation on, a trigger pair once the shapes overlap.
constexpr float kContactSlop = 0.005f;

// Creation order, not the slot: slots are reused in the order things were destroyed, which would
// make the order of events depend on what an earlier level left behind.
std::uint64_t IdOf(const ColliderRecord* r) { return r->id; }

/// The collider a manifold point belongs to: a compound body names its child by index.
const ColliderRecord* Resolve(const Owner& owner, int index) {
    if (owner.collider) return owner.collider;
    if (!owner.body) return nullptr;
    const BodyRecord& b = *owner.body;
    if (!b.severalSolids || index < 0 || static_cast<std::size_t>(index) >= b.solids.size()) return b.firstSolid;
    return b.solids[static_cast<std::size_t>(index)];
}

Vector3 VelocityOf(const ColliderRecord& r) { return r.attached ? r.attached->preStepVelocity : Vector3(0); }

/// The enabled components of the collider's object and of its rigid body's object that have the
/// hook: most components on a collider's object hear no contact at all.
void Receivers(const ColliderRecord& r, unsigned hook, std::vector<Ref<Component>>& out) {
    auto add = [&](const GameObject& g) {
        for (auto& c : g.Components())
            if (c->IsActiveAndEnabled() && (c->Hooks() & hook)) out.emplace_back(c.get());
    };
    const GameObject& own = r.component->GetGameObject();
    add(own);
    if (r.attached) {
        const GameObject& bodyObject = r.attached->component->GetGameObject();
        if (&bodyObject != &own) add(bodyObject);
    }
}

bool Compound(const Owner& owner) { return !owner.collider && owner.body && owner.body->severalSolids; }

/// How far apart a point may be for the pair to count as touching.
float Reach(const ColliderRecord& a, const ColliderRecord& b) { return a.trigger || b.trigger ? 0.f : kContactSlop; }

Collision CollisionWith(const ColliderRecord& other, Collider& otherCollider, Vector3 relativeVelocity,
                        std::vector<ContactPoint> contacts) {
    Collision c;
    c.collider = &otherCollider;
    c.rigidbody = other.attached ? other.attached->component : nullptr;
    c.gameObject = &otherCollider.GetGameObject();
    c.transform = &otherCollider.GetTransform();
    c.relativeVelocity = relativeVelocity;
    c.contacts = std::move(contacts);
    return c;
}
}  // namespace

void ContactTracker::Batch::Clear() {
    events.clear();
    touches.clear();
}

inline void ContactTracker::PushSegment(const ColliderRecord* c0, const ColliderRecord* c1,
                                        const btPersistentManifold& manifold, int point, bool overlapping) {
    const std::uint64_t id0 = IdOf(c0), id1 = IdOf(c1);
    const bool trigger = c0->trigger || c1->trigger;
    if (id1 < id0) _segments.push_back(Segment{Key{id1, id0}, c1, c0, &manifold, point, true, overlapping, trigger});
    else _segments.push_back(Segment{Key{id0, id1}, c0, c1, &manifold, point, false, overlapping, trigger});
}

inline void ContactTracker::AddSegments(const btPersistentManifold& manifold, const Owner& owner0,
                                        const Owner& owner1) {
    const int points = manifold.getNumContacts();
    if (!Compound(owner0) && !Compound(owner1)) {
        // Every point names the same two colliders.
        const ColliderRecord* c0 = Resolve(owner0, 0);
        const ColliderRecord* c1 = Resolve(owner1, 0);
        if (!c0 || !c1 || c0 == c1) return;
        const float reach = Reach(*c0, *c1);
        bool overlapping = false;
        for (int i = 0; i < points && !overlapping; ++i)
            overlapping = manifold.getContactPoint(i).getDistance() <= reach;
        PushSegment(c0, c1, manifold, -1, overlapping);
        return;
    }
    for (int i = 0; i < points; ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        const ColliderRecord* c0 = Resolve(owner0, p.m_index0);
        const ColliderRecord* c1 = Resolve(owner1, p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        PushSegment(c0, c1, manifold, i, p.getDistance() <= Reach(*c0, *c1));
    }
}

void ContactTracker::AddContacts(const Segment& s, std::vector<ContactPoint>& out) {
    const int end = s.point < 0 ? s.manifold->getNumContacts() : s.point + 1;
    for (int i = s.point < 0 ? 0 : s.point; i < end; ++i) {
        // Bullet's normal lies on body 1 and points toward body 0.
        const btManifoldPoint& p = s.manifold->getContactPoint(i);
        const Vector3 normal = FromBullet(p.m_normalWorldOnB);
        out.push_back(ContactPoint{(FromBullet(p.getPositionWorldOnA()) + FromBullet(p.getPositionWorldOnB())) * 0.5f,
                                   s.swapped ? -normal : normal, p.getDistance(), s.a->component, s.b->component});
    }
}

std::vector<ContactPoint>* ContactTracker::Begin(std::uint32_t at, const Segment& first) {
    Pair& pair = _pairs[at];
    pair.a = first.a;
    pair.b = first.b;
    pair.refA = first.a->component;
    pair.refB = first.b->component;
    pair.trigger = first.a->trigger || first.b->trigger;
    if (pair.trigger) {
        _batch.events.push_back(Event{_keys[at], at, Kind::Enter});
        return nullptr;
    }
    _batch.events.push_back(Event{_keys[at], at, Kind::Enter, static_cast<std::uint32_t>(_batch.touches.size())});
    Touch& touch = _batch.touches.emplace_back();
    touch.velocityA = VelocityOf(*first.a);
    touch.velocityB = VelocityOf(*first.b);
    return &touch.contacts;
}

std::uint32_t ContactTracker::Find(const Key& key) const {
    const auto it = std::lower_bound(_keys.begin(), _keys.end(), key);
    return it != _keys.end() && *it == key ? static_cast<std::uint32_t>(it - _keys.begin()) : kNone;
}

std::uint32_t ContactTracker::Insert(std::uint32_t at, const Key& key) {
    _keys.insert(_keys.begin() + at, key);
    _pairs.insert(_pairs.begin() + at, Pair{});
    ++_moves;
    for (Hint& hint : _hints)
        if (hint.pair != kNone && hint.pair >= at) ++hint.pair;
    return at;
}

void ContactTracker::Erase(std::uint32_t at) {
    _keys.erase(_keys.begin() + at);
    _pairs.erase(_pairs.begin() + at);
    ++_erasures;
    ++_moves;
    for (Hint& hint : _hints)
        if (hint.pair != kNone && hint.pair >= at) hint.pair = hint.pair == at ? kNone : hint.pair - 1;
}

inline std::uint32_t ContactTracker::PairOf(const Segment& s, const Hint& hint, bool hinted) const {
    return hinted && hint.key == s.key ? hint.pair : Find(s.key);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    ++_step;
    // The points of the step by pair of colliders, in reading order.
    _segments.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const auto* owner0 = static_cast<const Owner*>(manifold->getBody0()->getUserPointer());
        const auto* owner1 = static_cast<const Owner*>(manifold->getBody1()->getUserPointer());
        if (owner0 && owner1) AddSegments(*manifold, *owner0, *owner1);
    }
    // What they show of the pairs there are; the segments of new keys are put in key order, the
    // reading order breaking ties.
    const std::size_t queued = _batch.events.size();
    const std::size_t hinted = _hints.size();
    _hints.resize(_segments.size());
    _fresh.clear();
    for (std::uint32_t i = 0; i < _segments.size(); ++i) {
        const Segment& s = _segments[i];
        const std::uint32_t at = PairOf(s, _hints[i], i < hinted);
        _hints[i] = Hint{s.key, at};
        if (at == kNone) {
            _fresh.push_back(i);
            continue;
        }
        Pair& pair = _pairs[at];
        if (pair.touched != _step) {
            pair.touched = _step;
            pair.overlapping = false;
            pair.segment = i;
        }
        pair.overlapping = pair.overlapping || s.overlapping;
    }
    std::sort(_fresh.begin(), _fresh.end(), [&](std::uint32_t x, std::uint32_t y) {
        const Key& kx = _segments[x].key;
        const Key& ky = _segments[y].key;
        return kx != ky ? kx < ky : x < y;
    });
    // One walk in key order: enters and stays as it goes, exits after them all. A pair added or
    // ended here moves only those after it, which the walk has yet to see.
    _exits.clear();
    std::size_t fresh = 0;
    for (std::uint32_t i = 0;;) {
        // The new keys before this pair: those some point of which overlaps begin.
        while (fresh < _fresh.size() && (i == _keys.size() || _segments[_fresh[fresh]].key < _keys[i])) {
            const Key key = _segments[_fresh[fresh]].key;
            std::size_t last = fresh;
            bool overlapping = false;
            for (; last < _fresh.size() && _segments[_fresh[last]].key == key; ++last)
                overlapping = overlapping || _segments[_fresh[last]].overlapping;
            const std::uint32_t added = overlapping ? Insert(i++, key) : kNone;
            for (std::size_t k = fresh; k < last; ++k) _hints[_fresh[k]].pair = added;
            if (overlapping)
                if (auto* contacts = Begin(added, _segments[_fresh[fresh]]))
                    for (std::size_t k = fresh; k < last; ++k) AddContacts(_segments[_fresh[k]], *contacts);
            fresh = last;
        }
        if (i == _keys.size()) break;
        Pair& pair = _pairs[i];
        if (pair.touched == _step && pair.overlapping) {
            const std::uint32_t first = pair.segment;
            const Segment& f = _segments[first];
            if (pair.trigger != f.trigger || pair.exiting) {
                pair = Pair{};
                ++_erasures;  // the pair that was ends
                if (auto* contacts = Begin(i, f))
                    for (std::size_t k = first; k < _segments.size(); ++k)
                        if (_segments[k].key == _keys[i]) AddContacts(_segments[k], *contacts);
            } else if (pair.trigger && pair.entered) {
                _batch.events.push_back(Event{_keys[i], i, Kind::Stay});
            }
            ++i;
        } else if (pair.exiting) {
            ++i;
        } else if (pair.trigger && pair.entered) {
            pair.exiting = true;
            _exits.push_back(i);
            ++i;
        } else {
            Erase(i);
        }
    }
    for (std::uint32_t exit : _exits) _batch.events.push_back(Event{_keys[exit], exit, Kind::Exit});
    // An event's pair may have moved between two steps that fill one batch.
    _batch.pairsAt = queued == 0 ? _moves : kStale;
}

void ContactTracker::Dispatch() {
    // Taken out first: what callbacks cause goes to the next batch.
    Batch batch = std::move(_batch);
    _batch = std::move(_spare);
    _batch.Clear();
    for (const Event& e : batch.events) {
        const std::uint32_t at = _moves == batch.pairsAt ? e.pair : Find(e.key);
        if (at == kNone) continue;
        if (e.kind == Kind::Stay && !HoldStayReceivers(_pairs[at])) continue;
        const Pair pair = _pairs[at];  // callbacks may end the pair
        switch (e.kind) {
            case Kind::Enter:
                _pairs[at].entered = true;
                if (pair.trigger) DeliverTrigger(Kind::Enter, e.key, pair);
                else DeliverCollision(e.key, batch.touches[e.touch], pair);
                break;
            case Kind::Stay: DeliverTrigger(Kind::Stay, e.key, pair); break;
            case Kind::Exit:
                Erase(at);
                DeliverTrigger(Kind::Exit, e.key, pair);
                break;
        }
    }
    batch.Clear();
    _spare = std::move(batch);
}

bool ContactTracker::StillPaired(const Key& key, std::uint64_t& checkedAt) const {
    if (checkedAt == _erasures) return true;
    if (Find(key) == kNone) return false;
    checkedAt = _erasures;
    return true;
}

void ContactTracker::DeliverTrigger(Kind kind, const Key& key, const Pair& pair, const ColliderRecord* silent) {
    // A side hears stay and exit only after it heard the enter: a callback of one side may end
    // the pair before the other side was told.
    const ColliderRecord* records[2] = {pair.a, pair.b};
    const unsigned hook = kind == Kind::Enter  ? Component::kTriggerEnterHook
                          : kind == Kind::Stay ? Component::kTriggerStayHook
                                               : Component::kTriggerExitHook;
    if (kind == Kind::Stay && pair.stayAt != kStale) {
        // Straight from the held receivers, side a's first: HoldStayReceivers just found them current.
        const std::size_t split = pair.stayCount[0];
        const std::size_t held[3] = {pair.heard[0] ? 0 : split, split,
                                     pair.heard[1] ? split + pair.stayCount[1] : split};
        if (held[2] > held[0]) CallTrigger(kind, key, pair, held, true);
        return;
    }
    std::size_t bounds[3] = {_receivers.size(), 0, 0};
    for (int side = 0; side < 2; ++side) {
        if (records[side] != silent && (kind == Kind::Enter || pair.heard[side]))
            Receivers(*records[side], hook, _receivers);
        bounds[side + 1] = _receivers.size();
    }
    CallTrigger(kind, key, pair, bounds, false);
    _receivers.resize(bounds[0]);
}

inline bool ContactTracker::HoldStayReceivers(Pair& pair) {
    const std::uint64_t now = Lifecycle::LiveChanges();
    if (pair.stayAt != now || pair.stayBodies[0] != pair.a->attached || pair.stayBodies[1] != pair.b->attached) {
        const std::size_t base = _receivers.size();
        Receivers(*pair.a, Component::kTriggerStayHook, _receivers);
        const std::size_t split = _receivers.size();
        Receivers(*pair.b, Component::kTriggerStayHook, _receivers);
        // Rare crowds of receivers are found again at every stay.
        if (_receivers.size() - base > kHeldStayReceivers) {
            pair.stayAt = kStale;
            _receivers.resize(base);
            return true;
        }
        pair.stayAt = now;
        pair.stayBodies[0] = pair.a->attached;
        pair.stayBodies[1] = pair.b->attached;
        std::copy(_receivers.begin() + static_cast<std::ptrdiff_t>(base), _receivers.end(), pair.stay);
        pair.stayCount[0] = static_cast<std::uint8_t>(split - base);
        pair.stayCount[1] = static_cast<std::uint8_t>(_receivers.size() - split);
        _receivers.resize(base);
    }
    return (pair.heard[0] && pair.stayCount[0] > 0) || (pair.heard[1] && pair.stayCount[1] > 0);
}

void ContactTracker::CallTrigger(Kind kind, const Key& key, const Pair& pair, const std::size_t (&bounds)[3],
                                 bool held) {
    // An enter or stay comes straight from finding its pair. While the pair lasts so do both
    // colliders, as a collider that goes ends its pairs first: only an exit, whose pair has ended,
    // looks the other side up again before every receiver.
    std::uint64_t checkedAt = _erasures;
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& otherRef = side == 0 ? pair.refB : pair.refA;
        if (kind == Kind::Enter) {
            const std::uint32_t at = Find(key);
            if (at == kNone) return;
            _pairs[at].heard[side] = true;
            checkedAt = _erasures;
        }
        // By index: the deliveries that callbacks start grow the list past this one's end. The other
        // side is looked up at the first receiver, a side without any costs nothing.
        Collider* other = nullptr;
        for (std::size_t i = bounds[side]; i < bounds[side + 1]; ++i) {
            if (kind == Kind::Exit || i == bounds[side]) other = otherRef.Get();
            if (kind != Kind::Exit && !StillPaired(key, checkedAt)) return;
            if (!other) return;
            Component* c = (held ? pair.stay[i] : _receivers[i]).Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            Guarded([&] {
                switch (kind) {
                    case Kind::Enter: c->OnTriggerEnter(*other); break;
                    case Kind::Stay: c->OnTriggerStay(*other); break;
                    case Kind::Exit: c->OnTriggerExit(*other); break;
                }
            });
        }
    }
}

void ContactTracker::DeliverCollision(const Key& key, Touch& touch, const Pair& pair) {
    std::vector<ContactPoint> mirrored = touch.contacts;
    for (ContactPoint& p : mirrored) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    std::size_t bounds[3] = {_receivers.size(), 0, 0};
    Receivers(*pair.a, Component::kCollisionEnterHook, _receivers);
    bounds[1] = _receivers.size();
    Receivers(*pair.b, Component::kCollisionEnterHook, _receivers);
    bounds[2] = _receivers.size();
    // Built up front: the records may go while callbacks run.
    Collider* a = pair.refA.Get();
    Collider* b = pair.refB.Get();
    if (a && b) {
        const Collision seen[2] = {
            CollisionWith(*pair.b, *b, touch.velocityB - touch.velocityA, std::move(touch.contacts)),
            CollisionWith(*pair.a, *a, touch.velocityA - touch.velocityB, std::move(mirrored))};
        CallCollision(key, pair, seen, bounds);
    }
    _receivers.resize(bounds[0]);
}

void ContactTracker::CallCollision(const Key& key, const Pair& pair, const Collision (&seen)[2],
                                   const std::size_t (&bounds)[3]) {
    std::uint64_t checkedAt = _erasures - 1;
    for (int side = 0; side < 2; ++side)
        for (std::size_t i = bounds[side]; i < bounds[side + 1]; ++i) {
            if (!pair.refA.Get() || !pair.refB.Get() || !StillPaired(key, checkedAt)) return;
            Component* c = _receivers[i].Get();
            if (c && c->IsActiveAndEnabled()) Guarded([&] { c->OnCollisionEnter(seen[side]); });
        }
}

void ContactTracker::Drop(const ColliderRecord& record, bool ownSideHears) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < _pairs.size(); ++i)
        if (_pairs[i].a == &record || _pairs[i].b == &record) keys.push_back(_keys[i]);
    for (const Key& key : keys) {
        const std::uint32_t at = Find(key);
        if (at == kNone) continue;
        const Pair pair = _pairs[at];
        Erase(at);
        if (pair.trigger && pair.entered) DeliverTrigger(Kind::Exit, key, pair, ownSideHears ? nullptr : &record);
    }
}

void ContactTracker::Clear() {
    _keys.clear();
    _pairs.clear();
    _hints.clear();
    ++_erasures;
    ++_moves;
    _batch.Clear();
}

}  // namespace Engine::PhysicsDetail
