/*
 * Renders small UI trees into a 180 x 320 window and checks the colours of chosen pixels. SetUp
 * builds a canvas with an opaque black backdrop, Element adds coloured images under it, and
 * RenderFrame returns the picture as it stands after the test's latest changes. PixelBox turns a
 * rectangle in canvas units into picture rows and columns, so a test can tell where to sample.
 * Since the backdrop is black, a pixel of another colour comes from what the test itself added.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

using namespace Engine;

namespace {
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

class UIRenderTest : public Testing::RenderTestWorld {
protected:
    // A canvas covering the window with a black backdrop; 1 canvas unit = 1/6 pixel here.
    void SetUp() override {
        RenderTestWorld::SetUp();
        // A skip raised in the base SetUp returns only from that call, so without this check the
        // canvas would still be built.
        if (IsSkipped()) return;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<UICanvas>();
        canvas->AddComponent<UIRect>();
        // The backdrop has to be the first child, because later siblings draw over earlier ones
        // and it would otherwise hide the elements under test.
        Stretch(Element("Backdrop", Color{0, 0, 0, 1}));
    }

    // Without a parent the element goes under the main canvas, after the siblings already there.
    // Its size and place are left for the caller to set.
    GameObject* Element(const char* name, Color color, Transform* parent = nullptr) {
        auto* g = GameObject::Create(name, parent ? *parent : canvas->GetTransform());
        g->AddComponent<UIRect>();
        g->AddComponent<UIImage>()->color = color;
        return g;
    }

    // With the anchors on the parent's opposite corners and no extra size, the rectangle equals
    // the parent's.
    static void Stretch(GameObject* g) {
        auto* r = g->GetComponent<UIRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
    }

    // Pixel box (origin top-left) of a canvas-unit rectangle on the 180 x 320 window.
    static void PixelBox(Rect r, int& x0, int& y0, int& x1, int& y1) {
        // Canvas y grows upwards while picture rows grow downwards, so the top row comes from
        // YMax. A centred 600 x 120 bar spans x 240 to 840 and y 900 to 1020, which gives columns
        // 40 to 140 and rows 150 to 170. The far ends x1 and y1 are exclusive.
        const float s = kHeight / 1920.f;
        x0 = static_cast<int>(r.x * s + 0.5f);
        x1 = static_cast<int>(r.XMax() * s + 0.5f);
        y0 = kHeight - static_cast<int>(r.YMax() * s + 0.5f);
        y1 = kHeight - static_cast<int>(r.y * s + 0.5f);
    }

    GameObject* canvas = nullptr;
};

struct FillCase {
    float fill;
    float expectedFraction;
};

class UIFillTest : public UIRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UIFillTest, FillAmountDrawsThatShareOfTheImageFromTheLeft) {
    auto* bar = Element("Bar", Color{0, 1, 0, 1});
    auto* rect = bar->GetComponent<UIRect>();
    rect->sizeDelta = {600, 120};
    bar->GetComponent<UIImage>()->SetFillAmount(GetParam().fill);
    const Image frame = RenderFrame();

    int x0, y0, x1, y1;
    PixelBox(rect->WorldRect(), x0, y0, x1, y1);
    // One row through the middle is enough, as the fill runs horizontally, and it stays clear of
    // the top and bottom edges.
    const int row = (y0 + y1) / 2;
    int green = 0;
    for (int x = x0; x < x1; ++x) green += Near(frame.At(x, row), kGreen) ? 1 : 0;
    // The bar is 100 pixels wide, so the tolerance of 0.02 allows about two pixels of rounding at
    // the edge of the fill.
    EXPECT_NEAR(static_cast<float>(green) / static_cast<float>(x1 - x0), GetParam().expectedFraction, 0.02f);
    // At fill 0 there is no green pixel, so the left edge can only be checked for the other
    // amounts.
    if (green > 0) {
        EXPECT_TRUE(Near(frame.At(x0, row), kGreen)) << "the fill starts at the left edge";
    }
    EXPECT_TRUE(Near(frame.At(x1 + 1, row), kBlack)) << "nothing is drawn past the image";
}

INSTANTIATE_TEST_SUITE_P(Amounts, UIFillTest,
                         ::testing::Values(FillCase{0.f, 0.f}, FillCase{0.5f, 0.5f}, FillCase{1.f, 1.f},
                                           FillCase{0.25f, 0.25f}));

TEST_F(UIRenderTest, TextInkStaysInsideItsRectangleAndFollowsAlignment) {
    struct Case {
        UIText::HorizontalAlignment align;
        float expectedCentre;  // ink centre as a fraction of the rectangle's width
    };
    // The 900 x 300 rectangle is 150 x 50 pixels and wider than the text, which leaves room for
    // the three alignments to put the ink in clearly different places.
    for (Case c : {Case{UIText::HorizontalAlignment::Left, 0.2f}, Case{UIText::HorizontalAlignment::Center, 0.5f},
                   Case{UIText::HorizontalAlignment::Right, 0.8f}}) {
        auto* label = GameObject::Create("Label", canvas->GetTransform());
        auto* rect = label->AddComponent<UIRect>();
        rect->sizeDelta = {900, 300};
        auto* text = label->AddComponent<UIText>();
        text->text = "Level 12";
        text->fontSize = 120;
        text->color = Color{1, 1, 1, 1};
        text->horizontalAlignment = c.align;
        text->verticalAlignment = UIText::VerticalAlignment::Middle;
        const Image frame = RenderFrame();

        int x0, y0, x1, y1;
        PixelBox(rect->WorldRect(), x0, y0, x1, y1);
        const int inside = CountDiffering(frame, kBlack, x0, y0, x1, y1);
        EXPECT_GT(inside, 60) << "text draws visible pixels";
        // The rectangle lies inside the window, so equal counts mean that no differing pixel falls
        // outside it.
        EXPECT_EQ(CountDiffering(frame, kBlack, 0, 0, kWidth, kHeight), inside) << "no ink outside the rectangle";
        long sumX = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(frame.At(x, y), kBlack)) sumX += x;
        // The mean column of the ink, as a fraction of the rectangle. With x0 = 15 and x1 = 165, a
        // mean of 45 gives (45 - 15) / 150 = 0.2, the value expected for left alignment.
        const float centre = (static_cast<float>(sumX) / static_cast<float>(inside) - static_cast<float>(x0)) /
                             static_cast<float>(x1 - x0);
        EXPECT_NEAR(centre, c.expectedCentre, 0.1f);
        // The label must be gone before the next pass, or its ink would be counted with the new
        // label's and shift the mean.
        GameObject::DestroyImmediate(label);
    }
}

TEST_F(UIRenderTest, LaterSiblingsDrawOverEarlierOnes) {
    auto* red = Element("Red", Color{1, 0, 0, 1});
    auto* green = Element("Green", Color{0, 1, 0, 1});
    // Both squares have the same size and place, so the centre pixel shows whichever was drawn
    // last.
    red->GetComponent<UIRect>()->sizeDelta = {300, 300};
    green->GetComponent<UIRect>()->sizeDelta = {300, 300};
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), kGreen));
    // Green now precedes the backdrop as well as red, so red is the last one drawn at the centre.
    green->GetTransform().SetAsFirstSibling();
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), Color32{255, 0, 0, 255}));
}

TEST_F(UIRenderTest, InactiveElementsAndTheirChildrenAreNotDrawn) {
    auto* panel = Element("Panel", Color{1, 0, 0, 1});
    panel->GetComponent<UIRect>()->sizeDelta = {600, 600};
    auto* child = Element("Child", Color{0, 1, 0, 1}, &panel->GetTransform());
    child->GetComponent<UIRect>()->sizeDelta = {200, 200};
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), kGreen));
    // Only the panel is switched off. The child's own state is not touched, so a black centre
    // shows that it follows its parent.
    panel->SetActive(false);
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), kBlack));
}

TEST_F(UIRenderTest, ImagesSharingAMaterialAreRecolouredTogether) {
    // The images keep the address of this local, so it has to outlive the last RenderFrame below.
    Material shared("Shared", Color{1, 0, 0, 1});
    auto* left = Element("Left", Color{1, 1, 1, 1});
    auto* right = Element("Right", Color{1, 1, 1, 1});
    for (auto [g, x] : {std::pair{left, -300.f}, std::pair{right, 300.f}}) {
        g->GetComponent<UIRect>()->sizeDelta = {300, 300};
        g->GetComponent<UIRect>()->anchoredPosition = {x, 0};
        g->GetComponent<UIImage>()->material = &shared;
    }
    // The squares sit 300 units either side of the centre, which is 50 pixels, so these points are
    // their middles at columns 40 and 140.
    const int lx = kWidth / 2 - 50, rx = kWidth / 2 + 50, y = kHeight / 2;
    Image frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At(lx, y), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(Near(frame.At(rx, y), Color32{255, 0, 0, 255}));
    // Neither image is touched between the two frames, so the new colour can reach them only
    // through the material they share.
    shared.SetMainColor(Color{0, 0, 1, 1});
    frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At(lx, y), Color32{0, 0, 255, 255}));
    EXPECT_TRUE(Near(frame.At(rx, y), Color32{0, 0, 255, 255}));
}

TEST_F(UIRenderTest, BottomEdgeAnchoringFollowsTheScreensBottom) {
    auto* bar = Element("BottomBar", Color{0, 1, 0, 1});
    auto* rect = bar->GetComponent<UIRect>();
    // Only the horizontal axis is set by hand, to span the parent's width; the call below takes
    // care of the vertical one.
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    rect->sizeDelta.x = 0;
    rect->SetInsetAndSizeFromParentEdge(UIRect::Edge::Bottom, 120, 240);  // 20 to 60 pixels up
    const Image frame = RenderFrame();
    // Rows are counted from the top, so kHeight - 1 - n is n pixels above the bottom row. 25 and
    // 55 lie five pixels inside the bar's edges, and 15 and 65 five pixels outside.
    for (int row : {kHeight - 1 - 25, kHeight - 1 - 55}) EXPECT_TRUE(Near(frame.At(kWidth / 2, row), kGreen)) << row;
    for (int row : {kHeight - 1 - 15, kHeight - 1 - 65}) EXPECT_TRUE(Near(frame.At(kWidth / 2, row), kBlack)) << row;
}

TEST_F(UIRenderTest, AMaterialTextureIsDrawnUprightAndFillCropsItInsteadOfSquashing) {
    // Two columns, red then blue, over two rows with a white top-left pixel.
    Image pixels(2, 2, Color32{255, 0, 0, 255});
    pixels.Set(1, 0, Color32{0, 0, 255, 255});
    pixels.Set(1, 1, Color32{0, 0, 255, 255});
    pixels.Set(0, 0, Color32{255, 255, 255, 255});
    // The material finds the texture by this name, so it is registered before the first frame. The
    // pixels are captured by value, which keeps the factory independent of the local image.
    Resources::RegisterAsset("UIRenderTestTexture", [pixels] {
        auto texture = std::make_unique<Texture2D>("UIRenderTestTexture", pixels);
        // Blending between texels would mix some blue into the red sampled at 0.4 of the width
        // further down; nearest keeps each sample a pure texel colour.
        texture->filter = Texture2D::Filter::Nearest;
        return texture;
    });
    Material material("Textured");
    material.SetTextureName("UIRenderTestTexture");
    auto* image = Element("Picture", Color{1, 1, 1, 1});
    image->GetComponent<UIRect>()->sizeDelta = {600, 600};
    image->GetComponent<UIImage>()->material = &material;

    int x0, y0, x1, y1;
    PixelBox(image->GetComponent<UIRect>()->WorldRect(), x0, y0, x1, y1);
    // One and three quarters of the way across and down are the middles of the four texels, each
    // 50 pixels wide on screen.
    const int left = x0 + (x1 - x0) / 4, right = x0 + 3 * (x1 - x0) / 4;
    const int top = y0 + (y1 - y0) / 4, bottom = y0 + 3 * (y1 - y0) / 4;
    Image frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At(left, top), Color32{255, 255, 255, 255})) << "the first row is the top";
    EXPECT_TRUE(Near(frame.At(left, bottom), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(Near(frame.At(right, bottom), Color32{0, 0, 255, 255}));

    image->GetComponent<UIImage>()->SetFillAmount(0.5f);
    frame = RenderFrame();
    // Squashed, the point at 0.4 of the width would show the texture at 0.8: blue.
    EXPECT_TRUE(Near(frame.At(x0 + 2 * (x1 - x0) / 5, bottom), Color32{255, 0, 0, 255}))
        << "the left half keeps its texels";
    // This point is at 0.75 of the width, beyond the fill of 0.5, so the backdrop shows through.
    EXPECT_TRUE(Near(frame.At(right, bottom), kBlack)) << "the right half is not drawn";
}

TEST_F(UIRenderTest, PersistentCanvasesDrawOverTheScenesCanvases) {
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<UICanvas>();
    overlay->AddComponent<UIRect>();
    auto* cover = Element("Cover", Color{0, 1, 0, 1}, &overlay->GetTransform());
    cover->GetComponent<UIRect>()->sizeDelta = {200, 200};
    GameObject::MarkPersistent(*overlay);
    // The scene's canvas gets a red square in the same place, created after the overlay.
    Element("Square", Color{1, 0, 0, 1})->GetComponent<UIRect>()->sizeDelta = {200, 200};
    // Cover and Square overlap exactly at the centre, so this pixel tells which canvas was drawn
    // last.
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), kGreen));
}

TEST_F(UIRenderTest, CanvasesDrawInHierarchyOrderWhicheverWasShownLast) {
    auto* upper = GameObject::Create("Upper");
    upper->AddComponent<UICanvas>();
    upper->AddComponent<UIRect>();
    Element("Cover", Color{0, 1, 0, 1}, &upper->GetTransform())->GetComponent<UIRect>()->sizeDelta = {200, 200};
    Element("Square", Color{1, 0, 0, 1})->GetComponent<UIRect>()->sizeDelta = {200, 200};
    // Shown again, the first canvas is still first among the roots: the later root covers it.
    canvas->SetActive(false);
    canvas->SetActive(true);
    // If the canvas shown last were drawn last, its backdrop and red square would hide the green
    // cover here.
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), kGreen));
    // A canvas switched off is not drawn; switched on again, it is.
    upper->GetComponent<UICanvas>()->SetEnabled(false);
    // Only the UICanvas component is off while its GameObject stays active, and that alone must
    // uncover the red square beneath.
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), Color32{255, 0, 0, 255}));
    upper->GetComponent<UICanvas>()->SetEnabled(true);
    EXPECT_TRUE(Near(RenderFrame().At(kWidth / 2, kHeight / 2), kGreen));
}
}  // namespace
