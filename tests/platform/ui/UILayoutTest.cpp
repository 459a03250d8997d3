/*
 * Checks how UICanvas scales the screen and how UIRect turns anchors, pivot, position and size
 * into a rectangle in canvas units, mostly against numbers worked out by hand. The fixture
 * supplies a canvas with a rect of its own, and the tests hang further rects under it. Rectangles
 * are read back after a change of screen or fields without any layout call in between, so
 * WorldRect must reflect the current values. Image fill, material copies and the choice of the
 * current UIEventSystem are covered at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Material.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// EXPECT_FLOAT_EQ allows a difference of 4 units in the last place, so expected values must be
// right to float precision, not just roughly.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

class UILayoutTest : public Testing::TestWorld {
protected:
    // The canvas object gets a UIRect too, which spans the whole canvas and is the parent area for
    // rects added under root. Tests that set no screen size count on a canvas of 1080 x 1920
    // units.
    void SetUp() override {
        TestWorld::SetUp();
        root = GameObject::Create("Canvas");
        canvas = root->AddComponent<UICanvas>();
        root->AddComponent<UIRect>();
    }

    UIRect* AddRect(GameObject& parent, const char* name) {
        return GameObject::Create(name, parent.GetTransform())->AddComponent<UIRect>();
    }

    GameObject* root = nullptr;
    UICanvas* canvas = nullptr;
};

}  // namespace

TEST_F(UILayoutTest, CanvasScalesReferenceHeightToScreenHeight) {
    struct Case {
        int width, height;
        float scale, canvasWidth;
    };
    // The scale is screen height / 1920 and the canvas width is screen width / scale: 2400 / 1920
    // = 1.25, then 1080 / 1.25 = 864. The canvas height therefore stays 1920 on each screen.
    const Case cases[] = {
        {1080, 1920, 1.f, 1080.f},   // reference screen
        {540, 960, 0.5f, 1080.f},    // same aspect, half the pixels
        {1080, 2400, 1.25f, 864.f},  // taller phone: width shrinks in canvas units
        {1920, 1080, 0.5625f, 3413.3333f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_NEAR(canvas->Size().x, c.canvasWidth, 1e-3);
        EXPECT_FLOAT_EQ(canvas->Size().y, 1920.f);
        ExpectRect(root->GetComponent<UIRect>()->WorldRect(), 0, 0, canvas->Size().x, 1920.f);
    }
    // Still uses the last case's screen, 1920 x 1080, hence the scale of 0.5625.
    EXPECT_FLOAT_EQ(canvas->ScreenToCanvas({100, 50}).x, 100.f / 0.5625f);
}

TEST_F(UILayoutTest, DegenerateReferenceOrScreenHeightKeepsScaleOne) {
    // Dividing the screen height by this zero would give no usable scale, so 1 is expected
    // instead.
    canvas->referenceResolution = {1080, 0};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
    canvas->referenceResolution = {1080, 1920};
    // The reference is valid again, so only the screen is at fault here. Its height of zero would
    // make the scale 0, by which ScreenToCanvas could not divide.
    Screen::SetSize(0, 0);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
}

TEST_F(UILayoutTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    };
    // Parent is the 1080 x 1920 canvas.
    const Case cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {450, 890, 200, 100}},
        {"bottom-left corner pivot", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 100}, {30, 40, 200, 100}},
        {"top-right corner pivot", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {200, 100}, {850, 1780, 200, 100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        {"horizontal stretch, top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 150}, {0, 1760, 1080, 150}},
        {"stretch with shifted pivot", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {5, 5, 1070, 1910}},
        {"anchor span", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 60}, {270, 930, 540, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rects of earlier cases stay under root, since siblings have no influence on each other's
        // layout.
        UIRect* r = AddRect(*root, c.what);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.sizeDelta;
        ExpectRect(r->WorldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UILayoutTest, ChildLaysOutInsideItsParentAndFollowsTheScreen) {
    UIRect* panel = AddRect(*root, "Panel");
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 0.5f};
    panel->sizeDelta = {-100, 0};  // 50 units margin left and right, lower half
    // The button's parent area is looked up past this object, to the nearest ancestor that has a
    // rect: ParentRect gives the panel's rectangle.
    auto* between = GameObject::Create("Plain", panel->GetGameObject().GetTransform());  // no rect of its own
    UIRect* button = AddRect(*between, "Button");
    button->anchorMin = button->anchorMax = {1, 1};
    button->pivot = {1, 1};
    button->sizeDelta = {100, 40};
    ExpectRect(panel->WorldRect(), 50, 0, 980, 960);
    ExpectRect(button->ParentRect(), 50, 0, 980, 960);
    // The panel's top-right corner is (50 + 980, 960), and with pivot {1, 1} the button hangs from
    // it: 1030 - 100 = 930 and 960 - 40 = 920.
    ExpectRect(button->WorldRect(), 930, 920, 100, 40);

    Screen::SetSize(1080, 2400);  // canvas becomes 864 x 1920
    // The fixed margins stay while the stretched width shrinks to 864 - 100 = 764. The panel's
    // right edge moves to 814, which takes the button to 814 - 100 = 714.
    ExpectRect(panel->WorldRect(), 50, 0, 764, 960);
    ExpectRect(button->WorldRect(), 714, 920, 100, 40);
    EXPECT_EQ(button->Canvas(), canvas);
}

TEST_F(UILayoutTest, RectOutsideAnyCanvasUsesAnEmptyParent) {
    UIRect* loose = GameObject::Create("Loose")->AddComponent<UIRect>();
    loose->sizeDelta = {20, 10};
    loose->anchoredPosition = {100, 100};
    // The missing parent counts as an empty rectangle at the origin, so the centred pivot sits at
    // 100,100 and the corner at 100 - 10 and 100 - 5.
    ExpectRect(loose->WorldRect(), 90, 95, 20, 10);
    EXPECT_EQ(loose->Canvas(), nullptr);
}

TEST_F(UILayoutTest, BottomEdgeAnchoringKeepsTheOtherAxis) {
    struct Case {
        float pivotY, inset, size;
    };
    const Case cases[] = {{0.5f, 50, 900}, {0, 0, 1920}, {1, 120, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivotY << " inset " << c.inset);
        UIRect* r = AddRect(*root, "Fit");
        r->anchorMin = {0, 0.3f};
        r->anchorMax = {1, 0.7f};
        r->pivot = {0.5f, c.pivotY};
        r->sizeDelta = {-80, 10};
        r->anchoredPosition = {7, 33};
        // Replaces the vertical anchors, position and size but leaves the horizontal ones. The
        // pivot must not shift the result: in the first case it has to sit at 50 + 0.5 * 900 = 500
        // for the lower edge to be at 50. Across, x stays 540 + 7 - 500 = 47.
        r->SetInsetAndSizeFromParentEdge(UIRect::Edge::Bottom, c.inset, c.size);
        ExpectRect(r->WorldRect(), 47, c.inset, 1000, c.size);
        EXPECT_FLOAT_EQ(r->anchorMin.y, 0.f);
        EXPECT_FLOAT_EQ(r->anchorMax.y, 0.f);
        EXPECT_FLOAT_EQ(r->anchorMin.x, 0.f);
        EXPECT_FLOAT_EQ(r->anchorMax.x, 1.f);
    }
}

TEST_F(UILayoutTest, EdgeAnchoringOnEveryEdge) {
    struct Case {
        UIRect::Edge edge;
        float start;  // lower coordinate on the edge's axis
    };
    // Inset 10 and size 60 on a 1080 x 1920 parent.
    const Case cases[] = {
        {UIRect::Edge::Left, 10},
        {UIRect::Edge::Right, 1010},
        {UIRect::Edge::Bottom, 10},
        {UIRect::Edge::Top, 1850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        UIRect* r = AddRect(*root, "Edge");
        // An off-centre pivot that differs per axis exposes a mix-up of axes or of near and far
        // edges, which a centred one could hide.
        r->pivot = {0.25f, 0.75f};
        r->sizeDelta = {200, 100};
        r->anchoredPosition = {-10, -15};
        // Taken before the call because the axis without the edge must keep exactly this place and
        // size.
        const Rect before = r->WorldRect();
        r->SetInsetAndSizeFromParentEdge(c.edge, 10, 60);
        const Rect after = r->WorldRect();
        if (c.edge == UIRect::Edge::Bottom || c.edge == UIRect::Edge::Top)
            ExpectRect(after, before.x, c.start, before.width, 60);
        else ExpectRect(after, c.start, before.y, 60, before.height);
    }
}

TEST_F(UILayoutTest, SetPositionMovesThePivotAndKeepsSize) {
    UIRect* r = AddRect(*root, "Drag");
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};  // stretched horizontally, still draggable
    r->pivot = {0.5f, 0};
    r->sizeDelta = {-200, 80};
    EXPECT_FLOAT_EQ(r->Position().x, 540.f);
    EXPECT_FLOAT_EQ(r->Position().y, 0.f);
    // Position is the pivot's place on the canvas, not anchoredPosition: half of 1080 gives 540 at
    // first. Moved to 555, the rect of width 1080 - 200 = 880 starts at 555 - 440 = 115.
    r->SetPosition(r->Position() + Vector2{15, 25});
    EXPECT_FLOAT_EQ(r->Position().x, 555.f);
    EXPECT_FLOAT_EQ(r->Position().y, 25.f);
    ExpectRect(r->WorldRect(), 115, 25, 880, 80);
}

TEST_F(UILayoutTest, ImageFillIsClampedAndDrawsFromTheLeft) {
    UIRect* r = AddRect(*root, "Bar");
    r->sizeDelta = {400, 20};
    auto* image = r->GetGameObject().AddComponent<UIImage>();
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.f);
    // NAN needs its own case because every ordered comparison with it is false, so a plain clamp
    // can let it through; here it must count as empty.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}};
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->FillAmount(), out) << in;
        // The left edge stays at 540 - 200 = 340 for each amount and only the width follows the
        // fill: 0.25 gives 100.
        ExpectRect(image->FilledRect(), 340, 950, 400 * out, 20);
    }
}

TEST_F(UILayoutTest, MaterialCopyIsASeparateMaterial) {
    Material shared("Bar", Color{1, 0, 0, 1});
    shared.SetTransparent(true);
    shared.SetTextureName("stripes");
    auto copy = shared.Copy();
    EXPECT_NE(copy->Id(), shared.Id());
    EXPECT_EQ(copy->Name(), "Bar");
    EXPECT_EQ(copy->MainColor(), shared.MainColor());
    EXPECT_TRUE(copy->IsTransparent());
    EXPECT_EQ(copy->TextureName(), "stripes");
    // Changing the copy's alpha must not reach the source, whose alpha is checked to be 1
    // afterwards.
    copy->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(copy->MainColor().a, 0.25f);
    EXPECT_FLOAT_EQ(shared.Alpha(), 1.f);
}

TEST_F(UILayoutTest, EventSystemCurrentIsTheFirstLiveDispatcher) {
    EXPECT_EQ(UIEventSystem::Current(), nullptr);
    auto* first = GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    auto* second = GameObject::Create("EventSystem2")->AddComponent<UIEventSystem>();
    EXPECT_EQ(UIEventSystem::Current(), first);
    // The second dispatcher is alive but does not move up when the current one goes.
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(UIEventSystem::Current(), nullptr);
    // Becoming enabled while there is no current dispatcher is what claims the role, so the second
    // one gets it after being switched off and on.
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(UIEventSystem::Current(), second);
}
