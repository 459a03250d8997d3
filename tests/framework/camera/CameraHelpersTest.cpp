/*
 * Exercises the static camera registry behind CameraHelpers: lookups by name and by tag, their
 * active-only variants, and the last added and last activated records. A helper in the fixture
 * builds objects that carry both a Camera and a CameraHelpers component; the tests then disable,
 * destroy or reset them and read the registry back through the static getters. Because the
 * registry is static, the expectations count on it being empty when a test starts.
 */
#include <gtest/gtest.h>

#include "framework/camera/CameraHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::CameraHelpers;

namespace {

class CameraHelpersTest : public Testing::TestWorld {
protected:
    // The tag and the Camera are put in place before CameraHelpers is added, because tests read
    // the record right after this returns, without stepping a frame, and expect it to hold the tag
    // and a link to the camera.
    GameObject* AddCamera(const char* name, const char* tag = "Untagged") {
        auto* go = GameObject::Create(name);
        go->SetTag(tag);
        go->AddComponent<Camera>();
        go->AddComponent<CameraHelpers>();
        return go;
    }
};

std::string NameOf(const CameraHelpers::Info& info) { return info ? info->name : "<none>"; }

}  // namespace

TEST_F(CameraHelpersTest, EmptyRegistryFindsNothing) {
    EXPECT_EQ(CameraHelpers::LastActivated(), nullptr);
    EXPECT_EQ(CameraHelpers::LastAdded(), nullptr);
    EXPECT_EQ(CameraHelpers::GetByName("Main"), nullptr);
    EXPECT_EQ(CameraHelpers::GetByTag("Main"), nullptr);
    EXPECT_EQ(CameraHelpers::GetActiveByName("Main"), nullptr);
    EXPECT_EQ(CameraHelpers::GetActiveByTag("Main"), nullptr);
}

TEST_F(CameraHelpersTest, RecordsCarryNameTagAndTheCameraOfTheirObject) {
    GameObject* go = AddCamera("Main", "MainCamera");
    const auto info = CameraHelpers::LastAdded();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Main");
    EXPECT_EQ(info->tag, "MainCamera");
    EXPECT_EQ(info->link.Get(), go->GetComponent<Camera>());
    EXPECT_EQ(CameraHelpers::GetByTag("MainCamera"), info);
}

TEST_F(CameraHelpersTest, LastActivatedOutlivesDisablingWhileActiveLookupsDropIt) {
    AddCamera("First");
    GameObject* second = AddCamera("Second");
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "Second");
    // Only the helper component is disabled; the object and its Camera stay as they are, and that
    // alone must take the record out of the active lookups.
    second->GetComponent<CameraHelpers>()->SetEnabled(false);
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "Second");
    EXPECT_EQ(CameraHelpers::GetActiveByName("Second"), nullptr);
    EXPECT_EQ(NameOf(CameraHelpers::GetActiveByName("First")), "First");
    EXPECT_EQ(NameOf(CameraHelpers::GetByName("Second")), "Second") << "still registered";

    second->GetComponent<CameraHelpers>()->SetEnabled(true);
    EXPECT_EQ(NameOf(CameraHelpers::GetActiveByName("Second")), "Second");
}

TEST_F(CameraHelpersTest, ActiveByTagIsTheOneEnabledFirstAndReEnablingMovesItBack) {
    GameObject* a = AddCamera("A", "Game");
    AddCamera("B", "Game");
    EXPECT_EQ(NameOf(CameraHelpers::GetActiveByTag("Game")), "A");
    // Enable order starts as A, B. Switching A off and on makes it B, A, so the tag lookup moves
    // to B while A becomes the last activated.
    a->GetComponent<CameraHelpers>()->SetEnabled(false);
    a->GetComponent<CameraHelpers>()->SetEnabled(true);
    EXPECT_EQ(NameOf(CameraHelpers::GetActiveByTag("Game")), "B") << "enable order, not registration order";
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "A");
}

TEST_F(CameraHelpersTest, DestroyedCameraLeavesTheMapsButLastAddedKeepsItsRecord) {
    GameObject* go = AddCamera("Doomed", "Temp");
    EXPECT_EQ(NameOf(CameraHelpers::GetByName("Doomed")), "Doomed");
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(CameraHelpers::GetByName("Doomed"), nullptr);
    EXPECT_EQ(CameraHelpers::GetByTag("Temp"), nullptr);
    EXPECT_EQ(CameraHelpers::GetActiveByName("Doomed"), nullptr);
    ASSERT_NE(CameraHelpers::LastAdded(), nullptr);
    EXPECT_EQ(CameraHelpers::LastAdded()->name, "Doomed");
    // The record outlives its camera: the name stays readable, but the link tests false once the
    // object is destroyed.
    EXPECT_FALSE(CameraHelpers::LastAdded()->link) << "the camera itself is gone";
}

TEST_F(CameraHelpersTest, SharedNameMapsToTheLastRegisteredAndSurvivesTheOtherBeingDestroyed) {
    GameObject* first = AddCamera("Cam");
    GameObject* second = AddCamera("Cam");
    EXPECT_EQ(CameraHelpers::GetByName("Cam")->link.Get(), second->GetComponent<Camera>());
    // Both cameras share the key "Cam", which now belongs to the second. Removing the first must
    // not erase the entry by name alone, or the second would become unreachable.
    GameObject::DestroyImmediate(first);
    ASSERT_NE(CameraHelpers::GetByName("Cam"), nullptr);
    EXPECT_EQ(CameraHelpers::GetByName("Cam")->link.Get(), second->GetComponent<Camera>());
}

TEST_F(CameraHelpersTest, ResetEmptiesTheRegistry) {
    AddCamera("Cam");
    Runtime::Reset();
    EXPECT_EQ(CameraHelpers::LastAdded(), nullptr);
    EXPECT_EQ(CameraHelpers::LastActivated(), nullptr);
    EXPECT_EQ(CameraHelpers::GetByName("Cam"), nullptr);
}
