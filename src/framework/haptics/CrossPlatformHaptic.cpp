#include "framework/haptics/CrossPlatformHaptic.h"

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "platform/services/Haptics.h"

namespace Lumeno {
namespace {

/// Without the data service there is no saved switch, and haptics stay on.
bool Enabled() {
    IDataManager* data = DataManager::Instance();
    return !data || data->DataContainer().HapticsEnabled();
}

}  // namespace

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
    if (Enabled()) Engine::Haptics::Impact(static_cast<int>(impactFeedback));
}

void CrossPlatformHaptic::Notification(NotificationFeedback notificationFeedback) {
    if (Enabled()) Engine::Haptics::Notification(static_cast<int>(notificationFeedback));
}

void CrossPlatformHaptic::Selection() {
    if (Enabled()) Engine::Haptics::Selection();
}

}  // namespace Lumeno
