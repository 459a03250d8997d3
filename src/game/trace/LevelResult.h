#pragma once
// The summary of one race, from its start to its win or loss, and its one-line form for scripts:
//   level <n> result=<won|lost> seconds=<game time> coins=<c> bots_finished=<k>/<total>
//   bots_progress=<0..1> checksum=<hex>
#include <string>

namespace Tarvex {

struct LevelResult {
    int level = 0;
    bool won = false;
    /// Game time from the start of the race to its end.
    float seconds = 0;
    /// Coins the player's runner took in this race.
    int coins = 0;
    int botsFinished = 0;
    int bots = 0;
    /// Mean fraction of the track, start to finish, the bots reached (a finished bot counts 1).
    float botsProgress = 0;
    /// Digest of every runner's position, to the millimetre, at every physics step of the race.
    std::string checksum;

    std::string Line() const;
};

}  // namespace Tarvex
