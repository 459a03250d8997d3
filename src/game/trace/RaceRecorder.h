#pragma once
// Follows every race from its start to its win or loss and sums it up (LevelResult): the race's
// game time, the player's coins, which bots passed the finish, how far the bots got, and a digest
// of every runner's position at every physics step. Two runs of the same race give the same
// digest; a single millimetre of difference anywhere changes it.
//
// Lives on a persistent object, so it follows race after race across level rebuilds.
#include <set>
#include <string>

#include "game/race/RaceEvents.h"
#include "game/trace/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Tarvex {

class RaceRecorder final : public Engine::Component {
    ENGINE_COMPONENT(RaceRecorder)
public:
    /// Raised when a race ends, won or lost, with its summary.
    Engine::Event<const LevelResult&>& LevelEnded() { return _levelEnded; }
    /// Whether a race is being followed now.
    bool IsRacing() const { return _racing; }
    /// The digest of the race followed now, up to this step.
    std::string Checksum() const;

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    void OnRaceEvent(const RaceEvent& event);
    void Begin();
    void End(bool won);
    /// Adds every runner's position, in millimetres, to the positions digested at the end.
    void RecordPositions();

    Engine::Event<const LevelResult&> _levelEnded;
    Engine::EventToken _token = 0;
    bool _racing = false;
    int _level = 0;
    float _startTime = 0;
    float _startZ = 0;
    int _coins = 0;
    std::set<int> _finishedBots;
    /// The raw positions of the race so far, digested once at its end.
    std::string _positions;
};

}  // namespace Tarvex
