#pragma once
// Plays one haptic pattern when its element is clicked.
#include "framework/haptics/HapticType.h"
#include "platform/core/Component.h"

namespace Lumeno {

class CrossPlatformHapticButton final : public Engine::Component {
    ENGINE_COMPONENT(CrossPlatformHapticButton)
public:
    struct Settings {
        HapticType hapticType = HapticType::Selection;
    };
    Settings settings;

    void OnClick(const Engine::PointerEventData& eventData) override;
};

}  // namespace Lumeno
