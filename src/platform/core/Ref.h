#pragma once
// Weak handle to an engine object: empty as soon as the target is destroyed. Works for interfaces
// too, as long as the implementing class derives from Object.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Object.h"

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target), _id(target ? ObjectOf(target)->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or null once it was destroyed.
    T* Get() const { return Object::IsAlive(_id) ? _ptr : nullptr; }
    Object* GetObject() const { return Object::Find(_id); }
    ObjectId Id() const { return _id; }

    T* operator->() const {
        T* p = Get();
        if (!p) throw NullReferenceError("reference to a destroyed or missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Same target (two empty handles are equal, whatever they once pointed to).
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { *this = Ref(); }

private:
    T* _ptr = nullptr;
    ObjectId _id;
};

/// Visits the reference fields of a component so a copy can point them at its own counterparts.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    /// Returns the object to point at instead of `target` (or `target` itself).
    virtual Object* Remap(Object* target) = 0;

    template <class T>
    void operator()(Ref<T>& ref) {
        Object* target = ref.GetObject();
        if (!target) return;
        Object* mapped = Remap(target);
        if (mapped != target) ref = Ref<T>(dynamic_cast<T*>(mapped));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }
};

}  // namespace Engine
