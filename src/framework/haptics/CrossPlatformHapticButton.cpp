/*
 * Passes clicks to CrossPlatformHaptic::Call, so the saved haptics switch applies here too.
 */
#include "framework/haptics/CrossPlatformHapticButton.h"

#include "framework/haptics/CrossPlatformHaptic.h"

namespace Lumeno {

void CrossPlatformHapticButton::OnClick(const Engine::PointerEventData&) {
    CrossPlatformHaptic::Call(settings.hapticType);
}

}  // namespace Lumeno
