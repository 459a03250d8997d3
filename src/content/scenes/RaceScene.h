#pragma once
// The race half of the game scene: light, camera, the player's runner with its marker, the lava
// wave, the navigation surface, the palette manager, the level generator and the game manager,
// with the result pages' buttons bound to the next level and a restart, the pause buttons bound to
// pause, resume and restart, and the race's sounds and haptics.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Tarvex::Content::RaceScene {

/// What the UI half hands over.
struct Ui {
    Engine::UIImage* backdrop;
    Engine::UIButton* nextLevelButton;
    Engine::UIButton* retryButton;
    Engine::UIButton* pauseButton;
    Engine::UIButton* resumeButton;
    Engine::UIButton* restartButton;
    Engine::UIImage* lavaGlow;
    Engine::UIText* lavaMarker;
};

/// The scene's own materials (the marker, the lava), registered with the other content.
void RegisterAssets();
void Build(const Ui& ui);

}  // namespace Tarvex::Content::RaceScene
