/*
 * Sorts haptic requests into impact, notification and selection calls, each of which asks Enabled
 * before reaching the platform. The switch is read from the saved data on each request, so a
 * change takes effect with the next one.
 */
#include "framework/haptics/CrossPlatformHaptic.h"

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "platform/services/Haptics.h"

namespace Lumeno {
namespace {

/// Without the data service there is no saved switch, and haptics stay on.
bool Enabled() {
    // A manager that is live but has not finished OnCreated makes DataContainer() throw, so the
    // fallback to "on" covers only the case of no manager.
    IDataManager* data = DataManager::Instance();
    return !data || data->DataContainer().HapticsEnabled();
}

}  // namespace

void CrossPlatformHaptic::Call(HapticType hapticType) {
    switch (hapticType) {
        case HapticType::ImpactLight: Impact(ImpactFeedback::Light); break;
        case HapticType::ImpactMedium: Impact(ImpactFeedback::Medium); break;
        case HapticType::ImpactHeavy: Impact(ImpactFeedback::Heavy); break;
        case HapticType::NotificationSuccess: Notification(NotificationFeedback::Success); break;
        case HapticType::NotificationWarning: Notification(NotificationFeedback::Warning); break;
        case HapticType::NotificationError: Notification(NotificationFeedback::Error); break;
        case HapticType::Selection: Selection(); break;
    }
}

void CrossPlatformHaptic::Impact(ImpactFeedback impactFeedback) {
    // The enumerator's number goes to the platform unchanged, so renumbering ImpactFeedback would
    // change which strength is requested.
    if (Enabled()) Engine::Haptics::Impact(static_cast<int>(impactFeedback));
}

void CrossPlatformHaptic::Notification(NotificationFeedback notificationFeedback) {
    if (Enabled()) Engine::Haptics::Notification(static_cast<int>(notificationFeedback));
}

void CrossPlatformHaptic::Selection() {
    if (Enabled()) Engine::Haptics::Selection();
}

}  // namespace Lumeno
