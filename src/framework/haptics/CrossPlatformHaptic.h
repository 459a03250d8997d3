#pragma once
// The one entry point for haptic feedback; requests go to the platform's haptics facility unless the
// saved haptics switch is off.
#include "framework/haptics/HapticType.h"

namespace Lumeno {

class CrossPlatformHaptic {
public:
    CrossPlatformHaptic() = delete;

    enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };
    enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };

    /// The impact, notification or selection feedback the type names; a value outside the enum does nothing.
    static void Call(HapticType hapticType);
    static void Impact(ImpactFeedback impactFeedback);
    static void Notification(NotificationFeedback notificationFeedback);
    static void Selection();
};

}  // namespace Lumeno
