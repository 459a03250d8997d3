#pragma once
// Internal: turns the world's contact manifolds into collision-enter and trigger enter/stay/exit
// events, buffered per step and delivered after it, so no callback runs while Bullet steps.
//
// A pair is two colliders (of a compound body, the child that touched). A solid pair is in contact
// while its manifolds hold a point within a small slop of touching; a trigger pair overlaps while
// some point has a separation of zero or less. Pairs are kept sorted by the colliders' creation
// order, so events come out in the same order on every run.
//
// Removing a collider (disabled, destroyed, turned into or out of a trigger) ends its pairs at
// once: trigger pairs whose enter was delivered get their exit then and there, while both
// colliders are still alive. Queued events of ended pairs are dropped. A body's state change that
// ends an overlap (a body removed, layers no longer colliding) is seen at the next step instead.
#include <cstdint>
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
    static constexpr std::uint64_t kStale = ~std::uint64_t{0};
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    static constexpr std::size_t kHeldStayReceivers = 2;
    /// Its key is at the same index of `_keys`. What every step reads of it comes first, on one
    /// cache line: the walk over the pairs, and a trigger pair's stay.
    struct alignas(64) Pair {
        const ColliderRecord* a = nullptr;
        const ColliderRecord* b = nullptr;
        // A trigger pair's stay receivers, side a's first, as found while the live components
        // numbered `stayAt` changes and the sides had these bodies (see HoldStayReceivers).
        std::uint64_t stayAt = kStale;
        const BodyRecord* stayBodies[2] = {nullptr, nullptr};
        // What the manifolds of the step showed of the pair.
        std::uint64_t touched = 0;  // the step they did
        std::uint32_t segment = 0;  // its first segment
        bool overlapping = false;
        bool trigger = false;
        bool entered = false;
        bool exiting = false;
        bool heard[2] = {false, false};  // side a, side b was told of the enter
        std::uint8_t stayCount[2] = {0, 0};
        // Read when its events are delivered.
        Ref<Collider> refA, refB;
        Ref<Component> stay[kHeldStayReceivers];
    };
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    /// The first contact of a solid pair, as seen from a.
    struct Touch {
        std::vector<ContactPoint> contacts;
        Vector3 velocityA{0}, velocityB{0};
    };
    struct Event {
        Key key;
        std::uint32_t pair;  // its index, good while `Batch::pairsAt` holds
        Kind kind;
        std::uint32_t touch = 0;  // a solid pair's enter: its index in the batch's touches
    };
    /// The events of the steps since the last delivery.
    struct Batch {
        std::vector<Event> events;
        std::vector<Touch> touches;
        /// The count of pairs added or ended when the one step that filled the batch ended; while it
        /// holds, the events' pairs are all where they were.
        std::uint64_t pairsAt = kStale;
        void Clear();
    };

    /// The points of one manifold that belong to one pair of colliders: all of them, unless a
    /// compound body names a child per point.
    struct Segment {
        Key key;
        const ColliderRecord* a = nullptr;
        const ColliderRecord* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
        int point = -1;            // the one point it stands for, or -1
        bool swapped = false;      // Bullet's body 0 is side b
        bool overlapping = false;  // some point is within the pair's reach
        bool trigger = false;      // one side is a trigger
    };
    /// The key of a segment of the last step and the index of its pair, or none: tried first, as
    /// manifolds keep their order from step to step. Pairs added or ended move the indices with
    /// them; none stays true, as pairs begin only while a step's segments are read.
    struct Hint {
        Key key;
        std::uint32_t pair = kNone;
    };

    void AddSegments(const btPersistentManifold& manifold, const Owner& owner0, const Owner& owner1);
    void PushSegment(const ColliderRecord* c0, const ColliderRecord* c1, const btPersistentManifold& manifold,
                     int point, bool overlapping);
    /// The pair of the segment: by its hint, else looked up.
    std::uint32_t PairOf(const Segment& segment, const Hint& hint, bool hinted) const;
    /// Starts the pair (new, or after the one that was ended) from its first segment of the step;
    /// a solid pair's enter gets the points, which the caller adds.
    std::vector<ContactPoint>* Begin(std::uint32_t pair, const Segment& first);
    /// The points of a segment, as seen from a.
    static void AddContacts(const Segment& segment, std::vector<ContactPoint>& out);

    /// The index of the key's pair, or kNone.
    std::uint32_t Find(const Key& key) const;
    std::uint32_t Insert(std::uint32_t at, const Key& key);
    void Erase(std::uint32_t pair);
    /// Whether the pair still exists: looked up again only after some pair ended since the last
    /// look (`checkedAt`), as callbacks of a delivery rarely end pairs.
    bool StillPaired(const Key& key, std::uint64_t& checkedAt) const;
    /// Finds the pair's stay receivers again unless no component went live or left since, and its
    /// sides kept their bodies: a stay comes every step, its receivers hardly ever change. False
    /// when no side that heard the enter has one.
    bool HoldStayReceivers(Pair& pair);
    void DeliverTrigger(Kind kind, const Key& key, const Pair& pair, const ColliderRecord* silent = nullptr);
    /// Calls the receivers in `bounds` of `_receivers`, or of the pair's held stay receivers.
    void CallTrigger(Kind kind, const Key& key, const Pair& pair, const std::size_t (&bounds)[3], bool held);
    void DeliverCollision(const Key& key, Touch& touch, const Pair& pair);
    void CallCollision(const Key& key, const Pair& pair, const Collision (&seen)[2], const std::size_t (&bounds)[3]);

    // The pairs in key order: the keys on their own, for the lookups and the walk.
    std::vector<Key> _keys;
    std::vector<Pair> _pairs;
    Batch _batch;
    Batch _spare;  // the last delivered batch, kept for its storage
    // This step's, kept for their storage: the segments in reading order; those of keys without a
    // pair; the pairs that exit.
    std::vector<Segment> _segments;
    std::vector<std::uint32_t> _fresh;
    std::vector<std::uint32_t> _exits;
    std::vector<Hint> _hints;  // by segment of the last step
    std::uint64_t _step = 0;
    std::uint64_t _erasures = 0;  // pairs ended so far
    std::uint64_t _moves = 0;     // pairs added or ended so far: indices taken before it changed may be stale
    /// The receivers of the deliveries under way, innermost last: a callback may end pairs, whose
    /// exits are delivered within.
    std::vector<Ref<Component>> _receivers;
};

}  // namespace Engine::PhysicsDetail
