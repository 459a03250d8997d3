/*
 * Writes the race as text from two sources: a status line driven by the frame count, and a line
 * for each race event received through a subscription that lasts from OnCreated to OnDestroyed.
 * Both paths return without output when no stream is set or no GameManager exists, and both use
 * the same helpers to find the player and format a point.
 */
#include "game/trace/RaceTrace.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/race/GameManager.h"
#include "game/race/LavaWave.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "game/trace/RaceRunners.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Tarvex {
namespace {

const char* StateName(GameState state) {
    switch (state) {
        case GameState::Win: return "Win";
        case GameState::Lose: return "Lose";
        case GameState::InMenu: return "InMenu";
        case GameState::Paused: return "Paused";
        case GameState::Gameplay: return "Gameplay";
    }
    return "?";
}

std::string Point(Engine::Vector3 p) { return fmt::format("{:.2f},{:.2f},{:.2f}", p.x, p.y, p.z); }

Engine::Vector3 PlayerPosition(const GameManager& manager) {
    const PlayerController* player = manager.Player();
    // Without a player the origin is reported, so the line still has three coordinates.
    return player ? player->GetTransform().Position() : Engine::Vector3(0);
}

}  // namespace

void RaceTrace::OnCreated() {
    // The handler captures this, so the token must be kept for OnDestroyed to remove it; a
    // subscription left behind would call into a destroyed component.
    _token = RaceEvents::Raised().Add([this](const RaceEvent& e) { OnRaceEvent(e); });
}

void RaceTrace::OnDestroyed() { RaceEvents::Raised().Remove(_token); }

void RaceTrace::OnFrame() {
    const GameManager* manager = GameManager::Instance();
    const int frame = Engine::Time::FrameCount();
    // With kStatusEvery at 30, frame 60 is written, while frame 61 leaves a remainder of 1 and
    // returns.
    if (!settings.out || !manager || frame % kStatusEvery != 0) return;
    const LavaWave* lava = manager->settings.lavaWave.Get();
    // A missing wave and one whose object is inactive both print as off.
    const std::string lavaText = lava && lava->GetGameObject().ActiveInHierarchy()
                                     ? fmt::format("{:.2f}", lava->GetTransform().Position().z)
                                     : std::string("off");
    const auto runners = RaceRunners::All();
    // Three runners with one dead print as 2/3.
    const auto alive =
        std::count_if(runners.begin(), runners.end(), [](const PersonController* r) { return !r->IsDead(); });
    *settings.out << fmt::format("race {} t={:.2f} state={} player={} lava={} alive={}/{}\n", frame,
                                 Engine::Time::Now(), StateName(manager->CurrentGameState()),
                                 Point(PlayerPosition(*manager)), lavaText, alive, runners.size());
}

void RaceTrace::OnRaceEvent(const RaceEvent& event) {
    const GameManager* manager = GameManager::Instance();
    if (!settings.out || !manager) return;
    const Engine::Vector3 at = event.runner ? event.at : PlayerPosition(*manager);
    *settings.out << fmt::format("race {} event={} who={} at={}\n", Engine::Time::FrameCount(),
                                 RaceEvents::Name(event.kind), RaceRunners::NameOf(event.runner), Point(at));
}

}  // namespace Tarvex
