#pragma once
// The runners of the current race as the trace and the race summary name them: the player's runner
// ("player") first, then the bots of the level in spawn order ("bot0", "bot1", …).
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Tarvex {

class PersonController;

class RaceRunners {
public:
    RaceRunners() = delete;

    /// The live runners, player first; empty without a race controller.
    static std::vector<const PersonController*> All();
    /// "player", "bot<i>", or "player" for race-wide moments (no runner); "?" for an object that
    /// is no runner of this race.
    static std::string NameOf(const Engine::GameObject* runner);
    /// The bot's index in spawn order, or -1 when `runner` is no bot of this race.
    static int BotIndex(const Engine::GameObject* runner);
};

}  // namespace Tarvex
