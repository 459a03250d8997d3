/*
 * Plays the game by queueing touch events, one decision per frame based on the game state. In the
 * menu it waits, then presses a free point to start; during the race it keeps that touch down and
 * drags it sideways towards the x chosen by the planner; after the race it lifts the touch and
 * taps the button of the page shown. _holding records whether a touch is down and _tapping that it
 * is a button tap, due for release on the next frame.
 */
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <array>
#include <optional>

#include "framework/ui/UIController.h"
#include "game/race/GameManager.h"
#include "game/race/LevelsGenerator.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace Tarvex {
namespace {

constexpr const char* kNextButton = "NextButton";
constexpr const char* kRetryButton = "RetryButton";

Engine::Vector2 ScreenSize() {
    return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
}

/// A point of the screen where a touch hits no button.
Engine::Vector2 FreePoint() {
    const Engine::Vector2 size = ScreenSize();
    // Mid-height is tried first, then points further away on both sides; if a button covers all
    // five, the centre is returned anyway.
    constexpr std::array<float, 5> heights{0.5f, 0.4f, 0.6f, 0.3f, 0.7f};
    for (float h : heights) {
        const Engine::Vector2 point{size.x / 2, size.y * h};
        const Engine::GameObject* top = Engine::UIEventSystem::RaycastTop(point);
        if (!top || !top->GetComponentInParent<Engine::UIButton>()) return point;
    }
    return {size.x / 2, size.y / 2};
}

/// The middle of the named button in screen pixels, when it shows.
std::optional<Engine::Vector2> ButtonPoint(const char* name) {
    const Engine::GameObject* button = Engine::GameObject::Find(name);
    if (!button || !button->ActiveInHierarchy()) return std::nullopt;
    const Engine::UIRect* rect = button->GetComponent<Engine::UIRect>();
    const Engine::UICanvas* canvas = rect ? rect->Canvas() : nullptr;
    if (!canvas) return std::nullopt;
    const Engine::Rect r = rect->WorldRect();
    // The rectangle's centre is in canvas units; the scale factor turns it into the pixels that
    // input events use.
    return Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2} * canvas->ScaleFactor();
}

bool PageShows(PageType page) {
    const Lumeno::UIController* ui = Lumeno::UIController::Instance();
    return ui && ui->GetCurrentPageType() == page;
}

}  // namespace

void Autopilot::OnFrame() {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->Player()) {
        if (_holding) Release();
        return;
    }
    // Handled before the state switch, so a tap's down and up fall in separate frames even if the
    // tap has already changed the game state.
    if (_tapping) {
        Release();
        _tapping = false;
        return;
    }
    switch (manager->CurrentGameState()) {
        case GameState::InMenu: InMenu(); break;
        case GameState::Gameplay: Race(); break;
        // AfterRace runs even with a null name, because the touch held since the race must be
        // lifted before the page appears.
        case GameState::Win: AfterRace(PageShows(WinPage) ? kNextButton : nullptr); break;
        case GameState::Lose: AfterRace(PageShows(LosePage) ? kRetryButton : nullptr); break;
        case GameState::Paused: break;
    }
    if (manager->CurrentGameState() != GameState::InMenu) _menuFrames = 0;
}

void Autopilot::OnDisabled() {
    // Without this the queued touch would stay down with nothing left to lift it.
    if (_holding) Release();
    _tapping = false;
}

void Autopilot::InMenu() {
    // The touch that starts the race reaches the race controller during the frame after it was
    // queued; only a touch left unanswered for long is lifted and tried again.
    if (_holding) {
        // The count is not reset on release, so the next frame can press again without a second
        // full wait.
        if (++_menuFrames >= kSettleFrames) Release();
        return;
    }
    const LevelsGenerator* generator = GameManager::Instance()->LevelsGenerator();
    if (!generator || !generator->CurrentLevel() || !PageShows(StartPage)) return;
    if (++_menuFrames < kSettleFrames) return;
    _menuFrames = 0;
    _anchor = FreePoint();
    // Makes the first race frame plan at once. The touch pressed below is carried into the race,
    // with _anchor as the origin of its drag.
    _planFrames = 0;
    Press(_anchor);
}

void Autopilot::Race() {
    const PlayerController* player = GameManager::Instance()->Player();
    const Engine::Vector3 runner = player->GetTransform().Position();
    if (!_holding) {
        _anchor = FreePoint();
        Press(_anchor);
    }
    // After a plan the counter runs from kPlanEvery - 1 down to 1 on frames that reuse _targetX;
    // at 0 it plans again, so planning happens once every kPlanEvery race frames.
    if (_planFrames-- <= 0) {
        const PersonController* person = player->PersonController();
        _targetX = _planner.TargetX(runner, person ? person->Speed() + person->AdditionalSpeed() : 0.f);
        _planFrames = kPlanEvery - 1;
    }
    // The drag is a signed share of the screen width that shrinks to 0 as the runner reaches the
    // target, bringing the touch back to the anchor.
    const float drag = std::clamp(kSteerGain * (_targetX - runner.x), -kMaxDrag, kMaxDrag);
    const Engine::Vector2 size = ScreenSize();
    // Measured from the anchor each frame, not added to the last position: on a 1080-pixel width,
    // anchor 540 and drag 0.25 give 810. The clamp keeps the touch on the screen.
    const float x = std::clamp(_anchor.x + drag * size.x, 0.f, size.x - 1);
    Engine::Input::Enqueue(Engine::InputEvent::MoveTo({x, _anchor.y}));
}

void Autopilot::AfterRace(const char* buttonName) {
    // Lifting takes a frame of its own, so the button press comes on a later frame as a fresh
    // touch.
    if (_holding) {
        Release();
        return;
    }
    if (!buttonName) return;
    if (const std::optional<Engine::Vector2> point = ButtonPoint(buttonName)) {
        Press(*point);
        _tapping = true;
    }
}

void Autopilot::Press(Engine::Vector2 at) {
    Engine::Input::Enqueue(Engine::InputEvent::Down(at));
    _holding = true;
}

void Autopilot::Release() {
    Engine::Input::Enqueue(Engine::InputEvent::Up());
    _holding = false;
}

}  // namespace Tarvex
