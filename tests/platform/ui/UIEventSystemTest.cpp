/*
 * Feeds simulated pointer input through a UIEventSystem and checks which elements receive clicks
 * and drags. Each test lays out hit targets with Button, and the Probe on each target writes its
 * callbacks as text into the fixture's list. Comparing the whole list also catches callbacks that
 * should not have come. Input is in pixels while layout is in canvas units, two per pixel on this
 * screen, so a hit is worked out by doubling the pixel position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Probes are made through AddComponent, which passes them nothing, so they find the running test's
// list through this pointer. It is set from SetUp to TearDown and must be set whenever a Probe
// callback runs.
std::vector<std::string>* g_calls = nullptr;

/// Records every click and drag it receives.
class Probe final : public Component {
    ENGINE_COMPONENT(Probe)
public:
    void OnClick(const PointerEventData& e) override {
        g_calls->push_back(Name() + " click at " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)));
    }
    void OnDrag(const PointerEventData& e) override {
        g_calls->push_back(Name() + " drag " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
    }
};

class UIEventSystemTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_calls = &calls;
        // 540x960 pixels for a 1080x1920 canvas: one pixel is two canvas units.
        Screen::SetSize(540, 960);
        dispatcher = GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<UICanvas>();
    }
    void TearDown() override {
        g_calls = nullptr;
        TestWorld::TearDown();
    }

    /// A hit target with a probe, `size` canvas units centred at `centre` (canvas units).
    GameObject* Button(const char* name, Transform& parent, Vector2 centre, Vector2 size) {
        auto* g = GameObject::Create(name, parent);
        auto* rect = g->AddComponent<UIRect>();
        // Equal anchors in the parent's lower-left corner make anchoredPosition a plain offset
        // from that corner, whatever the parent's size.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        g->AddComponent<UIImage>();
        g->AddComponent<Probe>();
        return g;
    }

    UIEventSystem* dispatcher = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(UIEventSystemTest, ClickGoesToTheTopmostElementUnderThePointer) {
    auto& t = canvas->GetTransform();
    // Back spans canvas 0..400 and Front 200..400 on both axes, so sibling order decides where
    // they overlap.
    auto* back = Button("Back", t, {200, 200}, {400, 400});
    Button("Front", t, {300, 300}, {200, 200});                     // later sibling: drawn above Back
    Button("Child", back->GetTransform(), {100, 100}, {100, 100});  // child of Back, inside it at 50..150

    struct Case {
        Vector2 pixels;
        const char* expected;  // empty: nothing hit
    };
    const Case cases[] = {
        {{20, 20}, "Back click at 20,20"},       // canvas (40,40): only Back
        {{50, 50}, "Child click at 50,50"},      // canvas (100,100): Child above its parent
        {{150, 150}, "Front click at 150,150"},  // canvas (300,300): Front above Back
        {{260, 260}, ""},                        // outside everything
    };
    for (const Case& c : cases) {
        calls.clear();
        Tap(c.pixels);
        const std::vector<std::string> expected =
            *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        // Comparing the full list shows that a click on Child is not passed on to Back, its
        // parent.
        EXPECT_EQ(calls, expected) << c.pixels.x << "," << c.pixels.y;
    }
}

TEST_F(UIEventSystemTest, InactiveDisabledAndNonTargetElementsAreNotHit) {
    auto& t = canvas->GetTransform();
    // Lies lowest, with the later siblings centred on the same point, so a click that arrives here
    // has passed over them.
    Button("Under", t, {100, 100}, {200, 200});
    auto* inactive = Button("Inactive", t, {100, 100}, {200, 200});
    inactive->SetActive(false);
    auto* disabled = Button("Disabled", t, {100, 100}, {200, 200});
    disabled->GetComponent<UIImage>()->SetEnabled(false);
    auto* label = Button("Label", t, {100, 100}, {200, 200});
    label->GetComponent<UIImage>()->raycastTarget = false;
    auto* text = GameObject::Create("Text", t);
    auto* rect = text->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {100, 100};
    text->AddComponent<UIText>()->raycastTarget = false;

    Tap({50, 50});
    EXPECT_EQ(calls, std::vector<std::string>{"Under click at 50,50"});
    // Text has no Probe, so a hit on it would only leave the list empty; asking for the top
    // element names the winner directly. Under was created first and is therefore child 0.
    EXPECT_EQ(UIEventSystem::RaycastTop({50, 50}), &t.Children()[0]->GetGameObject());
}

TEST_F(UIEventSystemTest, DragsReportPixelDeltasToThePressedElementAndClickNeedsReleaseOverIt) {
    Button("Handle", canvas->GetTransform(), {100, 100}, {200, 200});
    Button("Other", canvas->GetTransform(), {600, 100}, {200, 200});
    // The pointer goes through pixels 50,50, then 60,50, then 57,54, then 297,54. Handle covers
    // 0..100 across and Other 250..350, so the release falls on Other while the drags stay with
    // the pressed Handle.
    Frame({InputEvent::Down({50, 50})});
    Frame({InputEvent::MoveBy({10, 0})});
    Frame({});  // no movement: no drag
    Frame({InputEvent::MoveBy({-3, 4})});
    Frame({InputEvent::MoveBy({240, 0})});  // leaves the element: still dragged
    Frame({InputEvent::Up()});              // released over Other: no click anywhere
    EXPECT_EQ(calls, (std::vector<std::string>{"Handle drag 10,0", "Handle drag -3,4", "Handle drag 240,0"}));

    calls.clear();
    // This time the pointer ends at 55,55, still over Handle. The drag does not cancel the click,
    // which follows it and reports the release position.
    Frame({InputEvent::Down({50, 50})});
    Frame({InputEvent::MoveBy({5, 5})});
    Frame({InputEvent::Up()});
    EXPECT_EQ(calls, (std::vector<std::string>{"Handle drag 5,5", "Handle click at 55,55"}));
}

TEST_F(UIEventSystemTest, NothingIsRoutedWithoutALiveDispatcherOrToADestroyedTarget) {
    auto* button = Button("Button", canvas->GetTransform(), {100, 100}, {200, 200});
    dispatcher->SetEnabled(false);
    Tap({50, 50});
    EXPECT_TRUE(calls.empty());

    dispatcher->SetEnabled(true);
    Frame({InputEvent::Down({50, 50})});
    // Destroying at once, between two frames, means the pressed element is already gone when the
    // movement and the release arrive.
    GameObject::DestroyImmediate(button);
    Frame({InputEvent::MoveBy({1, 0}), InputEvent::Up()});
    EXPECT_TRUE(calls.empty());
}

TEST_F(UIEventSystemTest, AButtonRaisesClickedForItsOwnClicksOnlyAndACopyStartsUnbound) {
    auto* ok = Button("Ok", canvas->GetTransform(), {200, 200}, {200, 200});
    auto* button = ok->AddComponent<UIButton>();
    int clicks = 0;
    button->Clicked().Add([&] { ++clicks; });
    Tap({100, 100});  // canvas (200, 200): on the button
    Tap({400, 400});  // elsewhere
    EXPECT_EQ(clicks, 1);

    GameObject* copy = GameObject::Instantiate(*ok, canvas->GetTransform());
    // Adding 10 instead of 1 tells the listeners apart: 1 + 10 = 11. A copy that had inherited the
    // first listener would give 12, and a click on the original alone 2.
    copy->GetComponent<UIButton>()->Clicked().Add([&] { clicks += 10; });
    Tap({100, 100});  // the copy, the later sibling, lies on top and takes the click
    EXPECT_EQ(clicks, 11) << "only the copy's own listener ran";
}
