/*
 * Small UI components are called directly here, without the event system, and their effect is read
 * from rects, objects, time or the scene manager. MakeSafeArea builds a canvas with a stretched
 * child for the fitting tests, and Click supplies the event data for the button tests. The safe
 * area tests depend on when the helper runs: RecalculateCheck can be called by hand before the
 * first step, but that step performs a check itself and then removes the helper. The remaining
 * tests make the managers they need, or leave them out to check the error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/SceneManager.h"
#include "framework/core/TimeManager.h"
#include "framework/ui/DraggableUIElement.h"
#include "framework/ui/ObjectToggleButton.h"
#include "framework/ui/PauseButton.h"
#include "framework/ui/SafeAreaHelper.h"
#include "framework/ui/SceneButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace Lumeno;

namespace {

class ScreenHelpersTest : public Testing::TestWorld {
protected:
    /// A canvas with the helper on it and a full-screen child to fit.
    SafeAreaHelper* MakeSafeArea(float referenceHeight) {
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<UICanvas>()->referenceResolution = {1000, referenceHeight};
        root->AddComponent<UIRect>();
        // The member is overwritten on each call, so it refers to the child of the newest canvas.
        screen = GameObject::Create("Screen", root->GetTransform())->AddComponent<UIRect>();
        screen->anchorMin = {0, 0};
        screen->anchorMax = {1, 1};
        screen->sizeDelta = {-40, 0};  // horizontal margins the fit must keep
        auto* helper = root->AddComponent<SafeAreaHelper>();
        helper->settings.screenRect = screen;
        return helper;
    }

    // A single click as the buttons receive it, passed straight to OnClick.
    static PointerEventData Click() {
        PointerEventData data;
        data.clickCount = 1;
        return data;
    }

    UIRect* screen = nullptr;
};

}  // namespace

TEST_F(ScreenHelpersTest, SafeAreaFitsTheScreenRectVertically) {
    struct Case {
        const char* what;
        int width, height;
        float referenceHeight;
        Rect safe;
        float inset, fittedHeight;
    };
    // Expected values are in canvas units, which are pixels times referenceHeight / height. In the
    // first case the factor is 1000 / 2000, so a bottom edge at 100 pixels becomes 50 and a height
    // of 1800 becomes 900. In the third, the top inset is 1920 - 1869.5 = 50.5 pixels, cut to 50,
    // which leaves 1870. In the fourth, the factor is 0.5: the inset becomes 24.25 and the height
    // 960 - 24.25 = 935.75.
    const Case cases[] = {
        {"notch and bar", 1000, 2000, 1000, {0, 100, 1000, 1800}, 50, 900},
        {"whole screen", 1080, 1920, 1920, {0, 0, 1080, 1920}, 0, 1920},
        {"top edge in part pixels is cut to whole ones", 1080, 1920, 1920, {0, 0, 1080, 1869.5f}, 0, 1870},
        {"bottom inset in part pixels is kept", 1080, 1920, 960, {0, 48.5f, 1080, 1871.5f}, 24.25f, 935.75f},
        {"side insets are not applied", 2000, 1000, 1000, {80, 0, 1840, 1000}, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeArea(c.safe);
        MakeSafeArea(c.referenceHeight);
        // Taken before the step, since the helper does its fitting in that step. The horizontal
        // values must come out the same afterwards, even where the safe area has side insets.
        const Rect before = screen->WorldRect();
        Step();
        const Rect after = screen->WorldRect();
        EXPECT_FLOAT_EQ(after.y, c.inset);
        EXPECT_FLOAT_EQ(after.height, c.fittedHeight);
        EXPECT_FLOAT_EQ(after.x, before.x);
        EXPECT_FLOAT_EQ(after.width, before.width);
    }
}

TEST_F(ScreenHelpersTest, SafeAreaFitsOnceAndRemovesItself) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1800});
    SafeAreaHelper* helper = MakeSafeArea(1000);
    GameObject& root = helper->GetGameObject();
    helper->RecalculateCheck();
    // 100 pixels of 2000, on a canvas 1000 units high, make 50.
    EXPECT_FLOAT_EQ(screen->WorldRect().y, 50.f);
    // The offset of 7 serves as a marker: a repeated fit would put the rect back to 50, so 57
    // proves that nothing was recalculated.
    screen->anchoredPosition.y += 7;  // moved by someone else
    helper->RecalculateCheck();       // same screen size: no new fit
    EXPECT_FLOAT_EQ(screen->WorldRect().y, 57.f);
    Step();  // the start step checks again (same size) and removes the helper
    EXPECT_FLOAT_EQ(screen->WorldRect().y, 57.f);
    EXPECT_EQ(root.GetComponent<SafeAreaHelper>(), nullptr);
    // If this were followed, the bottom edge would go to 0.
    Screen::SetSafeArea({0, 0, 1000, 2000});
    Step();
    EXPECT_FLOAT_EQ(screen->WorldRect().y, 57.f) << "later changes are not followed";
}

TEST_F(ScreenHelpersTest, SafeAreaRefitsWhenTheScreenSizeChanged) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1800});
    SafeAreaHelper* helper = MakeSafeArea(1000);
    // Both checks are made by hand before any step, because the helper is gone after the first
    // one.
    helper->RecalculateCheck();
    Screen::SetSize(1000, 1000);
    Screen::SetSafeArea({0, 200, 1000, 600});
    helper->RecalculateCheck();
    // Screen and canvas are now both 1000 high, so pixels and units are equal and the safe area's
    // 200 and 600 carry over unchanged.
    EXPECT_FLOAT_EQ(screen->WorldRect().y, 200.f);
    EXPECT_FLOAT_EQ(screen->WorldRect().height, 600.f);
}

// Neither a canvas nor a screen rect is available here; the call has to return after a single
// report.
TEST_F(ScreenHelpersTest, SafeAreaWithoutItsRectsReportsOneError) {
    auto* helper = GameObject::Create("Loose")->AddComponent<SafeAreaHelper>();
    helper->Recalculate();
    EXPECT_EQ(LinesOf(LogType::Error).size(), 1u);
}

TEST_F(ScreenHelpersTest, DraggedElementFollowsTheFingerAtAnyCanvasScale) {
    struct Case {
        int screenHeight;
        Vector2 delta, moved;
    };
    // The canvas keeps its default settings, under which a screen 1920 high has one unit per
    // pixel. At 960 a pixel is two units, so 30 becomes 60; at 3840 it is half a unit, so 30
    // becomes 15.
    const Case cases[] = {{1920, {30, -12}, {30, -12}}, {960, {30, -12}, {60, -24}}, {3840, {30, -12}, {15, -6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        Screen::SetSize(c.screenHeight * 9 / 16, c.screenHeight);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<UICanvas>();
        GameObject* knob = GameObject::Create("Knob", root->GetTransform());
        auto* rect = knob->AddComponent<UIRect>();
        auto* drag = knob->AddComponent<DraggableUIElement>();
        const Vector2 start = rect->Position();
        PointerEventData data;
        data.delta = c.delta;
        drag->OnDrag(data);
        // The same delta is sent twice because drags must accumulate: at height 960, two moves of
        // 30 pixels end 120 units from the start.
        drag->OnDrag(data);
        EXPECT_FLOAT_EQ(rect->Position().x, start.x + 2 * c.moved.x);
        EXPECT_FLOAT_EQ(rect->Position().y, start.y + 2 * c.moved.y);
    }
}

TEST_F(ScreenHelpersTest, SceneButtonRequestsABackgroundChange) {
    SceneLoader::Register("Game", {[] { GameObject::Create("A"); }, [] { GameObject::Create("B"); }});
    GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    std::vector<SceneName> started;
    int percents = 0;
    SceneManager::Instance()->OnSceneLoadStartedEvent().Add([&](SceneName s) { started.push_back(s); });
    SceneManager::Instance()->OnSceneLoadPercentChangedEvent().Add([&](float) { ++percents; });
    auto* button = GameObject::Create("Play")->AddComponent<SceneButton>();
    button->settings.sceneName = Game;
    button->OnClick(Click());
    EXPECT_EQ(started, (std::vector<SceneName>{Game}));
    // The click itself yields one progress report, before any frame has run. That is what tells a
    // background request from an immediate one, and the scene is accordingly not active yet.
    EXPECT_EQ(percents, 1) << "a background load reports its progress";
    EXPECT_NE(SceneLoader::Active().Name(), "Game");
    Step(5);
    EXPECT_EQ(SceneLoader::Active().Name(), "Game");
}

TEST_F(ScreenHelpersTest, PauseButtonWritesItsFlagEveryTime) {
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    ITimeManager* time = TimeManager::Instance();
    // A scale other than 1 makes it visible whether resuming restores the earlier value or just
    // writes the normal speed.
    time->SetTimescale(0.5f);
    int pauseEvents = 0;
    time->OnPauseEvent().Add([&](bool) { ++pauseEvents; });
    auto* pause = GameObject::Create("Pause")->AddComponent<PauseButton>();
    pause->settings.isPaused = true;
    // Its isPaused setting is left at the default, which makes this the button that resumes.
    auto* resume = GameObject::Create("Resume")->AddComponent<PauseButton>();
    // Repeated clicks must not toggle the pause, and must not store the paused scale of 0 as the
    // one to return to; the 0.5 at the end checks that.
    for (int i = 0; i < 3; ++i) {
        pause->OnClick(Click());
        EXPECT_TRUE(time->IsPaused());
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.f);
    }
    // The event is sent on each click even though the state changes just once. The count is read
    // before the resume click so that it covers the pause clicks alone.
    EXPECT_EQ(pauseEvents, 3);
    resume->OnClick(Click());
    EXPECT_FALSE(time->IsPaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(ScreenHelpersTest, ToggleButtonFlipsItsObjectAndTwoClicksRestoreIt) {
    // Both starting states are tried, since a button that merely activated its object would pass
    // with an inactive one on the first click.
    for (bool startActive : {true, false}) {
        SCOPED_TRACE(startActive);
        GameObject* target = GameObject::Create("Panel");
        target->SetActive(startActive);
        auto* button = GameObject::Create("Toggle")->AddComponent<ObjectToggleButton>();
        button->settings.goToActivate = target;
        button->OnClick(Click());
        EXPECT_EQ(target->ActiveSelf(), !startActive);
        button->OnClick(Click());
        EXPECT_EQ(target->ActiveSelf(), startActive);
    }
}

// The first button has no object set, and the other two find no time manager and no scene manager.
// Each click has to return normally, with three errors logged in total.
TEST_F(ScreenHelpersTest, ButtonsWithoutTheirTargetReportAnError) {
    GameObject::Create("Toggle")->AddComponent<ObjectToggleButton>()->OnClick(Click());
    GameObject::Create("Pause")->AddComponent<PauseButton>()->OnClick(Click());
    GameObject::Create("Play")->AddComponent<SceneButton>()->OnClick(Click());
    EXPECT_EQ(LinesOf(LogType::Error).size(), 3u);
}
