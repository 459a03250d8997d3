/*
 * Drives a race through its states: a touch on the start page moves the menu to gameplay, gameplay
 * can pause and resume, and a win or loss ends it with a result page. Restart and next level both
 * go back to the start page, tearing the old level down at once and building the new one at the
 * end of the frame. The current state decides which requests are heeded, so the order in which it
 * changes matters. A controller that fails to claim the single instance skips the set-up and the
 * frame work.
 */
#include "game/race/GameManager.h"

#include <string>

#include "framework/audio/AudioController.h"
#include "framework/core/SingleInstance.h"
#include "framework/input/InputController.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "framework/ui/UIController.h"
#include "game/race/LavaWave.h"
#include "game/race/LevelsGenerator.h"
#include "game/race/RaceEvents.h"
#include "game/race/UIManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/SocialSdk.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"

namespace Tarvex {
namespace {

int CurrentLevelNumber() { return Tarvex::LevelsGenerator::CurrentLevelNumber(); }

::DataContainer* SavedValues() {
    // Null without a data manager, so callers test it: the coin counter then shows 0 and the level
    // number is not advanced.
    Lumeno::IDataManager* data = Lumeno::DataManager::Instance();
    if (!data) Engine::EngineLog::Error("GameManager: no data manager; the level number is not saved");
    return data ? &data->DataContainer() : nullptr;
}

void ShowPage(PageType page) {
    if (Lumeno::UIController* ui = Lumeno::UIController::Instance()) ui->SetPage(page);
}

/// A touch that lands on a button (settings, console) is the button's, not the start of a race.
bool OnButton(Engine::Vector2 screenPoint) {
    const Engine::GameObject* hit = Engine::UIEventSystem::RaycastTop(screenPoint);
    return hit && hit->GetComponent<Engine::UIButton>() != nullptr;
}

// The number is read at the moment of sending. It still names the level just played, since the
// saved level moves on only in NextLevel.
void SendProgression(Engine::AnalyticsClient::ProgressionStatus status) {
    Engine::AnalyticsClient::ProgressionEvent(status, std::to_string(CurrentLevelNumber()));
}

}  // namespace

const Engine::GameObject* GameManager::PlayerObject() {
    const GameManager* game = Instance();
    const PlayerController* player = game ? game->Player() : nullptr;
    return player ? &player->GetGameObject() : nullptr;
}

Tarvex::LevelsGenerator* GameManager::LevelsGenerator() const { return settings.levelsGenerator.Get(); }

void GameManager::OnCreated() {
    // A second controller leaves both SDKs alone and never runs a frame of its own.
    _isInstance = Lumeno::SingleInstance<GameManager>::Claim(*this, this);
    if (!_isInstance) return;

    // The SDK may call back after this object is gone, so the callbacks hold a handle and test it
    // instead of capturing a bare pointer.
    const Engine::Ref<GameManager> self(this);
    if (Engine::SocialSdk::IsInitialized()) {
        Engine::SocialSdk::ActivateApp();
    } else {
        Engine::SocialSdk::Init(
            [self] {
                if (self) self->OnSocialSdkInitialized();
            },
            [self](bool isGameShow) {
                if (self) self->OnSocialSdkVisibilityChanged(isGameShow);
            });
    }
    Engine::AnalyticsClient::Initialize();
}

void GameManager::OnSocialSdkInitialized() {
    if (Engine::SocialSdk::IsInitialized()) Engine::SocialSdk::ActivateApp();
    else Engine::EngineLog::Error("Failed to activate the social SDK");
}

void GameManager::OnSocialSdkVisibilityChanged(bool isGameShow) {
    // Hiding the game during a race pauses it, and the Paused state then keeps the next line from
    // touching the time scale. When the game is shown again the race therefore stays frozen until
    // Resume. In the other states time simply stops while hidden and runs again when shown.
    if (!isGameShow && _currentGameState == GameState::Gameplay) Pause();
    if (_currentGameState != GameState::Paused) Engine::Time::SetTimeScale(isGameShow ? 1.f : 0.f);
}

void GameManager::OnFocusLost() { Pause(); }

void GameManager::Pause() {
    // Focus loss and the pause key arrive in any state; outside a race they must not freeze time
    // or cover the current page.
    if (_currentGameState != GameState::Gameplay) return;
    _currentGameState = GameState::Paused;
    Engine::Time::SetTimeScale(0);
    if (Lumeno::IAudioController* audio = Lumeno::AudioController::Instance()) {
        audio->Pause(0);
        audio->PauseMusic(0);
    }
    ShowPage(PausePage);
}

void GameManager::Resume() {
    if (_currentGameState != GameState::Paused) return;
    _currentGameState = GameState::Gameplay;
    Engine::Time::SetTimeScale(1);
    if (Lumeno::IAudioController* audio = Lumeno::AudioController::Instance()) {
        audio->UnPause(0, false);
        audio->UnPauseMusic(0);
    }
    ShowPage(GameplayPage);
}

void GameManager::LeavePause() {
    // Undoes the freeze of a pause when the race is being left, not continued: paused sounds are
    // stopped for good while the music goes on. It leaves the state and the page to the caller,
    // and does nothing unless the state is still Paused.
    if (_currentGameState != GameState::Paused) return;
    Engine::Time::SetTimeScale(1);
    if (Lumeno::IAudioController* audio = Lumeno::AudioController::Instance()) {
        audio->Stop(0);
        audio->UnPauseMusic(0);
    }
}

void GameManager::OnStart() {
    if (!_isInstance) return;
    if (Lumeno::IInputController* input = Lumeno::InputController::Instance()) {
        // The race starts on the touch-down of the pointer, not on its release.
        input->OnMouseTouchedEvent().Add(this, &GameManager::OnMouseReleasedHandler);
        // Kept so that OnDestroyed can unsubscribe from the same service; it stays empty when
        // nothing was subscribed.
        _input = input;
    } else {
        Engine::EngineLog::Error("GameManager: no input service; a touch cannot start the race");
    }
    Engine::Application::FocusLost().Add(this, &GameManager::OnFocusLost);
    _currentGameState = GameState::InMenu;
    // The first level is built right away, as there is no old one to clear; later builds go
    // through RebuildAtEndOfFrame.
    GenerateLevel();
    Engine::EngineLog::Info("Level Number: " + std::to_string(CurrentLevelNumber()));
    if (UIManager* hud = UIManager::Instance()) hud->SetLevelText(CurrentLevelNumber());
}

void GameManager::OnFrame() {
    if (!_isInstance) return;
    if (Engine::Input::KeyWentDown("W")) LevelComplete();
    if (Engine::Input::KeyWentDown("R")) RestartLevel();
    if (Engine::Input::KeyWentDown("Escape") || Engine::Input::KeyWentDown("P")) {
        // Pause ignores the menu and the result states, so these keys toggle only a race under
        // way.
        if (_currentGameState == GameState::Paused) Resume();
        else Pause();
    }
    if (_currentGameState == GameState::Gameplay) UpdateProgress();
}

void GameManager::UpdateProgress() {
    const PlayerController* player = Player();
    const Tarvex::LevelsGenerator* generator = LevelsGenerator();
    UIManager* hud = UIManager::Instance();
    if (!player || !generator || !hud) return;
    const float finishZ = generator->FinishPosition().z;
    if (finishZ == 0) return;  // no finish placed: there is no progress to show
    // The share of the way run, measured from z = 0: at z = 50 with the finish at 200 the slider
    // gets 0.25. It is not clamped here, so a runner past the finish gives more than 1.
    hud->SetSliderValue(player->GetTransform().Position().z / finishZ);
}

void GameManager::OnMouseReleasedHandler(const Lumeno::IMouseData&) {
    // The handler stays subscribed during the race and on the result pages, so this test is what
    // keeps later touches from starting a race again.
    if (_currentGameState != GameState::InMenu) return;
    // Only the start page starts a race: a touch on the settings page, or on a button, does not.
    const Lumeno::UIController* ui = Lumeno::UIController::Instance();
    // Without a UI controller the page cannot be checked, and the button test alone decides.
    if ((ui && ui->GetCurrentPageType() != StartPage) || OnButton(Engine::Input::PointerPosition())) return;
    ShowPage(GameplayPage);
    if (UIManager* hud = UIManager::Instance()) {
        const ::DataContainer* saved = SavedValues();
        hud->SetCoinCounterText(saved ? saved->Coins() : 0);
    }
    _currentGameState = GameState::Gameplay;
    RaceEvents::Raise({RaceEventKind::Start});
    if (Tarvex::LevelsGenerator* generator = LevelsGenerator()) generator->StartBots();
    Engine::Tweens::DelayedCall(kFightingDelay, [self = Engine::Ref<GameManager>(this)] {
        if (self) self->_isFightingAllowed = true;
    });
}

void GameManager::LevelComplete() {
    // Must come before the state changes: LeavePause acts only while the state is Paused, and
    // after the change time would stay at scale 0.
    LeavePause();
    SendProgression(Engine::AnalyticsClient::ProgressionStatus::Complete);
    Engine::EngineLog::Info(std::to_string(CurrentLevelNumber()));
    // The state is Win at once, though the page follows only after kWinPageDelay; in between,
    // progress is no longer updated and Pause has no effect.
    _currentGameState = GameState::Win;
    _isFightingAllowed = false;
    RaceEvents::Raise({RaceEventKind::Win});
    _winPageCall.Kill();
    // The call is kept so that a loss or a rebuild within the delay can cancel it; completing
    // again restarts the delay.
    _winPageCall = Engine::Tweens::DelayedCall(kWinPageDelay, [] { ShowPage(WinPage); });
}

void GameManager::LoseLevel() {
    LeavePause();
    SendProgression(Engine::AnalyticsClient::ProgressionStatus::Fail);
    _winPageCall.Kill();  // a loss after a win decides the page as well as the state
    ShowPage(LosePage);
    _currentGameState = GameState::Lose;
    _isFightingAllowed = false;
    RaceEvents::Raise({RaceEventKind::Lose});
}

// The saved level is left alone, so the same level number is built again.
void GameManager::RestartLevel() { RebuildFromStartPage(); }

void GameManager::NextLevel() {
    Engine::EngineLog::Info("Level Number DO: " + std::to_string(CurrentLevelNumber()));
    // The next level's zero-based index is the current one-based number: it stops at the largest
    // int, and a tampered negative saved level moves on from level 1.
    if (::DataContainer* saved = SavedValues()) saved->SetLevel(CurrentLevelNumber());
    Engine::EngineLog::Info("Level Number POSLE: " + std::to_string(CurrentLevelNumber()));
    // The new number has to be saved before the build at the end of the frame. Finishing level 5
    // (index 4) saves index 5, which is shown as level 6.
    RebuildFromStartPage();
    if (UIManager* hud = UIManager::Instance()) hud->SetLevelText(CurrentLevelNumber());
}

void GameManager::RebuildFromStartPage() {
    LeavePause();
    if (Tarvex::LevelsGenerator* generator = LevelsGenerator()) generator->DestroyLevel();
    if (LavaWave* lava = settings.lavaWave.Get()) lava->ResetLava();
    // A win page still waiting would otherwise open over the start page.
    _winPageCall.Kill();
    ShowPage(StartPage);
    _currentGameState = GameState::InMenu;
    _isFightingAllowed = false;
    RebuildAtEndOfFrame();
}

void GameManager::GenerateLevel() {
    if (Tarvex::LevelsGenerator* generator = LevelsGenerator())
        generator->GenerateLevel(kTrackLength, settings.botsCount);
    else Engine::EngineLog::Error("GameManager: no levels generator; no level is built");
}

void GameManager::RebuildAtEndOfFrame() {
    // Every request in one frame shares one build, made from the level number the last one left.
    if (_rebuildPending) return;
    _rebuildPending = true;
    ExecuteOnNextFrame([this] {
        // Cleared before the build, so a request made while the level is being generated schedules
        // another build instead of being dropped.
        _rebuildPending = false;
        GenerateLevel();
    });
}

void GameManager::SetActiveLava(bool active) {
    if (LavaWave* lava = settings.lavaWave.Get()) lava->GetGameObject().SetActive(active);
}

void GameManager::ExecuteOnNextFrame(std::function<void()> callback) {
    // The callback runs at the end of the frame, not in the next one, whatever the name says.
    StartRoutine(WaitForEndOfFrame(std::move(callback)));
}

// The callback is taken by value so that the coroutine owns it while suspended; a reference could
// dangle once the caller has returned.
Engine::Routine GameManager::WaitForEndOfFrame(std::function<void()> callback) {
    co_await Engine::EndOfFrame{};
    // Calling an empty std::function would throw.
    if (callback) callback();
}

void GameManager::OnDestroyed() {
    if (_isInstance) Engine::Application::FocusLost().Remove(this, &GameManager::OnFocusLost);
    // The input service outlives the scene; a handler left behind would call into a dead object.
    if (Lumeno::IInputController* input = _input.Get())
        input->OnMouseTouchedEvent().Remove(this, &GameManager::OnMouseReleasedHandler);
}

void GameManager::VisitRefs(Engine::RefVisitor& v) {
    v(settings.player);
    v(settings.lavaWave);
    v(settings.levelsGenerator);
}

}  // namespace Tarvex
