/*
 * Checks how a pointer record is turned into world positions, movements and physics hits. A camera
 * converts known world points to pixels and the pointer is put on them, so expected results can be
 * written in world units. The record supplies the previous position, while the current one is read
 * from the pointer at query time, so a test may build the record first and move afterwards. The
 * camera is the one passed in or else the registered one enabled last.
 */
#include <gtest/gtest.h>

#include <optional>

#include "framework/camera/CameraHelpers.h"
#include "framework/core/LogManager.h"
#include "framework/input/MouseData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::MouseData;

namespace {

using Engine::Testing::ExpectNear;

class MouseDataWorldTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Puts the centre at (540, 960), the pixel whose ray leaves a camera straight along +z in
        // the tests below.
        Screen::SetSize(1080, 1920);
        GameObject::Create("LogManager")->AddComponent<Lumeno::LogManager>();
    }

    /// A camera 10 units behind the origin looking along +z, registered unless told otherwise.
    Camera* MakeCamera(Vector3 position = {0, 0, -10}, bool registered = true) {
        auto* go = GameObject::Create("Camera");
        go->GetTransform().SetPosition(position);
        auto* camera = go->AddComponent<Camera>();
        // CameraHelpers is what makes the camera known to queries that name none; without it the
        // camera has to be passed in.
        if (registered) go->AddComponent<Lumeno::CameraHelpers>();
        return camera;
    }

    void PointerAt(Vector2 pixels) { Frame({InputEvent::MoveTo(pixels)}); }

    /// A record advanced once with the pointer at `previous`.
    static MouseData HeldAt(Vector2 previous) { return MouseData(MouseData::GetDefault(0, 0), previous); }
};

}  // namespace

TEST_F(MouseDataWorldTest, WorldPositionIsWhereThePointerRayMeetsTheZeroPlane) {
    Camera* camera = MakeCamera();
    const Vector3 target{2, -1, 0};
    PointerAt(Vector2(camera->WorldToScreenPoint(target)));
    const auto position = MouseData::GetDefault(0, 0).GetWorldPosition();
    ASSERT_TRUE(position.has_value());
    ExpectNear(*position, target, 1e-3f);

    // Another plane: z = 5, the same screen point lies further out along the ray.
    const auto far = MouseData::GetDefault(0, 0).GetWorldPosition(nullptr, Plane({0, 0, -1}, {0, 0, 5}));
    ASSERT_TRUE(far.has_value());
    // From the camera at z = -10, z = 0 is 10 units deep and z = 5 is 15, so (2, -1) grows by 1.5
    // to (3, -1.5).
    ExpectNear(*far, {3, -1.5f, 5}, 1e-3f);
}

TEST_F(MouseDataWorldTest, WorldDeltaIsTheMovementOnThePlaneBetweenPreviousAndCurrentPointer) {
    Camera* camera = MakeCamera();
    const Vector2 from(camera->WorldToScreenPoint({1, 1, 0}));
    const Vector2 to(camera->WorldToScreenPoint({4, -1, 0}));
    // Made before the pointer moves: the far end of the movement comes from the pointer at the
    // time of the query.
    const MouseData record = HeldAt(from);
    PointerAt(to);
    ExpectNear(record.GetWorldDelta(), {3, -2, 0}, 1e-3f);
    SCOPED_TRACE("a fresh record has no previous position");
    ExpectNear(MouseData::GetDefault(0, 0).GetWorldDelta(), {0, 0, 0}, 1e-3f);
}

