#pragma once
// The whole game from start-up: a fresh data directory, the content registered and the first
// scene loaded, as the game binary starts. Frames are the test's to step.
#include "game/race/Level.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

namespace Tarvex::Content::Testing {

class GameWorld : public Engine::Testing::TestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The current level once its bots are spawned, else null.
    static const Tarvex::Level* CurrentLevel();
    /// Steps until the current level has its bots, at most `frames` frames; says whether it has.
    bool WaitForBots(int frames = 120);

    Engine::Testing::TempDirectory dataDir{"tarvex-game"};
};

}  // namespace Tarvex::Content::Testing
