#pragma once
// Haptic feedback through SDL rumble on the first haptic device, where one exists; with no device
// (and always when headless) the requests do nothing beyond being reported to Played().
#include "platform/core/Event.h"

namespace Engine {

class Haptics {
public:
    Haptics() = delete;

    enum class Kind { Impact, Notification, Selection };
    /// One request: for Impact the strength (0 light, 1 medium, 2 heavy), for Notification the
    /// kind (0 success, 1 warning, 2 error), 0 for Selection.
    struct Request {
        Kind kind;
        int level;
        bool operator==(const Request&) const = default;
    };

    static void Impact(int strength);
    static void Notification(int kind);
    static void Selection();

    /// Raised for every request, before it goes to the device.
    static Event<Request>& Played();
    /// Whether a rumble device is open.
    static bool HasDevice();
};

}  // namespace Engine
