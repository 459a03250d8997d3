#pragma once
// The race controller of the game scene: owns the race state, builds the first level before the
// first frame, turns the first touch on the start page into the start of the race, ends the race
// as a win (LevelComplete) or a loss (LoseLevel), and rebuilds the track for the same level
// (RestartLevel) or the next one (NextLevel). It reports level ends to analytics and starts the
// social SDK. Race timers (fighting allowed, win page) count unscaled time so they also fire while
// the game is hidden (time scale 0).
//
// Pause: the pause button, Escape or P, the window losing focus and the game being hidden
// (minimised) turn a running race into `Paused`: time stands still, sounds pause and the pause page
// shows. Resume carries on exactly where the race stood; Restart rebuilds the level. Escape or P
// again also resumes. A hidden game stays paused when it is shown again, until the player resumes.
//
// Debug keys: W completes the level, R restarts it, in every state.
#include <functional>

#include "framework/core/SingleInstance.h"
#include "framework/input/IInputController.h"
#include "framework/input/IMouseData.h"
#include "game/race/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"

namespace Tarvex {

class LavaWave;
class LevelsGenerator;
class PlayerController;

class GameManager final : public Engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    /// Track length requested from the generator, units along +z.
    static constexpr float kTrackLength = 150.f;
    /// Delay after the race start before runners may fight, unscaled seconds.
    static constexpr float kFightingDelay = 3.f;
    /// Delay between LevelComplete and the win page, unscaled seconds.
    static constexpr float kWinPageDelay = 1.f;

    struct Settings {
        Engine::Ref<Tarvex::PlayerController> player{};
        Engine::Ref<Tarvex::LavaWave> lavaWave{};
        Engine::Ref<Tarvex::LevelsGenerator> levelsGenerator{};
        /// Bots requested for every level.
        int botsCount = 0;
    };
    Settings settings;

    GameManager() = default;
    explicit GameManager(Settings s) : settings(std::move(s)) {}

    /// The live race controller, or null.
    static GameManager* Instance() { return Lumeno::SingleInstance<GameManager>::Get(); }

    Tarvex::PlayerController* Player() const { return settings.player.Get(); }
    /// The live race's player runner, or null: what race moments are matched against.
    static const Engine::GameObject* PlayerObject();
    Tarvex::LevelsGenerator* LevelsGenerator() const;

    /// `Win` from creation until the step before the first frame sets `InMenu`.
    GameState CurrentGameState() const { return _currentGameState; }
    void SetCurrentGameState(GameState state) { _currentGameState = state; }
    bool IsFightingAllowed() const { return _isFightingAllowed; }
    void SetIsFightingAllowed(bool allowed) { _isFightingAllowed = allowed; }

    /// Win: analytics complete event, fighting off, win page 1 s later. Checks no state: whichever
    /// of the two ends comes last decides the state and the page.
    void LevelComplete();
    /// Loss: analytics fail event, lose page at once, fighting off. Checks no state.
    void LoseLevel();
    /// Rebuilds the same level (same seed) at the end of the frame and returns to the start page.
    void RestartLevel();
    /// Saves the next level number and rebuilds at the end of the frame.
    void NextLevel();
    /// A running race (`Gameplay`) stops: time scale 0, sounds paused, pause page. Else nothing.
    void Pause();
    /// A paused race runs on from where it stood. Else nothing.
    void Resume();
    /// Switches the lava wave's object on or off.
    void SetActiveLava(bool active);
    /// Runs `callback` once at the end of the current frame (after rendering). Called from inside
    /// such a callback, it runs at the end of the next frame.
    void ExecuteOnNextFrame(std::function<void()> callback);

    /// Start of the race; subscribed to the pointer's touched event (the argument is not used).
    void OnMouseReleasedHandler(const Lumeno::IMouseData& mouseData);
    void OnSocialSdkInitialized();
    void OnSocialSdkVisibilityChanged(bool isGameShow);

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    Engine::Routine WaitForEndOfFrame(std::function<void()> callback);
    void GenerateLevel();
    /// What RETRY and NEXT share: the race and its level go, the start page shows, and the level
    /// is built again at the end of the frame.
    void RebuildFromStartPage();
    /// Destroyed levels are rebuilt once at the end of the frame, however many asked.
    void RebuildAtEndOfFrame();
    void UpdateProgress();
    /// Leaving a paused race other than by Resume: time runs again and its paused sounds go.
    void LeavePause();
    void OnFocusLost();

    GameState _currentGameState = GameState::Win;
    bool _isFightingAllowed = false;
    bool _isInstance = false;
    bool _rebuildPending = false;
    /// The win page's delayed call; a later loss or rebuild cancels it.
    Engine::TweenHandle _winPageCall;
    /// The input service the start handler is subscribed to, to unsubscribe when destroyed.
    Engine::Ref<Lumeno::IInputController> _input;
};

}  // namespace Tarvex
