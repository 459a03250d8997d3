/*
 * Checks who shares a material and who owns one. A renderer starts out with the material it was
 * given; GetMaterial swaps that for a private copy on its first call and returns the same copy
 * afterwards, while SharedMaterial only reports the current one. Instantiating an object hands the
 * current material on without making the new renderer its owner.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class MeshRendererTest : public Testing::TestWorld {};

TEST_F(MeshRendererTest, GetMaterialCopiesTheSharedMaterialOnceAndLeavesTheOtherUsersAlone) {
    Material shared("Shared", Color{1, 0, 0, 1});
    // Set before the copy is made, so that the copy is seen to take over the flag.
    shared.SetTransparent(true);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>(&shared);
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>(&shared);
    Material* own = a->GetMaterial();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(a->GetMaterial(), own) << "later calls give the same copy";
    EXPECT_EQ(a->SharedMaterial(), own);
    EXPECT_TRUE(own->IsTransparent());
    own->SetAlpha(0.25f);
    EXPECT_EQ(shared.Alpha(), 1.f);
    EXPECT_EQ(b->SharedMaterial(), &shared);
}

TEST_F(MeshRendererTest, ACopyOfTheObjectSharesTheOwnMaterialUntilItAsksForItsOwn) {
    Material shared("Shared", Color{1, 0, 0, 1});
    auto* original = GameObject::Create("Box");
    Material* own = original->AddComponent<MeshRenderer>(&shared)->GetMaterial();
    auto* copy = GameObject::Instantiate(*original)->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->SharedMaterial(), own);
    Material* copysOwn = copy->GetMaterial();
    EXPECT_NE(copysOwn, own) << "fading the copy must not fade the original";
    EXPECT_EQ(original->GetComponent<MeshRenderer>()->SharedMaterial(), own);

    // The copy still draws with the original's material after the original is gone.
    auto* second = GameObject::Instantiate(*original)->GetComponent<MeshRenderer>();
    GameObject::DestroyImmediate(original);
    // The second copy never asked for its own material, so it depends on the original's one
    // outliving its renderer.
    ASSERT_NE(second->SharedMaterial(), nullptr);
    EXPECT_EQ(second->SharedMaterial()->MainColor(), (Color{1, 0, 0, 1}));
}

TEST_F(MeshRendererTest, GetMaterialWithoutAnyMaterialMakesAPlainWhiteOne) {
    auto* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->SharedMaterial(), nullptr);
    // The new material is also installed in the renderer, as the next check reads back.
    ASSERT_NE(r->GetMaterial(), nullptr);
    EXPECT_EQ(r->SharedMaterial()->MainColor(), (Color{1, 1, 1, 1}));
}
}  // namespace