TEST_F(MouseDataWorldTest, MissedPlaneGivesNoPositionAndAZeroDelta) {
    MakeCamera();
    PointerAt({540, 960});  // the ray runs straight along +z
    // The ray lies inside this plane, at x = 0 all the way, so there is no single point to return.
    const Plane parallel({1, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(MouseData::GetDefault(0, 0).GetWorldPosition(nullptr, parallel).has_value());
    // Ten units behind the camera: the line would meet it only backwards.
    const Plane behind({0, 0, -1}, {0, 0, -20});
    EXPECT_FALSE(MouseData::GetDefault(0, 0).GetWorldPosition(nullptr, behind).has_value());
    ExpectNear(HeldAt({500, 900}).GetWorldDelta(nullptr, behind), {0, 0, 0}, 1e-3f);
}

TEST_F(MouseDataWorldTest, GivenCameraWinsOverTheRegistryAndTheRegistryUsesTheCameraEnabledLast) {
    // The cameras differ only in x, so the x of the result tells which one cast the ray.
    MakeCamera({0, 0, -10});
    Camera* shifted = MakeCamera({5, 0, -10});  // enabled last
    Camera* unregistered = MakeCamera({-5, 0, -10}, false);
    PointerAt({540, 960});
    ExpectNear(*MouseData::GetDefault(0, 0).GetWorldPosition(), {5, 0, 0}, 1e-3f);
    ExpectNear(*MouseData::GetDefault(0, 0).GetWorldPosition(unregistered), {-5, 0, 0}, 1e-3f);
    // The first camera is still enabled but does not take over.
    shifted->GetGameObject().GetComponent<Lumeno::CameraHelpers>()->SetEnabled(false);
    SCOPED_TRACE("last activated is never cleared");
    ExpectNear(*MouseData::GetDefault(0, 0).GetWorldPosition(), {5, 0, 0}, 1e-3f);
}

TEST_F(MouseDataWorldTest, WithoutACameraQueriesReturnTheirNeutralValues) {
    PointerAt({100, 100});
    const auto position = MouseData::GetDefault(0, 0).GetWorldPosition();
    // A missing camera gives zero and a missed plane gives no value, so an engaged result does not
    // prove that a camera was there.
    ASSERT_TRUE(position.has_value()) << "present zero vector, not an absent one";
    ExpectNear(*position, {0, 0, 0}, 1e-3f);
    ExpectNear(HeldAt({50, 50}).GetWorldDelta(), {0, 0, 0}, 1e-3f);

    // A registered camera whose object is gone counts as none.
    GameObject::DestroyImmediate(&MakeCamera()->GetGameObject());
    ASSERT_TRUE(MouseData::GetDefault(0, 0).GetWorldPosition().has_value());
    ExpectNear(*MouseData::GetDefault(0, 0).GetWorldPosition(), {0, 0, 0}, 1e-3f);
}

TEST_F(MouseDataWorldTest, PhysicsRaysThroughThePointerHitWhatIsUnderIt) {
    Camera* camera = MakeCamera();
    GameObject* left = GameObject::Create("Left");
    left->GetTransform().SetPosition({-2, 0, 0});
    left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("Right");
    right->GetTransform().SetPosition({2, 0, 0});
    right->AddComponent<BoxCollider>();
    const Vector2 overLeft(camera->WorldToScreenPoint({-2, 0, 0}));
    const Vector2 overRight(camera->WorldToScreenPoint({2, 0, 0}));
    const Vector2 overNothing(camera->WorldToScreenPoint({0, 3, 0}));

    PointerAt(overRight);
    RaycastHit hit;
    ASSERT_TRUE(MouseData::GetDefault(0, 0).GetRaycastHit(hit));
    EXPECT_EQ(hit.gameObject, right);
    // The box reaches half a unit to each side of its centre, and the ray comes from negative z.
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f) << "the box's near face";

    RaycastHit previous, current;
    ASSERT_TRUE(HeldAt(overLeft).GetRaycastHits(previous, current));
    EXPECT_EQ(previous.gameObject, left);
    EXPECT_EQ(current.gameObject, right);

    // Filled in beforehand so that the null after the miss shows the reset.
    hit.gameObject = right;
    PointerAt(overNothing);
    EXPECT_FALSE(MouseData::GetDefault(0, 0).GetRaycastHit(hit));
    EXPECT_EQ(hit.gameObject, nullptr) << "the record is cleared first";
    current.gameObject = left;
    // False does not mean that both are empty: the ray through the previous position still reports
    // the left box.
    EXPECT_FALSE(HeldAt(overLeft).GetRaycastHits(previous, current)) << "both rays must hit";
    EXPECT_EQ(previous.gameObject, left);
    EXPECT_EQ(current.gameObject, nullptr);
    EXPECT_FALSE(MouseData::GetDefault(0, 0).GetRaycastHits(previous, current)) << "no previous position";
    EXPECT_EQ(previous.gameObject, nullptr);
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(MouseDataWorldTest, PhysicsRaysWithoutACameraMiss) {
    GameObject::Create("Box")->AddComponent<BoxCollider>();
    PointerAt({540, 960});
    RaycastHit hit, previous, current;
    EXPECT_FALSE(MouseData::GetDefault(0, 0).GetRaycastHit(hit));
    EXPECT_FALSE(HeldAt({540, 960}).GetRaycastHits(previous, current));
}
