/*
 * Scene changes are requested from the scene manager, and the tests check when the loading overlay
 * appears, how its bar fills and when it hides again. The fixture registers two small scenes,
 * makes the manager and then an overlay, and writes every show, hide and progress event into one
 * record together with the bar's fill at that moment. Comparing the record therefore checks the
 * order of events and the state of the bar at once. Further tests cover interrupted and failed
 * loads, and which overlay holds the events when a second is made or the first is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/SceneManager.h"
#include "framework/ui/DefaultLoadingCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace Lumeno;

namespace {

class LoadingCanvasTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // A tiny scene that takes a few frames to load in the background.
        SceneLoader::Register("Game", {[] { GameObject::Create("A"); }, [] { GameObject::Create("B"); },
                                       [] { GameObject::Create("C"); }});
        SceneLoader::Register("InitScene", {[] { GameObject::Create("Init"); }});
        // The manager has to exist before the overlay, which attaches itself to the manager's load
        // events.
        GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        scenes = SceneManager::Instance();
        overlay = MakeOverlay("LoadingCanvas");
        // The show event comes after the hook, so it sees the bar as the hook left it.
        overlay->OnShowEvent().Add([this](bool s) { record.push_back((s ? "show " : "hide ") + Fill()); });
        scenes->OnSceneLoadPercentChangedEvent().Add([this](float) { record.push_back("bar " + Fill()); });
    }

    // The overlay as start-up makes it: a copy of a template, with its bar as a child.
    DefaultLoadingCanvas* MakeOverlay(const std::string& name) {
        GameObject* tpl = GameObject::CreateTemplate(name);
        auto* canvas = tpl->AddComponent<DefaultLoadingCanvas>();
        GameObject* bar = GameObject::Create("Bar", tpl->GetTransform());
        bar->AddComponent<UIRect>();
        // The reference is set on the template and points at the template's own child, so
        // instantiating has to redirect it to the child of the copy.
        canvas->settings.loadingBar = bar->AddComponent<UIImage>();
        // Half full is neither of the end values the tests expect, so a recorded 0.00 or 1.00
        // shows that the overlay set the bar itself.
        canvas->settings.loadingBar->SetFillAmount(0.5f);
        return GameObject::Instantiate(*tpl)->GetComponent<DefaultLoadingCanvas>();
    }

    UIImage& Bar() const { return *overlay->settings.loadingBar; }
    // Keeps four characters of the six-decimal text, which cuts instead of rounding: 0.5 gives
    // "0.50" and 0.999 gives "0.99", so "1.00" means the bar is really full.
    std::string Fill() const { return std::to_string(Bar().FillAmount()).substr(0, 4); }
    bool Visible() const { return overlay->GetGameObject().ActiveSelf(); }

    ISceneManager* scenes = nullptr;
    DefaultLoadingCanvas* overlay = nullptr;
    std::vector<std::string> record;
};

}  // namespace

TEST_F(LoadingCanvasTest, FirstOverlayOwnsTheEventsStartsHiddenAndPersists) {
    EXPECT_EQ(LoadingCanvas::Instance(), overlay);
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(overlay->GetGameObject().IsPersistent());
    EXPECT_EQ(overlay->settings.loadingBar.Get(), overlay->GetGameObject().ChildAt(0).GetComponent<UIImage>())
        << "the copy's bar is its own";
}

TEST_F(LoadingCanvasTest, BackgroundChangeShowsProgressThenHidesWithAFullBar) {
    Ref<DefaultLoadingCanvas> ref = overlay;
    scenes->ChangeScene(Game, true);
    EXPECT_TRUE(Visible());
    // Both entries are present before any frame has run, so the overlay is up and empty by the
    // time ChangeScene returns.
    ASSERT_EQ(record, (std::vector<std::string>{"show 0.00", "bar 0.00"}));
    Step(10);
    ASSERT_TRUE(ref) << "the overlay survives the scene change";
    EXPECT_EQ(SceneLoader::Active().Name(), "Game");
    EXPECT_FALSE(Visible());
    EXPECT_FLOAT_EQ(Bar().FillAmount(), 1.f);
    EXPECT_EQ(record.back(), "hide 1.00");
    std::vector<float> bars;
    // Skips the first entry (show) and the last (hide). What is left has the form "bar 0.33", and
    // the number starts at character 4.
    for (std::size_t i = 1; i + 1 < record.size(); ++i) bars.push_back(std::stof(record[i].substr(4)));
    EXPECT_GE(bars.size(), 2u);
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    // Progress events stop short of full; the 1.00 is set on the way to hiding.
    EXPECT_LT(bars.back(), 1.f);
}

TEST_F(LoadingCanvasTest, ImmediateChangeShowsAndHidesWithinTheCall) {
    scenes->ChangeScene(InitScene, false);
    // There is no "bar" entry, because an immediate change reports no progress.
    EXPECT_EQ(record, (std::vector<std::string>{"show 0.00", "hide 1.00"}));
    EXPECT_FALSE(Visible());
}

TEST_F(LoadingCanvasTest, InterruptedLoadHidesWithAFullBarAndTheNewLoadShowsAgain) {
    scenes->ChangeScene(Game, true);
    Step();
    // Drops what the first load recorded, so the next comparison starts with the interruption.
    record.clear();
    scenes->ChangeScene(InitScene, true);
    // The abandoned load is closed with its own hide before the new one shows, so each show has
    // its matching hide.
    EXPECT_EQ(record, (std::vector<std::string>{"hide 1.00", "show 0.00", "bar 0.00"}));
    EXPECT_TRUE(Visible());
    Step(10);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(SceneLoader::Active().Name(), "InitScene");
}

TEST_F(LoadingCanvasTest, FailedLoadStillHidesTheOverlay) {
    SceneLoader::ClearRegistrations();  // the requested scene no longer exists
    scenes->ChangeScene(Game, true);
    // The failure is found within the call: the overlay is hidden again without a frame passing
    // and without any progress entry.
    EXPECT_EQ(record, (std::vector<std::string>{"show 0.00", "hide 1.00"}));
    EXPECT_EQ(LinesOf(LogType::Error).size(), 1u);
}

TEST_F(LoadingCanvasTest, SecondOverlayDestroysItselfAndTheFirstKeepsTheEvents) {
    DefaultLoadingCanvas* second = MakeOverlay("Another");
    // Holds the object through a Ref, which tests false once the object is destroyed; a plain
    // pointer could not be checked after the step.
    Ref<GameObject> secondObject = &second->GetGameObject();
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(LoadingCanvas::Instance(), overlay);
    scenes->ChangeScene(InitScene, false);
    EXPECT_EQ(record, (std::vector<std::string>{"show 0.00", "hide 1.00"}));
}

TEST_F(LoadingCanvasTest, DestroyedOverlayLeavesTheSceneEventsToTheNextOneMade) {
    GameObject::DestroyImmediate(&overlay->GetGameObject());
    // The fixture listens to the percent event but not to this one, so any handler left here would
    // belong to the destroyed overlay.
    EXPECT_FALSE(scenes->OnSceneLoadStartedEvent().HasHandlers());
    EXPECT_EQ(LoadingCanvas::Instance(), nullptr);
    // The change has to be immediate: a background one would send a percent event, and the
    // fixture's handler for that reads the bar through overlay, which is gone at this point.
    scenes->ChangeScene(InitScene, false);  // must not reach the destroyed overlay
    EXPECT_EQ(SceneLoader::Active().Name(), "InitScene");

    // Storing the new overlay in the member also redirects the fixture's percent handler, which
    // looks it up on each event.
    overlay = MakeOverlay("Replacement");
    Ref<GameObject> replacement = &overlay->GetGameObject();
    // Gives the replacement the same frame in which a surplus overlay would remove itself.
    Step();
    ASSERT_TRUE(replacement) << "no live overlay held the scene events";
    EXPECT_EQ(LoadingCanvas::Instance(), overlay);
    scenes->ChangeScene(Game, true);
    EXPECT_TRUE(Visible());
    Step(10);
    EXPECT_FALSE(Visible());
    EXPECT_FLOAT_EQ(Bar().FillAmount(), 1.f);
}
