/*
 * Boots the game on the base fixture, with preferences opened in the test's own directory before
 * content is registered and InitScene loads.
 */
#include "support/content/GameWorld.h"

#include "content/ContentRegistry.h"
#include "game/race/GameManager.h"
#include "game/race/LevelsGenerator.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/Prefs.h"

namespace Tarvex::Content::Testing {

void GameWorld::SetUp() {
    TestWorld::SetUp();
    ASSERT_TRUE(Engine::Prefs::Open(dataDir.Path()));
    RegisterAll();
    Engine::SceneLoader::Load("InitScene");
}

void GameWorld::TearDown() {
    // The engine is reset first, while the preferences are still open.
    TestWorld::TearDown();
    Engine::Prefs::Close();
}

const Tarvex::Level* GameWorld::CurrentLevel() {
    const GameManager* m = GameManager::Instance();
    const Tarvex::Level* level = m && m->LevelsGenerator() ? m->LevelsGenerator()->CurrentLevel() : nullptr;
    return level && !level->bots.empty() ? level : nullptr;
}

bool GameWorld::WaitForBots(int frames) {
    // Checked before each step, so a level that already has bots costs no frames.
    for (int i = 0; i < frames && !CurrentLevel(); ++i) Step();
    return CurrentLevel() != nullptr;
}

}  // namespace Tarvex::Content::Testing
