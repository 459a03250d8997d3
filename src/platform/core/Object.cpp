#include "platform/core/Object.h"

#include <vector>

namespace Engine {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::uint64_t created = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    auto& r = registry();
    std::uint32_t slot;
    if (!r.free.empty()) {
        slot = r.free.back();
        r.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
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
    auto& r = registry();
    auto& s = r.slots[_id.slot];
    s.object = nullptr;
    ++s.generation;
    r.free.push_back(_id.slot);
    --r.live;
    _id = ObjectId{};
}

Object* Object::Find(ObjectId id) {
    auto& r = registry();
    if (id.slot == 0 || id.slot >= r.slots.size()) return nullptr;
    const auto& s = r.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return registry().live; }

}  // namespace Engine
