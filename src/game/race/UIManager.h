#pragma once
// The race's on-screen texts and gauges: level numbers, the result captions, the progress bar, the
// coin counter and the looping finger hint. It only writes into elements the pages already hold;
// which page shows is the page controller's business. A missing element is left out.
#include "platform/core/Component.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Tarvex {

class UIManager final : public Engine::Component {
    ENGINE_COMPONENT(UIManager)
public:
    struct Settings {
        Engine::Ref<Engine::UIText> currentLevel;
        Engine::Ref<Engine::UIText> currentLevelMask;
        Engine::Ref<Engine::UIText> nextLevel;
        Engine::Ref<Engine::UIText> nextLevelMask;
        Engine::Ref<Engine::UIText> completeLevelText;
        Engine::Ref<Engine::UIText> loseLevelText;
        Engine::Ref<Engine::UIText> currentLevelText;  // never written by code
        Engine::Ref<Engine::UIText> coinCounterText;
        Engine::Ref<Engine::UIImage> slider;
        Engine::Ref<Engine::UIImage> fingerImage;
    };
    Settings settings;

    static UIManager* Instance();

    /// Writes the six level texts for the one-based `level`.
    void SetLevelText(int level);
    void SetSliderValue(float value);
    void SetCoinCounterText(int coins);
    /// One 2 s cycle of the finger hint (local x to -200, 250, then 0); each cycle starts the next.
    void StartFingerAnimation();

    void OnCreated() override;
    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override;
};

}  // namespace Tarvex
