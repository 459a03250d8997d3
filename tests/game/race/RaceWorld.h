#pragma once
// Headless world for the race flow: the runner world (ground, camera, game manager, pointer
// input) plus the services the race talks to (saved data in a temporary store, the six pages, a
// HUD), small chunk templates made of a ChunkArea and a ground box, palettes, and a generator
// wired to the game manager. Analytics progression events are recorded.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PageType.h"
#include "game/race/LevelsGenerator.h"
#include "game/race/UIManager.h"
#include "game/racers/RunnerWorld.h"
#include "game/track/PointsArea.h"
#include "platform/render/Material.h"
#include "platform/services/AnalyticsClient.h"
#include "support/TempDirectory.h"

namespace Tarvex::Testing {

class RaceWorld : public RunnerWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A chunk template `length` long (10 wide, 1 high) with a ground box on the "Ground" layer.
    ChunkArea* ChunkTemplate(const std::string& name, float length, float weight = 1, int difficulty = 1);
    /// Spawn points (local to the chunk) on a chunk template.
    PointsArea* AddPoints(ChunkArea& chunk, Engine::Vector3 playerPoint, const std::vector<Engine::Vector3>& botPoints);
    /// Seed 7, the "Default" and "Finish" chunks with points, regular chunks "EasyA" (weight 1),
    /// "EasyB" (weight 0.5), "Hard" (difficulty 2, outside every band), bonus chunks "BonusA" and
    /// "BonusB", one band 1..100 of difficulty 1, three palettes, no lead-in chunks.
    LevelsGenerator::Settings BaseSettings();
    /// The bots standing in the active scene.
    static std::vector<AIPersonController*> LiveBots();
    /// A generator on its own object, made the game manager's.
    LevelsGenerator* MakeGenerator(LevelsGenerator::Settings settings);

    static void SetSavedLevel(int level);
    static int SavedLevel();
    /// Chunk object names of the generator's current level, in placement order.
    std::vector<std::string> ChunkNames() const;
    std::vector<float> ChunkZs() const;

    /// Pointer down in one frame, up in the next.
    void Touch();
    void PressKey(const char* key);
    static PageType CurrentPage();

    LevelsGenerator* generator = nullptr;
    UIManager* hud = nullptr;
    Engine::UIText* currentLevelText = nullptr;
    Engine::UIText* nextLevelText = nullptr;
    Engine::UIText* coinText = nullptr;
    Engine::UIImage* slider = nullptr;
    Engine::Material groundMaterial{"Ground"};
    std::vector<std::unique_ptr<Palette>> palettes;
    std::vector<Engine::AnalyticsClient::Progression> analytics;

private:
    Engine::Testing::TempDirectory _dir{"tarvex-race"};
    Engine::EventToken _analyticsToken = 0;
};

}  // namespace Tarvex::Testing
