#pragma once
// Internal: turns the world's contact manifolds into collision-enter and trigger enter/stay/exit
// events, buffered per step and delivered after it, so no callback runs while Bullet steps.
//
// A pair is two colliders (of a compound body, the child that touched). A solid pair is in contact
// while its manifolds hold a point within a small slop of touching; a trigger pair overlaps while
// some point has a separation of zero or less. Pairs live in a map ordered by
// the colliders' creation order, so events come out in the same order on every run.
//
// Removing a collider (disabled, destroyed, turned into or out of a trigger) ends its pairs at
// once: trigger pairs whose enter was delivered get their exit then and there, while both
// colliders are still alive. Queued events of ended pairs are dropped. A body's state change that
// ends an overlap (a body removed, layers no longer colliding) is seen at the next step instead.
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsRecords.h"

namespace Engine::PhysicsDetail {

class ContactTracker {
public:
    /// Reads the manifolds after a step and queues this step's events.
    void Collect(btDispatcher& dispatcher);
    /// Delivers the queued events in order.
    void Dispatch();
    /// Ends every pair of the collider (see above). With `ownSideHears` false only the other side
    /// hears the exit (the collider's object is going inactive or away).
    void Drop(const ColliderRecord& record, bool ownSideHears);
    void Clear();

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        const ColliderRecord* a = nullptr;
        const ColliderRecord* b = nullptr;
        Ref<Collider> refA, refB;
        bool trigger = false;
        bool entered = false;
        bool heard[2] = {false, false};  // side a, side b was told of the enter
        bool exiting = false;
        std::uint64_t seen = 0;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Key key;
        std::vector<ContactPoint> contacts;  // as seen from a
        Vector3 velocityA{0}, velocityB{0};
    };

    struct Point {
        Key key;
        std::uint32_t order = 0;  // as read from the manifolds: ties of a key keep it
        const ColliderRecord* a = nullptr;
        const ColliderRecord* b = nullptr;
        const btManifoldPoint* point = nullptr;  // described only for a pair that enters
        float separation = 0;
        bool swapped = false;  // Bullet's body 0 is side b
        ContactPoint Contact() const;
    };

    /// The receivers of both sides of one delivery, in storage kept from delivery to delivery (one
    /// pair of lists per nesting level: a callback may end pairs, whose exits are delivered within).
    class ReceiverLists {
    public:
        explicit ReceiverLists(ContactTracker& tracker);
        ~ReceiverLists();
        ReceiverLists(const ReceiverLists&) = delete;
        ReceiverLists& operator=(const ReceiverLists&) = delete;
        std::vector<Ref<Component>>& operator[](int side) { return *_sides[side]; }

    private:
        ContactTracker& _tracker;
        std::vector<Ref<Component>>* _sides[2];
    };

    /// Whether the pair still exists: looked up again only after some pair ended since the last
    /// look (`checkedAt`), as callbacks of a delivery rarely end pairs.
    bool StillPaired(const Key& key, std::uint64_t& checkedAt) const;
    void Erase(std::map<Key, Pair>::iterator it);
    void DeliverTrigger(Kind kind, const Key& key, const Pair& pair, const ColliderRecord* silent = nullptr);
    void DeliverCollision(const Event& event, const Pair& pair);

    std::map<Key, Pair> _pairs;
    std::vector<Event> _events;
    std::vector<Point> _points;  // this step's, kept for its storage
    std::uint64_t _step = 0;
    std::uint64_t _erasures = 0;                               // pairs ended so far
    std::deque<std::vector<Ref<Component>>> _receiverBuffers;  // a deque: growing keeps references
    std::size_t _deliveryDepth = 0;
};

}  // namespace Engine::PhysicsDetail
