#pragma once
// Identity of every engine object (scene objects, components, assets). Each object holds a slot in
// one registry; destroying it bumps the slot's generation, so a handle taken earlier reads as empty
// and never as whatever reuses the slot later. Handles check their target on every access, so the
// lookup is inline: a bounds check and a generation compare.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Engine {

struct ObjectId {
    std::uint32_t slot = 0;  // 0: no object
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with its own identity
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }
    /// Rank of the object's creation, unique for the whole process. Unlike the slot, which reuses
    /// whatever was freed last, it orders objects the same way whatever was destroyed before them.
    std::uint64_t CreationOrder() const { return _creationOrder; }
    /// True until the object is destroyed (DestroyImmediate, or the end of the frame after Destroy).
    bool IsAlive() const { return _id.slot != 0; }

    /// The live object holding this id, or null.
    static Object* Find(ObjectId id) {
        // Slot 0 holds no object, so it needs no test of its own.
        if (id.slot >= _slotCount) return nullptr;
        const Slot& s = _slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    /// A slot's generation moves on when its object goes, so the generation alone tells a live id
    /// (slot 0's never matches the empty id's).
    static bool IsAlive(ObjectId id) { return id.slot < _slotCount && _slots[id.slot].generation == id.generation; }
    static std::size_t LiveCount();

protected:
    /// Releases the identity early: handles read as empty from now on, while the memory stays
    /// valid until the engine frees it.
    void ReleaseIdentity();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    friend struct ObjectRegistry;
    // The registry's table, published for the inline lookups; moved whenever the table grows.
    static inline const Slot* _slots = nullptr;
    static inline std::uint32_t _slotCount = 0;

    ObjectId _id;
    std::uint64_t _creationOrder = 0;
};

/// Upcast to the identity of an object given through any of its polymorphic interfaces.
template <class T>
Object* ObjectOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return p;
    else return dynamic_cast<Object*>(p);
}

}  // namespace Engine
