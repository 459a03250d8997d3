/*
 * Numbers the haptic patterns that CrossPlatformHaptic::Call sorts by kind.
 */
#pragma once

namespace Lumeno {

enum class HapticType {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
};

}  // namespace Lumeno
