#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {
namespace {
// Bullet keeps manifold points a little before surfaces meet; a solid pair counts as touching from
// this separation on, a trigger pair once the shapes overlap.
constexpr float kContactSlop = 0.005f;

// Creation order, not the slot: slots are reused in the order things were destroyed, which would
// make the order of events depend on what an earlier level left behind.
std::uint64_t IdOf(const ColliderRecord* r) { return r->component->CreationOrder(); }

/// The collider a manifold point belongs to: a compound body names its child by index.
const ColliderRecord* Resolve(const Owner& owner, int index) {
    if (owner.collider) return owner.collider;
    if (!owner.body || owner.body->solids.empty()) return nullptr;
    const auto& solids = owner.body->solids;
    if (solids.size() == 1 || index < 0 || static_cast<std::size_t>(index) >= solids.size()) return solids.front();
    return solids[static_cast<std::size_t>(index)];
}

Vector3 VelocityOf(const ColliderRecord& r) { return r.attached ? r.attached->preStepVelocity : Vector3(0); }

/// The enabled components of the collider's object and of its rigid body's object.
void Receivers(const ColliderRecord& r, std::vector<Ref<Component>>& out) {
    auto add = [&](const GameObject& g) {
        for (auto& c : g.Components())
            if (c->IsActiveAndEnabled()) out.emplace_back(c.get());
    };
    const GameObject& own = r.component->GetGameObject();
    add(own);
    if (r.attached) {
        const GameObject& bodyObject = r.attached->component->GetGameObject();
        if (&bodyObject != &own) add(bodyObject);
    }
}

Collision Describe(const ColliderRecord& other, Collider& otherCollider, Vector3 relativeVelocity,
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

ContactPoint ContactTracker::Point::Contact() const {
    // Bullet's normal lies on body 1 and points toward body 0.
    const Vector3 normal = FromBullet(point->m_normalWorldOnB);
    return ContactPoint{(FromBullet(point->getPositionWorldOnA()) + FromBullet(point->getPositionWorldOnB())) * 0.5f,
                        swapped ? -normal : normal, separation, a->component, b->component};
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    ++_step;
    // Every touching point of the step, then sorted by pair: the storage is kept from step to step.
    _points.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const auto* owner0 = static_cast<const Owner*>(manifold->getBody0()->getUserPointer());
        const auto* owner1 = static_cast<const Owner*>(manifold->getBody1()->getUserPointer());
        if (!owner0 || !owner1) continue;
        for (int i = 0; i < points; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            const ColliderRecord* c0 = Resolve(*owner0, p.m_index0);
            const ColliderRecord* c1 = Resolve(*owner1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swapped = IdOf(c1) < IdOf(c0);
            const ColliderRecord* a = swapped ? c1 : c0;
            const ColliderRecord* b = swapped ? c0 : c1;
            _points.push_back(Point{Key{IdOf(a), IdOf(b)}, static_cast<std::uint32_t>(_points.size()), a, b, &p,
                                    p.getDistance(), swapped});
        }
    }
    // The reading order breaks ties, so this sorts as a stable sort would, without the buffer a
    // stable sort allocates on every call.
    std::sort(_points.begin(), _points.end(),
              [](const Point& x, const Point& y) { return std::tie(x.key, x.order) < std::tie(y.key, y.order); });
    // Points and pairs are both in key order: one walk over the pairs finds each point's pair.
    auto walk = _pairs.begin();
    for (std::size_t first = 0; first < _points.size();) {
        std::size_t last = first;
        const Point& f = _points[first];
        const bool trigger = f.a->trigger || f.b->trigger;
        bool overlapping = false;
        for (; last < _points.size() && _points[last].key == f.key; ++last)
            if (_points[last].separation <= (trigger ? 0.f : kContactSlop)) overlapping = true;
        const std::size_t begin = first;
        first = last;
        if (!overlapping) continue;
        while (walk != _pairs.end() && walk->first < f.key) ++walk;
        bool inserted = walk == _pairs.end() || walk->first != f.key;
        if (inserted) walk = _pairs.emplace_hint(walk, f.key, Pair{});
        Pair& pair = walk->second;
        if (!inserted && (pair.trigger != trigger || pair.exiting)) {
            pair = Pair{};
            ++_erasures;  // the pair that was ends
            inserted = true;
        }
        if (inserted) {
            pair.a = f.a;
            pair.b = f.b;
            pair.refA = f.a->component;
            pair.refB = f.b->component;
            pair.trigger = trigger;
            Event enter{Kind::Enter, f.key, {}, VelocityOf(*f.a), VelocityOf(*f.b)};
            enter.contacts.reserve(last - begin);
            for (std::size_t i = begin; i < last; ++i) enter.contacts.push_back(_points[i].Contact());
            _events.push_back(std::move(enter));
        } else if (pair.trigger && pair.entered) {
            _events.push_back(Event{Kind::Stay, f.key, {}, {}, {}});
        }
        pair.seen = _step;
    }
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        Pair& pair = it->second;
        if (pair.seen == _step || pair.exiting) {
            ++it;
        } else if (pair.trigger && pair.entered) {
            pair.exiting = true;
            _events.push_back(Event{Kind::Exit, it->first, {}, {}, {}});
            ++it;
        } else {
            it = _pairs.erase(it);
            ++_erasures;
        }
    }
}

void ContactTracker::Dispatch() {
    std::vector<Event> events = std::move(_events);
    _events.clear();
    for (const Event& e : events) {
        auto it = _pairs.find(e.key);
        if (it == _pairs.end()) continue;
        const Pair pair = it->second;  // callbacks may end the pair
        switch (e.kind) {
            case Kind::Enter:
                it->second.entered = true;
                if (pair.trigger) DeliverTrigger(Kind::Enter, e.key, pair);
                else DeliverCollision(e, pair);
                break;
            case Kind::Stay: DeliverTrigger(Kind::Stay, e.key, pair); break;
            case Kind::Exit:
                Erase(it);
                DeliverTrigger(Kind::Exit, e.key, pair);
                break;
        }
    }
}

ContactTracker::ReceiverLists::ReceiverLists(ContactTracker& tracker) : _tracker(tracker) {
    const std::size_t first = 2 * tracker._deliveryDepth++;
    while (tracker._receiverBuffers.size() < first + 2) tracker._receiverBuffers.emplace_back();
    for (std::size_t side = 0; side < 2; ++side) {
        _sides[side] = &tracker._receiverBuffers[first + side];
        _sides[side]->clear();
    }
}

ContactTracker::ReceiverLists::~ReceiverLists() { --_tracker._deliveryDepth; }

bool ContactTracker::StillPaired(const Key& key, std::uint64_t& checkedAt) const {
    if (checkedAt == _erasures) return true;
    if (!_pairs.contains(key)) return false;
    checkedAt = _erasures;
    return true;
}

void ContactTracker::Erase(std::map<Key, Pair>::iterator it) {
    _pairs.erase(it);
    ++_erasures;
}

void ContactTracker::DeliverTrigger(Kind kind, const Key& key, const Pair& pair, const ColliderRecord* silent) {
    // A side hears stay and exit only after it heard the enter: a callback of one side may end
    // the pair before the other side was told.
    const ColliderRecord* records[2] = {pair.a, pair.b};
    ReceiverLists sides(*this);
    for (int side = 0; side < 2; ++side)
        if (records[side] != silent && (kind == Kind::Enter || pair.heard[side]))
            Receivers(*records[side], sides[side]);
    std::uint64_t checkedAt = _erasures - 1;  // nothing known yet
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& otherRef = side == 0 ? pair.refB : pair.refA;
        if (kind == Kind::Enter) {
            auto it = _pairs.find(key);
            if (it == _pairs.end()) return;
            it->second.heard[side] = true;
            checkedAt = _erasures;
        }
        for (const Ref<Component>& receiver : sides[side]) {
            Collider* other = otherRef.Get();
            if (!other || (kind != Kind::Exit && !StillPaired(key, checkedAt))) return;
            Component* c = receiver.Get();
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

void ContactTracker::DeliverCollision(const Event& e, const Pair& pair) {
    std::vector<ContactPoint> mirrored = e.contacts;
    for (ContactPoint& p : mirrored) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    ReceiverLists sides(*this);
    Receivers(*pair.a, sides[0]);
    Receivers(*pair.b, sides[1]);
    // Built up front: the records may go while callbacks run.
    Collider* a = pair.refA.Get();
    Collider* b = pair.refB.Get();
    if (!a || !b) return;
    const Collision seen[2] = {Describe(*pair.b, *b, e.velocityB - e.velocityA, e.contacts),
                               Describe(*pair.a, *a, e.velocityA - e.velocityB, std::move(mirrored))};
    std::uint64_t checkedAt = _erasures - 1;
    for (int side = 0; side < 2; ++side)
        for (const Ref<Component>& receiver : sides[side]) {
            if (!pair.refA.Get() || !pair.refB.Get() || !StillPaired(e.key, checkedAt)) return;
            Component* c = receiver.Get();
            if (c && c->IsActiveAndEnabled()) Guarded([&] { c->OnCollisionEnter(seen[side]); });
        }
}

void ContactTracker::Drop(const ColliderRecord& record, bool ownSideHears) {
    std::vector<Key> keys;
    for (const auto& [key, pair] : _pairs)
        if (pair.a == &record || pair.b == &record) keys.push_back(key);
    for (const Key& key : keys) {
        auto it = _pairs.find(key);
        if (it == _pairs.end()) continue;
        const Pair pair = it->second;
        Erase(it);
        if (pair.trigger && pair.entered) DeliverTrigger(Kind::Exit, key, pair, ownSideHears ? nullptr : &record);
    }
}

void ContactTracker::Clear() {
    _pairs.clear();
    ++_erasures;
    _events.clear();
}

}  // namespace Engine::PhysicsDetail
