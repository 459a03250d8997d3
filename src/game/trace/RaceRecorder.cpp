/*
 * Turns race events into one LevelResult per race. Start resets the tallies, physics steps append
 * the runners' positions, and a win or loss builds the result, drops the positions and raises the
 * result. The _racing flag gates this, so coins, finishes, steps and endings outside a race change
 * nothing. The event listener captures this object, so it is removed again on destruction.
 */
#include "game/trace/RaceRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/race/GameManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "game/trace/RaceRunners.h"
#include "platform/core/GameObject.h"
#include "platform/core/Md5.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Tarvex {
namespace {

float PlayerZ() {
    const GameManager* manager = GameManager::Instance();
    const PlayerController* player = manager ? manager->Player() : nullptr;
    return player ? player->GetTransform().Position().z : 0.f;
}

void AppendMillimetres(std::string& out, float metres) {
    // Rounds to whole millimetres, then writes the bits lowest byte first, whatever the machine's
    // own byte order. For example, 1.234 m becomes 1234, stored as the bytes d2 04 00 00.
    const auto mm = static_cast<std::int32_t>(std::lround(static_cast<double>(metres) * 1000.0));
    const auto bits = static_cast<std::uint32_t>(mm);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xffu));
}

}  // namespace

void RaceRecorder::OnCreated() {
    _token = RaceEvents::Raised().Add([this](const RaceEvent& e) { OnRaceEvent(e); });
}

void RaceRecorder::OnDestroyed() { RaceEvents::Raised().Remove(_token); }

void RaceRecorder::OnRaceEvent(const RaceEvent& event) {
    switch (event.kind) {
        case RaceEventKind::Start: Begin(); break;
        case RaceEventKind::Win: End(true); break;
        case RaceEventKind::Lose: End(false); break;
        case RaceEventKind::Coin:
            if (_racing && RaceRunners::NameOf(event.runner) == "player") ++_coins;
            break;
        case RaceEventKind::Finish:
            // Kept as a set, so a bot that reports its finish twice counts once.
            if (const int bot = RaceRunners::BotIndex(event.runner); _racing && bot >= 0) _finishedBots.insert(bot);
            break;
        default: break;
    }
}

// A start during a running race begins afresh: the earlier tallies and positions are dropped and
// no result is raised for them.
void RaceRecorder::Begin() {
    _racing = true;
    _level = LevelsGenerator::CurrentLevelNumber();
    _startTime = Engine::Time::Now();
    _startZ = PlayerZ();
    _coins = 0;
    _finishedBots.clear();
    _positions.clear();
}

void RaceRecorder::OnPhysicsStep() {
    if (_racing) RecordPositions();
}

void RaceRecorder::RecordPositions() {
    // The order of the runners and of x, y, z is part of the digest; changing either changes the
    // checksum of an identical race.
    for (const PersonController* runner : RaceRunners::All()) {
        const Engine::Vector3 p = runner->GetTransform().Position();
        AppendMillimetres(_positions, p.x);
        AppendMillimetres(_positions, p.y);
        AppendMillimetres(_positions, p.z);
    }
}

std::string RaceRecorder::Checksum() const { return Engine::Md5Hex(_positions); }

void RaceRecorder::End(bool won) {
    // A second ending for the same race stops here, so its result is raised once.
    if (!_racing) return;
    _racing = false;
    LevelResult result{.level = _level,
                       .won = won,
                       .seconds = Engine::Time::Now() - _startTime,
                       .coins = _coins,
                       .botsFinished = static_cast<int>(_finishedBots.size()),
                       .checksum = Checksum()};
    const GameManager* manager = GameManager::Instance();
    const LevelsGenerator* generator = manager ? manager->LevelsGenerator() : nullptr;
    const Level* level = generator ? generator->CurrentLevel() : nullptr;
    if (level && !level->bots.empty()) {
        // Progress runs along z from where the player started. With a start at 0 and the finish at
        // 200, a bot at 150 adds 0.75 and one behind the start adds 0. A bot that is gone without
        // finishing adds 0 but still counts in the mean.
        const float length = generator->FinishPosition().z - _startZ;
        float sum = 0;
        for (std::size_t i = 0; i < level->bots.size(); ++i) {
            const AIPersonController* bot = level->bots[i].Get();
            if (_finishedBots.contains(static_cast<int>(i))) sum += 1;
            else if (bot && length > 0)
                sum += std::clamp((bot->GetTransform().Position().z - _startZ) / length, 0.f, 1.f);
        }
        result.bots = static_cast<int>(level->bots.size());
        result.botsProgress = sum / static_cast<float>(result.bots);
    }
    _positions.clear();
    _positions.shrink_to_fit();
    // Raised last, so if a listener starts the next race from here, nothing afterwards clears what
    // it has begun.
    _levelEnded.Raise(result);
}

}  // namespace Tarvex
