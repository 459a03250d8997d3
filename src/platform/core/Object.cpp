/*
 * Keeps a process-wide table of slots in which each live Object is registered under a slot number
 * and generation. Construction takes a freed slot or appends one, and releasing the identity
 * empties the slot for reuse.
 */
#include "platform/core/Object.h"

#include <vector>

namespace Engine {

struct ObjectRegistry {
    std::vector<Object::Slot> slots{Object::Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::uint64_t created = 0;

    static ObjectRegistry& Get() {
        static ObjectRegistry r;
        return r;
    }
    void Publish() {
        Object::_slots = slots.data();
        Object::_slotCount = static_cast<std::uint32_t>(slots.size());
    }
};

Object::Object() {
    auto& r = ObjectRegistry::Get();
    std::uint32_t slot;
    if (!r.free.empty()) {
        slot = r.free.back();
        r.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
        // Appending may move the vector's storage, so the inline lookups need the new pointer and
        // count.
        r.Publish();
    }
    r.slots[slot].object = this;
    _id = ObjectId{slot, r.slots[slot].generation};
    _creationOrder = ++r.created;
    ++r.live;
}

Object::Object(const Object&) : Object() {}

Object::~Object() { ReleaseIdentity(); }

void Object::ReleaseIdentity() {
    if (_id.slot == 0) return;
    auto& r = ObjectRegistry::Get();
    auto& s = r.slots[_id.slot];
    s.object = nullptr;
    // After {5, 1} is released, the slot's next object is {5, 2}, and the old id no longer
    // matches.
    ++s.generation;
    r.free.push_back(_id.slot);
    --r.live;
    _id = ObjectId{};
}

std::size_t Object::LiveCount() { return ObjectRegistry::Get().live; }

}  // namespace Engine
