#pragma once
// An observable value: every assignment raises OnValueChanged with the new value, even when it
// equals the old one, so listeners can treat an assignment as a request (the page controller
// re-applies its page that way). A copy keeps the value but not the subscribers.
#include <utility>

#include "platform/core/Event.h"

namespace Lumeno {

template <class T>
class TrackedValue {
public:
    TrackedValue() = default;
    explicit TrackedValue(T value) : _value(std::move(value)) {}

    const T& Value() const { return _value; }

    /// Stores the value, then raises OnValueChanged (handlers run before this returns).
    void SetValue(T value) {
        _value = std::move(value);
        if (!OnValueChanged.HasHandlers()) return;
        // Handlers get their own copy: one of them may assign again while later ones still run.
        const T raised = _value;
        OnValueChanged.Raise(raised);
    }

    Engine::Event<const T&> OnValueChanged;

private:
    T _value{};
};

}  // namespace Lumeno
