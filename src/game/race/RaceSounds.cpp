/*
 * Drives sound along two paths. Raised moments pass through a clip lookup and a hearing test
 * before they are played at once, while music is started on start-up and then steered by comparing
 * the game state with the one seen on the previous frame.
 */
#include "game/race/RaceSounds.h"

#include <glm/geometric.hpp>

#include "framework/audio/AudioController.h"
#include "game/race/GameManager.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Tarvex {
namespace {

using Clips = Engine::BuiltInClips;

bool Ended(GameState state) { return state == GameState::Win || state == GameState::Lose; }

}  // namespace

std::string_view RaceSounds::ClipFor(const RaceEvent& event) {
    switch (event.kind) {
        case RaceEventKind::Start: return Clips::kStart;
        case RaceEventKind::Knockdown: return Clips::kKnockdown;
        case RaceEventKind::Death: return Clips::kDeath;
        case RaceEventKind::Finish: return Clips::kFinish;
        case RaceEventKind::Win: return Clips::kWin;
        case RaceEventKind::Lose: return Clips::kLose;
        case RaceEventKind::Coin: return Clips::kCoin;
        case RaceEventKind::Jump: return Clips::kJump;
        // A factor of 1.5 gives the speed-up clip and 0.5 the slow-down clip; exactly 1 gives an
        // empty name, which OnRaceEvent drops.
        case RaceEventKind::Speed: return event.value > 1 ? Clips::kSpeedUp : event.value < 1 ? Clips::kSlowDown : "";
        case RaceEventKind::Rope: return Clips::kRope;
        case RaceEventKind::Punch: return Clips::kPunch;
        case RaceEventKind::Getup: return {};
    }
    return {};
}

void RaceSounds::OnEnabled() { RaceEvents::Raised().Add(this, &RaceSounds::OnRaceEvent); }
void RaceSounds::OnDisabled() { RaceEvents::Raised().Remove(this, &RaceSounds::OnRaceEvent); }

void RaceSounds::OnStart() {
    if (Lumeno::IAudioController* audio = Lumeno::AudioController::Instance())
        audio->PlayMusicIfNotPlaying(Clips::kMusic, kMusicFade);
}

void RaceSounds::OnFrame() {
    const GameManager* game = GameManager::Instance();
    if (!game) return;
    const GameState state = game->CurrentGameState();
    if (state == _lastState) return;
    Lumeno::IAudioController* audio = Lumeno::AudioController::Instance();
    // Testing the previous state too makes the fade start once, even if the state went from Win
    // straight to Lose.
    if (audio && Ended(state) && !Ended(_lastState)) audio->StopMusic(kMusicFade);
    if (audio && state == GameState::InMenu && Ended(_lastState)) audio->PlayMusic(Clips::kMusic, kMusicFade);
    // Stored even when no audio controller exists, so a change met without one is not replayed
    // later.
    _lastState = state;
}

bool RaceSounds::Heard(const RaceEvent& event) const {
    const Engine::GameObject* player = GameManager::PlayerObject();
    if (!event.runner || event.runner == player) return true;
    // Without a player there is no point to measure from, so a runner's moment stays silent.
    if (!player) return false;
    const bool fightOrFall = event.kind == RaceEventKind::Punch || event.kind == RaceEventKind::Knockdown ||
                             event.kind == RaceEventKind::Death;
    // Measured from where the moment happened, not from where its runner is now; exactly 12 units
    // still counts.
    return fightOrFall && glm::distance(event.at, player->GetTransform().Position()) <= kHearingDistance;
}

void RaceSounds::OnRaceEvent(const RaceEvent& event) {
    const std::string_view clip = ClipFor(event);
    if (clip.empty() || !Heard(event)) return;
    if (Lumeno::IAudioController* audio = Lumeno::AudioController::Instance()) audio->Play(clip, 0, false);
}

}  // namespace Tarvex
