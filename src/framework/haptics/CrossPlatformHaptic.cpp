#include "framework/haptics/CrossPlatformHaptic.h"

#include "platform/services/Haptics.h"

namespace Lumeno {

void CrossPlatformHaptic::Call(HapticType hapticType) {
    const int value = static_cast<int>(hapticType);
    if (value >= 0 && value <= 2) {
        Impact(static_cast<ImpactFeedback>(value));
    } else if (value >= 3 && value <= 5) {
        Notification(static_cast<NotificationFeedback>(value - 3));
    } else if (value == 6) {
        Selection();
    }
}

void CrossPlatformHaptic::Impact(ImpactFeedback impactFeedback) {
    Engine::Haptics::Impact(static_cast<int>(impactFeedback));
}

void CrossPlatformHaptic::Notification(NotificationFeedback notificationFeedback) {
    Engine::Haptics::Notification(static_cast<int>(notificationFeedback));
}

void CrossPlatformHaptic::Selection() { Engine::Haptics::Selection(); }

}  // namespace Lumeno
