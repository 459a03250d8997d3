/*
 * Checks how Camera maps between world points, screen points and rays, and which camera counts as
 * the main one. The projection tests set a known screen size first, because the expected pixels
 * depend on it.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace Engine {
namespace {

class CameraTest : public Testing::TestWorld {
protected:
    Camera& MakeCamera(Vector3 position, Vector3 euler = {}) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles(euler);
        return *go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, RightOfTheWorldIsRightOfTheScreenAndCentreRoundTrips) {
    Screen::SetSize(1080, 1920);
    Camera& cam = MakeCamera({0, 0, -10});
    // The screen centre is 1080 / 2 = 540 by 1920 / 2 = 960. The returned z is the distance in
    // front of the camera, 0 - (-10) = 10, and the way back needs it.
    const Vector3 right = cam.WorldToScreenPoint({2, 0, 0});
    const Vector3 up = cam.WorldToScreenPoint({0, 2, 0});
    EXPECT_GT(right.x, 540.f);
    EXPECT_NEAR(right.y, 960.f, 1e-3f);
    EXPECT_GT(up.y, 960.f) << "origin bottom-left: up in the world is up on screen";
    EXPECT_NEAR(right.z, 10.f, 1e-4f);

    const Vector3 back = cam.ScreenToWorldPoint(right);
    EXPECT_NEAR(back.x, 2.f, 1e-3f);
    EXPECT_NEAR(back.y, 0.f, 1e-3f);
    EXPECT_NEAR(back.z, 0.f, 1e-3f);
}

TEST_F(CameraTest, RayThroughAScreenPointHitsTheWorldPointSeenThere) {
    Screen::SetSize(540, 960);
    Camera& cam = MakeCamera({1, 5, -8}, {30, 10, 0});
    const Vector3 target{-1.5f, 0.f, 6.f};
    const Vector3 screen = cam.WorldToScreenPoint(target);
    const Ray ray = cam.ScreenPointToRay(Vector2(screen));
    // Distance to the point on the ray nearest the target. The dot product gives it for a
    // direction of length 1, which the last check confirms.
    const float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_LT(glm::length(ray.GetPoint(along) - target), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({});
    first.isMain = false;
    Camera& second = MakeCamera({});
    Camera& third = MakeCamera({});
    EXPECT_EQ(Camera::Main(), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &third);
    GameObject::DestroyImmediate(&third.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // Just the first camera is left: the second's object is inactive and the third is destroyed.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
}  // namespace Engine
