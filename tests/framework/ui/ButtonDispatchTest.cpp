/*
 * Press, move and release events go in frame by frame, and the tests read the outcome from the
 * objects and rects the buttons act on. The fixture sets up an event system and a canvas, and
 * Element places a 200 by 200 target on that canvas. Pointer positions are in screen pixels while
 * element positions are in canvas units, so the two differ by a factor of two throughout.
 */
#include <gtest/gtest.h>

#include "framework/ui/DraggableUIElement.h"
#include "framework/ui/ObjectToggleButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Buttons driven through the dispatcher by pointer events, as a player's finger would.
class ButtonDispatchTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Screen::SetSize(540, 960);  // half the reference resolution: one pixel is two canvas units
        GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<UICanvas>();
    }
    GameObject* Element(const char* name, Vector2 centre) {
        auto* g = GameObject::Create(name, canvas->GetTransform());
        auto* rect = g->AddComponent<UIRect>();
        // Both anchors sit on the parent's origin corner, so centre counts from there in canvas
        // units: {100, 100} is pixel {50, 50}, where the tests press.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = {200, 200};
        g->AddComponent<UIImage>();
        return g;
    }
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(ButtonDispatchTest, TappingAToggleButtonFlipsItsObject) {
    GameObject* target = GameObject::Create("Panel");
    auto* button = Element("Toggle", {100, 100})->AddComponent<Lumeno::ObjectToggleButton>();
    button->settings.goToActivate = target;
    // Press and release share one frame here and must still count as a tap; the second tap spreads
    // them over two frames.
    Frame({InputEvent::Down({50, 50}), InputEvent::Up()});
    EXPECT_FALSE(target->ActiveSelf());
    Frame({InputEvent::Down({50, 50})});
    Frame({InputEvent::Up()});
    EXPECT_TRUE(target->ActiveSelf());
    Frame({InputEvent::Down({400, 400}), InputEvent::Up()});  // a miss
    EXPECT_TRUE(target->ActiveSelf());
}

TEST_F(ButtonDispatchTest, DraggingMovesTheElementWithTheFinger) {
    GameObject* knob = Element("Knob", {100, 100});
    knob->AddComponent<Lumeno::DraggableUIElement>();
    auto* rect = knob->GetComponent<UIRect>();
    const Vector2 start = rect->Position();
    Frame({InputEvent::Down({50, 50})});
    // Moves carry pixel deltas. Using one frame per axis also checks that successive moves add up
    // instead of replacing each other.
    Frame({InputEvent::MoveBy({10, 0})});
    Frame({InputEvent::MoveBy({0, 5})});
    Frame({InputEvent::Up()});
    EXPECT_EQ(rect->Position(), start + Vector2(20, 10)) << "10 and 5 pixels are 20 and 10 canvas units";
}
