#pragma once
// The real game, headless, for benchmarks: start-up, the game scene and its first level, with
// the saved values in a scratch data directory of their own.
#include <filesystem>
#include <string>

#include "content/ContentRegistry.h"
#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/Prefs.h"

namespace BenchSupport {

class RealGame {
public:
    static constexpr float kFrame = 1.f / 60;

    explicit RealGame(const std::string& name)
        : _dataDir(std::filesystem::temp_directory_path() / ("tarvex-bench-" + name)) {
        Engine::Runtime::Reset();
        std::filesystem::remove_all(_dataDir);
        Engine::Prefs::Open(_dataDir);
        Tarvex::Content::RegisterAll();
        Engine::SceneLoader::Load("InitScene");
        for (int i = 0; i < 600 && !HasBots(); ++i) Engine::Runtime::Frame(kFrame);
    }
    ~RealGame() {
        Engine::Runtime::Reset();
        Engine::Prefs::Close();
        std::filesystem::remove_all(_dataDir);
    }
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    static Tarvex::GameManager& Manager() { return *Tarvex::GameManager::Instance(); }
    /// The current level has spawned its bots.
    static bool HasBots() {
        const Tarvex::GameManager* m = Tarvex::GameManager::Instance();
        const Tarvex::Level* level = m && m->LevelsGenerator() ? m->LevelsGenerator()->CurrentLevel() : nullptr;
        return level && !level->bots.empty();
    }

private:
    std::filesystem::path _dataDir;
};

}  // namespace BenchSupport
