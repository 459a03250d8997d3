/*
 * Renders small scenes into the suite's window and checks them in two ways: by the colours of
 * pixels read back from the frame, and by the draw list and counters the renderer keeps of its
 * last frame. The fixture puts a camera at z -10 facing +z before a black background with fog off;
 * tests add shapes, call RenderFrame and look up the pixels where known world points land. Colour
 * thresholds are loose, since a lit shape need not show the exact colour of its material.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UICanvas.h"

using namespace Engine;

namespace {
constexpr Color32 kBackground{0, 0, 0, 255};

class SceneRenderTest : public Testing::RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        // The skip in the base class only leaves the base SetUp, so without this return the scene
        // would be built even though no window is open.
        if (IsSkipped()) return;
        RenderSettings::Current().fog = false;
        cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->backgroundColor = Color{0, 0, 0, 1};
        cameraObject->GetTransform().SetPosition({0, 0, -10});
    }

    // Gives the object a mesh of its own, so two calls never share a mesh pointer. The material is
    // held by the caller and passed as a plain pointer; it has to stay alive while the object can
    // still be drawn.
    GameObject* Shape(const char* name, Mesh mesh, Vector3 position, Material* material) {
        auto* g = GameObject::Create(name);
        g->GetTransform().SetPosition(position);
        g->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
        g->AddComponent<MeshRenderer>(material);
        return g;
    }

    /// Top-left-origin pixel of a world point.
    Vector2Int PixelOf(Vector3 world) const {
        // Screen points count y from the bottom while images count rows from the top. With a
        // height of 320, a point at y 0 lands in row 319 and one at y 319.5 in row 0.
        const Vector3 p = camera->WorldToScreenPoint(world);
        return Vector2Int{static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
    }

    static Color32 At(const Image& image, Vector2Int p) { return image.At(p.x, p.y); }

    /// Mean column of the pixels whose red channel dominates, or -1 when there are none.
    static float RedCentroid(const Image& image, int& count) {
        long sum = 0;
        count = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Color32 c = image.At(x, y);
                // Red has to be above 60 and more than twice both other channels: (100, 40, 40)
                // counts, (100, 50, 50) does not. Dim faces of a red shape may therefore drop out.
                if (c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b) {
                    sum += x;
                    ++count;
                }
            }
        return count ? static_cast<float>(sum) / static_cast<float>(count) : -1.f;
    }

    // Sum of the three channels, 0 to 765; the shadow tests ask for a drop of 60 on this scale.
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }

    /// A light slanting down along +z, and the camera looking straight down from 20 units up.
    void LookDownUnderSlantingLight() {
        auto* light = GameObject::Create("Light");
        // A pitch of 45 degrees moves a shadow as far along +z as its caster is high, so a box at
        // height 4 over the origin shadows the ground around z 4.
        light->GetTransform().SetEulerAngles({45, 0, 0});
        light->AddComponent<Light>()->shadowStrength = 0.8f;
        cameraObject->GetTransform().SetPosition({0, 20, 0});
        cameraObject->GetTransform().SetEulerAngles({90, 0, 0});
    }
    Material white{"White", Color{1, 1, 1, 1}};

    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, WorldRightIsScreenRight) {
    struct Case {
        float x;
        bool left;
    };
    for (Case c : {Case{-2.5f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.x);
        Material red("Red", Color{1, 0, 0, 1});
        auto* box = Shape("Box", Mesh::Box(), {c.x, 0, 0}, &red);
        int count = 0;
        const float centre = RedCentroid(RenderFrame(), count);
        EXPECT_GT(count, 100) << "the box is drawn";
        if (c.left) {
            // kWidth / 2 is 90, so the centre of the red pixels must lie left of column 70, or
            // right of 110 in the other case.
            EXPECT_LT(centre, kWidth / 2.f - 20);
        } else {
            EXPECT_GT(centre, kWidth / 2.f + 20);
        }
        // The box goes before the material it points to, which leaves scope with this pass; it
        // would also show up in the next case's frame.
        GameObject::DestroyImmediate(box);
    }
}

TEST_F(SceneRenderTest, RecolouringASharedMaterialRecoloursEveryUserButNotACopy) {
    Material shared("Shared", Color{1, 0, 0, 1});
    std::unique_ptr<Material> copy = shared.Copy();
    Shape("Left", Mesh::Box(), {-2.5f, 0, 0}, &shared);
    Shape("Right", Mesh::Box(), {2.5f, 0, 0}, &shared);
    Shape("Copy", Mesh::Box(), {0, 3, 0}, copy.get());
    // z -0.5 is the face of the box turned to the camera, so the projected point falls on a
    // visible surface instead of the box's middle.
    const Vector2Int left = PixelOf({-2.5f, 0, -0.5f}), right = PixelOf({2.5f, 0, -0.5f}), top = PixelOf({0, 3, -0.5f});

    Image frame = RenderFrame();
    for (Vector2Int p : {left, right, top}) {
        const Color32 c = At(frame, p);
        EXPECT_GT(c.r, 100);
        EXPECT_LT(c.b, 20);
    }
    shared.SetMainColor(Color{0, 0, 1, 1});
    frame = RenderFrame();
    for (Vector2Int p : {left, right}) {
        const Color32 c = At(frame, p);
        EXPECT_GT(c.b, 100) << "both users of the shared material turn blue";
        EXPECT_LT(c.r, 20);
    }
    EXPECT_GT(At(frame, top).r, 100) << "a copied material keeps its own colour";
}

TEST_F(SceneRenderTest, AGizmoSphereIsDrawnInTheFrameItWasQueuedFor) {
    Gizmos::SetColor(Color{1, 0, 0, 1});
    Gizmos::DrawSphere({-2.5f, 0, 0}, 1.f);
    int count = 0;
    const float centre = RedCentroid(RenderFrame(), count);
    EXPECT_GT(count, 100) << "the sphere is drawn";
    EXPECT_LT(centre, kWidth / 2.f - 20);
    // Drawing a frame uses up the queue, so the sphere must be gone in the next one.
    EXPECT_EQ(RedCentroid(RenderFrame(), count), -1.f) << "nothing queued, nothing drawn";
}

TEST_F(SceneRenderTest, OnlyRenderersReachingIntoTheViewAreDrawn) {
    Material red("Red", Color{1, 0, 0, 1});
    Shape("InView", Mesh::Box(), {0, 0, 0}, &red);
    Shape("Behind", Mesh::Box(), {0, 0, -20}, &red);
    Shape("FarLeft", Mesh::Box(), {-40, 0, 0}, &red);
    Shape("BeyondFar", Mesh::Box(), {0, 0, 2000}, &red);
    // Centre well outside the view, but the wide box reaches into it.
    Shape("Straddling", Mesh::Box(), {-12, 3, 0}, &red)->GetTransform().SetLocalScale({20, 1, 1});
    // In the middle of the view, but shrunk to a point (as a hidden badge waits to pop up).
    auto* shrunk = Shape("Shrunk", Mesh::Sphere(), {0, -1, 0}, &red);
    shrunk->GetTransform().SetLocalScale(Vector3(0));
    shrunk->GetComponent<MeshRenderer>()->castShadows = true;
    int count = 0;
    RedCentroid(RenderFrame(), count);
    EXPECT_GT(count, 100);
    // InView and Straddling. The wide box spans x -22 to -2, so a test of its centre alone would
    // wrongly drop it; the one behind, the one far left, the distant one and the shrunk one do not
    // count.
    EXPECT_EQ(Renderer::LastFrameMeshDraws(), 2);
    EXPECT_TRUE(Renderer::LastFrameDrawList().casters.empty()) << "nothing shrunk to a point casts a shadow";

    // The distant box is about 2010 units from the camera, past the far plane used so far and
    // inside the new one.
    camera->farClipPlane = 3000;
    RenderFrame();
    EXPECT_EQ(Renderer::LastFrameMeshDraws(), 3) << "a farther far plane takes the distant box in";
}

TEST_F(SceneRenderTest, AShadowCasterOutOfViewStillShadowsTheGroundInView) {
    // The caster hangs behind the top edge of the view and throws its shadow 10 units forward.
    LookDownUnderSlantingLight();
    Shape("Ground", Mesh::Plane({30, 40}), {0, 0, 0}, &white);
    const Vector2Int spot = PixelOf({0, 0, -4});
    const int open = Brightness(At(RenderFrame(), spot));

    // From height 10 and z -14 the shadow lands 10 units along +z, at z -4, which is the spot
    // being measured.
    auto* caster = Shape("Caster", Mesh::Box({4, 1, 4}), {0, 10, -14}, &white);
    caster->GetComponent<MeshRenderer>()->castShadows = true;
    const int shadowed = Brightness(At(RenderFrame(), spot));
    // The count leaves shadow casters out: the caster reaches the shadow pass without being drawn
    // in the view.
    EXPECT_EQ(Renderer::LastFrameMeshDraws(), 1) << "only the ground is drawn";
    EXPECT_LT(shadowed + 60, open);
}

TEST_F(SceneRenderTest, RenderersSharingMeshAndMaterialAreOneBatchDrawnNearToFar) {
    Material red("Red", Color{1, 0, 0, 1}), blue("Blue", Color{0, 0, 1, 1});
    // One mesh pointer for the six objects; together with the two materials that leaves two
    // groups.
    const auto box = std::make_shared<Mesh>(Mesh::Box());
    const auto place = [&](Vector3 at, Material* m) {
        auto* g = GameObject::Create("Piece");
        g->GetTransform().SetPosition(at);
        g->AddComponent<MeshFilter>(box);
        g->AddComponent<MeshRenderer>(m);
    };
    for (float z : {6.f, 0.f, 9.f, 3.f}) place({0.5f, 0, z}, &red);  // made far and near mixed
    for (float z : {4.f, 1.f}) place({-1.5f, 0, z}, &blue);
    RenderFrame();
    const DrawList& list = Renderer::LastFrameDrawList();
    ASSERT_EQ(list.opaque.size(), 2u) << "one instanced draw per material";
    for (const DrawBatch& batch : list.opaque) {
        ASSERT_TRUE(batch.instanceCount == 4 || batch.instanceCount == 2) << batch.instanceCount;
        // Column 3 of an instance matrix holds the translation. The camera looks along +z, so a
        // rising z from one instance to the next means near to far.
        for (int i = 1; i < batch.instanceCount; ++i)
            EXPECT_LT(list.instances[static_cast<std::size_t>(batch.firstInstance + i - 1)][3].z,
                      list.instances[static_cast<std::size_t>(batch.firstInstance + i)][3].z)
                << "front to back within the batch";
    }
    EXPECT_EQ(Renderer::LastFrameMeshDraws(), 6);
    EXPECT_EQ(Renderer::LastFrameDrawCalls(), 2);
}

TEST_F(SceneRenderTest, EqualMeshesMadeApartShareOneBatchUntilOneOfThemChanges) {
    Material red("Red", Color{1, 0, 0, 1});
    Shape("Left", Mesh::Box(), {-1.5f, 0, 0}, &red);
    // Equal contents in a separate mesh object; the batch of two below shows that grouping goes by
    // content and not by pointer.
    auto* right = Shape("Right", Mesh::Box(), {1.5f, 0, 0}, &red);
    int before = 0;
    RedCentroid(RenderFrame(), before);
    ASSERT_EQ(Renderer::LastFrameDrawList().opaque.size(), 1u);
    EXPECT_EQ(Renderer::LastFrameDrawList().opaque.front().instanceCount, 2);

    const Mesh sphere = Mesh::Sphere();
    // Changes the mesh in place, so the renderer has to notice new data behind an unchanged
    // pointer and split the batch, without disturbing what the left box is drawn from.
    right->GetComponent<MeshFilter>()->SharedMesh()->SetData(sphere.Vertices(), sphere.Indices(), sphere.Normals());
    int after = 0;
    const Image image = RenderFrame();
    RedCentroid(image, after);
    EXPECT_EQ(Renderer::LastFrameDrawList().opaque.size(), 2u) << "the changed mesh has buffers of its own";
    EXPECT_LT(after, before) << "a sphere covers less than the box it replaced";
    EXPECT_GT(CountDiffering(image, kBackground, 0, 0, kWidth / 2, kHeight), 100) << "the other box is still drawn";
}

TEST_F(SceneRenderTest, ACasterWhoseShadowCannotReachTheViewIsLeftOutOfTheShadowPass) {
    LookDownUnderSlantingLight();
    Shape("Ground", Mesh::Plane({30, 40}), {0, 0, 0}, &white);
    auto* near = Shape("Near", Mesh::Box({2, 2, 2}), {0, 3, 0}, &white);
    // The light slants in the y-z plane, so this shadow stays near x 200, far from the view.
    auto* far = Shape("Far", Mesh::Box({2, 2, 2}), {200, 3, 0}, &white);
    near->GetComponent<MeshRenderer>()->castShadows = true;
    far->GetComponent<MeshRenderer>()->castShadows = true;
    RenderFrame();
    const DrawList& list = Renderer::LastFrameDrawList();
    ASSERT_EQ(list.casters.size(), 1u);
    EXPECT_EQ(list.casters.front().instanceCount, 1);
    // An x of 0 in the translation tells that the remaining caster is the near one.
    EXPECT_NEAR(list.instances[static_cast<std::size_t>(list.casters.front().firstInstance)][3].x, 0.f, 1e-4f);
}

TEST_F(SceneRenderTest, StandInsAreDrawnBeyondTheirDistanceAndInTheShadowMap) {
    LookDownUnderSlantingLight();
    Shape("Ground", Mesh::Plane({30, 30}), {0, 0, 0}, &white);
    Material red("Red", Color{1, 0, 0, 1});
    auto* ball = Shape("Ball", Mesh::Sphere(1, 24, 16), {0, 4, 0}, &red);  // 16 units from the camera
    ball->GetComponent<MeshRenderer>()->castShadows = true;
    auto* filter = ball->GetComponent<MeshFilter>();
    const auto far = std::make_shared<Mesh>(Mesh::Sphere(1, 12, 8));
    const auto shadow = std::make_shared<Mesh>(Mesh::Sphere(1, 6, 4));
    const auto indices = [](const Mesh& m) { return static_cast<int>(m.Indices().size()); };
    // z -4 lies on the side away from the shadow, which falls at z 4, so this is lit ground even
    // with the ball in place.
    const int open = Brightness(At(RenderFrame(), PixelOf({0, 0, -4})));

    struct Case {
        bool standIns;
        float farDistance;
        int drawn, cast;  // index counts
    };
    // The ball is 16 units from the camera: a limit of 20 keeps its full mesh, a limit of 12
    // switches to the far one. The shadow mesh is used at either limit.
    for (Case c : {Case{false, 0, indices(*filter->SharedMesh()), indices(*filter->SharedMesh())},
                   Case{true, 20, indices(*filter->SharedMesh()), indices(*shadow)},
                   Case{true, 12, indices(*far), indices(*shadow)}}) {
        SCOPED_TRACE(::testing::Message() << "stand-ins " << c.standIns << ", far beyond " << c.farDistance);
        filter->SetFarMesh(c.standIns ? far : nullptr, c.farDistance);
        filter->SetShadowMesh(c.standIns ? shadow : nullptr);
        const Image frame = RenderFrame();
        const DrawList& list = Renderer::LastFrameDrawList();
        ASSERT_EQ(list.casters.size(), 1u);
        EXPECT_EQ(list.casters.front().indexCount, c.cast);
        int drawn = 0;
        // The ground is in the list too; the colour picks out the ball's batch.
        for (const DrawBatch& b : list.opaque)
            if (b.color == red.MainColor()) drawn = b.indexCount;
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_LT(Brightness(At(frame, PixelOf({0, 0, 4}))), open - 60) << "the shadow falls where it did";
        EXPECT_GT(At(frame, PixelOf({0, 4, 0})).r, 100) << "the ball is seen";
    }

    // Another mesh put in its place is drawn as it is: the stand-ins were the ball's.
    filter->SetFarMesh(far, 12);
    filter->SetShadowMesh(shadow);
    filter->SetSharedMesh(std::make_shared<Mesh>(Mesh::Box({2, 2, 2})));
    RenderFrame();
    const DrawList& list = Renderer::LastFrameDrawList();
    ASSERT_EQ(list.casters.size(), 1u);
    EXPECT_EQ(list.casters.front().indexCount, 36);
    int drawn = 0;
    for (const DrawBatch& b : list.opaque)
        if (b.color == red.MainColor()) drawn = b.indexCount;
    EXPECT_EQ(drawn, 36);
}

TEST_F(SceneRenderTest, AGroundShadowedInPartDoesItsShadowLookupsOnlyThereAndShowsTheWholeShadow) {
    // Under a directional light without fog the ground is one colour wherever it is not shadowed.
    LookDownUnderSlantingLight();
    camera->farClipPlane = 100;
    Shape("Ground", Mesh::Plane({60, 80}), {0, 0, 0}, &white);
    auto* caster = Shape("Caster", Mesh::Box({1, 1, 1}), {0, 3, 0}, &white);
    caster->GetComponent<MeshRenderer>()->castShadows = true;
    const Image image = RenderFrame();
    const DrawList& list = Renderer::LastFrameDrawList();
    ScreenRect part{};
    // The batch limited by a scissor rectangle is the part of the ground drawn with shadow
    // lookups.
    for (const DrawBatch& b : list.opaque)
        if (b.scissor.Area() > 0) part = b.scissor;
    ASSERT_GT(part.Area(), 0) << "the small caster darkens only part of the ground";
    EXPECT_LT(part.Area() * 4, kWidth * kHeight);

    const Color32 open = At(image, {2, 2});
    int shadowed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inPart = x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
            // The scissor rectangle counts y from the bottom, the image from the top, hence the
            // flipped row. The rectangle's far edges are exclusive.
            const Color32 c = image.At(x, kHeight - 1 - y);
            if (!inPart) {
                EXPECT_EQ(c, open) << "outside its part the ground is lit, without a seam: " << x << "," << y;
            }
            if (inPart && Brightness(c) + 60 < Brightness(open)) ++shadowed;
        }
    EXPECT_GT(shadowed, 20) << "the shadow itself lies inside the part";
}

TEST_F(SceneRenderTest, ABackdropCanvasIsDrawnUnderTheSceneAndAnOverlayOverIt) {
    Material red("Red", Color{1, 0, 0, 1});
    Shape("Box", Mesh::Box(), {0, 0, 0}, &red);
    Material glass("Glass", Color{0, 1, 0, 0.5f});
    glass.SetTransparent(true);
    Shape("Pane", Mesh::Box({1, 1, 0.1f}), {-2.5f, 0, 0}, &glass);
    auto* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<UICanvas>();
    auto* sky = GameObject::Create("Sky", canvasObject->GetTransform());
    auto* rect = sky->AddComponent<UIRect>();
    // Anchors from 0 to 1 on both axes stretch the image over the whole canvas, so a pixel the
    // scene leaves free shows it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    sky->AddComponent<UIImage>()->color = Color{0, 0, 1, 1};
    const Vector2Int centre = PixelOf({0, 0, 0});

    canvas->behindScene = true;
    const Image backdrop = RenderFrame();
    EXPECT_TRUE(Near(At(backdrop, {2, 2}), Color32{0, 0, 255, 255}));
    EXPECT_GT(At(backdrop, centre).r, 100) << "the box stands in front of the backdrop";
    EXPECT_LT(At(backdrop, centre).b, 60);
    // The pane is 0.1 thick, so -0.05 is its front face. Half of its green mixes with the blue
    // behind, which requires the backdrop to be drawn before transparent objects.
    const Color32 tinted = At(backdrop, PixelOf({-2.5f, 0, -0.05f}));
    EXPECT_GT(tinted.b, 60) << "the backdrop shows through a transparent pane";
    EXPECT_GT(tinted.g, 60) << "and the pane tints it";

    canvas->behindScene = false;
    EXPECT_TRUE(Near(At(RenderFrame(), centre), Color32{0, 0, 255, 255})) << "an overlay covers the box";
}

TEST_F(SceneRenderTest, GetMaterialGivesOneRendererItsOwnColour) {
    Material shared("Shared", Color{1, 0, 0, 1});
    Shape("Left", Mesh::Box(), {-2.5f, 0, 0}, &shared);
    auto* right = Shape("Right", Mesh::Box(), {2.5f, 0, 0}, &shared);
    // The call swaps in a copy for this renderer first, so the colour is set on the copy and the
    // left box stays red.
    right->GetComponent<MeshRenderer>()->GetMaterial()->SetMainColor(Color{0, 1, 0, 1});
    const Image frame = RenderFrame();
    EXPECT_GT(At(frame, PixelOf({-2.5f, 0, -0.5f})).r, 100);
    EXPECT_GT(At(frame, PixelOf({2.5f, 0, -0.5f})).g, 100);
    EXPECT_LT(At(frame, PixelOf({2.5f, 0, -0.5f})).r, 20);
}

TEST_F(SceneRenderTest, ATexturedMaterialTintsTheTextureAndAMissingTextureFallsBackToTheColour) {
    Resources::RegisterAsset("SceneRenderTestGreen", [] {
        return std::make_unique<Texture2D>("SceneRenderTestGreen", Image(1, 1, Color32{0, 255, 0, 255}));
    });
    Material textured("Textured", Color{1, 1, 1, 1});
    textured.SetTextureName("SceneRenderTestGreen");
    Material missing("Missing", Color{1, 0, 0, 1});
    missing.SetTextureName("NoSuchTexture");
    Shape("Left", Mesh::Box(), {-2.5f, 0, 0}, &textured);
    Shape("Right", Mesh::Box(), {2.5f, 0, 0}, &missing);
    // The second pass is there for the log: a lookup that fails again must not warn again.
    for (int frame = 0; frame < 2; ++frame) {
        const Image image = RenderFrame();
        const Color32 left = At(image, PixelOf({-2.5f, 0, -0.5f})), right = At(image, PixelOf({2.5f, 0, -0.5f}));
        EXPECT_GT(left.g, 100);
        EXPECT_LT(left.r, 20) << "white tinted by a green texture is green";
        EXPECT_GT(right.r, 100);
        EXPECT_LT(right.g, 20);
    }
    const auto warnings = LinesOf(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one warning per missing texture, not one per frame";
    EXPECT_NE(warnings.front().find("NoSuchTexture"), std::string::npos);
}

TEST_F(SceneRenderTest, OnlyTheFrontOfAOneSidedPlaneIsDrawn) {
    // The plane faces +y: seen from above it is drawn, from below it is culled.
    Shape("Plane", Mesh::Plane({4, 4}), {0, 0, 0}, &white);
    struct Case {
        float height, pitch;
        bool visible;
    };
    // Pitch 90 looks down from above, -90 looks up from below; both aim at the plane's centre from
    // 5 units away.
    for (Case c : {Case{5, 90, true}, Case{-5, -90, false}}) {
        SCOPED_TRACE(c.height);
        cameraObject->GetTransform().SetPosition({0, c.height, 0});
        cameraObject->GetTransform().SetEulerAngles({c.pitch, 0, 0});
        const Color32 centre = RenderFrame().At(kWidth / 2, kHeight / 2);
        EXPECT_EQ(!Near(centre, kBackground), c.visible);
    }
}

TEST_F(SceneRenderTest, TransparentObjectsBlendOverOpaqueOnesWhateverTheCreationOrder) {
    Material glass("Glass", Color{0, 1, 0, 0.5f});
    glass.SetTransparent(true);
    Material red("Red", Color{1, 0, 0, 1});
    // The transparent pane is nearer the camera and created first.
    Shape("Pane", Mesh::Box({3, 3, 0.1f}), {0, 0, -2}, &glass);
    // In creation order the pane would blend with the black background before the wall is there to
    // show through.
    Shape("Wall", Mesh::Box({3, 3, 0.1f}), {0, 0, 2}, &red);
    const Color32 c = RenderFrame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 60) << "the opaque wall shows through";
    EXPECT_GT(c.g, 60) << "the pane tints it";
}

TEST_F(SceneRenderTest, TransparentObjectsAreDrawnBackToFront) {
    // Two half-transparent panes: the nearer one's colour must dominate, which only holds when
    // the farther one is drawn first.
    Material nearGreen("Near", Color{0, 1, 0, 0.7f});
    Material farBlue("Far", Color{0, 0, 1, 0.7f});
    nearGreen.SetTransparent(true);
    farBlue.SetTransparent(true);
    Shape("Near", Mesh::Box({3, 3, 0.1f}), {0, 0, -2}, &nearGreen);
    Shape("Far", Mesh::Box({3, 3, 0.1f}), {0, 0, 2}, &farBlue);
    // Before lighting, the right order gives green 0.7 and blue 0.7 * 0.3 = 0.21; blending in the
    // reverse order swaps the two.
    const Color32 c = RenderFrame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.g, c.b);
    EXPECT_GT(c.b, 20) << "the far pane still shows";
}

TEST_F(SceneRenderTest, RunnersCastShadowsOnTheGround) {
    LookDownUnderSlantingLight();
    auto* ground = Shape("Ground", Mesh::Plane({30, 30}), {0, 0, 0}, &white);
    auto* runner = Shape("Runner", Mesh::Box({2, 2, 2}), {0, 4, 0}, &white);

    struct Case {
        bool casts, receives;
        bool darker;
    };
    // A shadow needs both sides: a caster that casts and a ground that receives. Switching either
    // off must bring the spot back to the open brightness.
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "casts " << c.casts << ", receives " << c.receives);
        runner->GetComponent<MeshRenderer>()->castShadows = c.casts;
        ground->GetComponent<MeshRenderer>()->receiveShadows = c.receives;
        const Image frame = RenderFrame();
        const int shadowed = Brightness(At(frame, PixelOf({0, 0, 4})));
        // Mirror of the shadowed spot, equally far from the camera, so without a shadow the two
        // pixels should match.
        const int open = Brightness(At(frame, PixelOf({0, 0, -4})));
        if (c.darker) {
            EXPECT_LT(shadowed, open - 60);
        } else {
            EXPECT_NEAR(shadowed, open, 6);
        }
    }
}

TEST_F(SceneRenderTest, FogBlendsDistantObjectsTowardTheBackground) {
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogStart = 5;
    RenderSettings::Current().fogEnd = 30;
    camera->backgroundColor = Color{0, 0, 1, 1};
    Material red("Red", Color{1, 0, 0, 1});
    auto* box = Shape("Box", Mesh::Box({4, 4, 4}), {0, 0, 0}, &red);
    const Color32 nearColour = RenderFrame().At(kWidth / 2, kHeight / 2);
    // The front face moves from 8 to 23 units in front of the camera. Both lie in the fog range of
    // 5 to 30, the second much deeper in it, so red gives way to blue.
    box->GetTransform().SetPosition({0, 0, 15});
    const Color32 farColour = RenderFrame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(nearColour.r, farColour.r);
    EXPECT_GT(farColour.b, nearColour.b + 60);
}

TEST_F(SceneRenderTest, ParticlesAreDrawnWhilePresentAndGoneWhenCleared) {
    auto* effect = GameObject::Create("Effect");
    effect->SetActive(false);
    auto* particles = effect->AddComponent<ParticleSystem>();
    // The object is inactive until the settings are in, so the burst that comes with activation
    // already has 30 particles.
    particles->settings = {.rateOverTime = 0,
                           .burstCount = 30,
                           .startLifetime = 10,
                           .startSpeed = 0.5f,
                           .startSize = 1,
                           .endSize = 1,
                           .startColor = {1, 1, 0, 1},
                           .endColor = {1, 1, 0, 1}};
    effect->SetActive(true);
    const int lit = CountDiffering(RenderFrame(), kBackground, 0, 0, kWidth, kHeight);
    EXPECT_GT(lit, 50);
    // Stopping first keeps the effect from emitting again into the list that is cleared next.
    particles->Stop();
    particles->Clear();
    EXPECT_EQ(CountDiffering(RenderFrame(), kBackground, 0, 0, kWidth, kHeight), 0);
}
}  // namespace
