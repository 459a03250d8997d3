/*
 * Finds the runners through the game manager, its levels generator and the current level, where a
 * null at any link means no level. BotIndex and NameOf number bots by their slot in the level's
 * list. All leaves out empty slots, so a place in its result does not give a bot's index.
 */
#include "game/trace/RaceRunners.h"

#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"

namespace Tarvex {
namespace {

const Level* CurrentLevel() {
    const GameManager* manager = GameManager::Instance();
    const LevelsGenerator* generator = manager ? manager->LevelsGenerator() : nullptr;
    return generator ? generator->CurrentLevel() : nullptr;
}

}  // namespace

std::vector<const PersonController*> RaceRunners::All() {
    std::vector<const PersonController*> runners;
    const GameManager* manager = GameManager::Instance();
    if (!manager) return runners;
    if (const PlayerController* player = manager->Player())
        if (const PersonController* person = player->PersonController()) runners.push_back(person);
    if (const Level* level = CurrentLevel())
        for (const auto& bot : level->bots)
            if (const AIPersonController* ai = bot.Get())
                if (const auto* person = ai->GetComponent<PersonController>()) runners.push_back(person);
    return runners;
}

int RaceRunners::BotIndex(const Engine::GameObject* runner) {
    const Level* level = CurrentLevel();
    if (!level || !runner) return -1;
    // Empty slots are passed over but still counted: with bot0 gone, the next one remains bot1.
    for (std::size_t i = 0; i < level->bots.size(); ++i)
        if (const AIPersonController* ai = level->bots[i].Get(); ai && &ai->GetGameObject() == runner)
            return static_cast<int>(i);
    return -1;
}

std::string RaceRunners::NameOf(const Engine::GameObject* runner) {
    // Null is tested before the component lookup, which needs an object to ask.
    if (!runner || runner->GetComponent<PlayerController>()) return "player";
    const int bot = BotIndex(runner);
    return bot >= 0 ? "bot" + std::to_string(bot) : "?";
}

}  // namespace Tarvex
