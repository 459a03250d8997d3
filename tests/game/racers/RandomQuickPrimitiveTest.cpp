/*
 * Checks decor pyramids that are placed and scaled at random beside the track. Init takes the z
 * position and a seed argument, draws the rest from the shared generator and sets up the mesh
 * filter and renderer on its object. The fixture registers the white material that Init loads by
 * path, and the last test replaces that registration to see what happens when no material can be
 * loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/racers/RandomQuickPrimitive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MeshFilter;
using Engine::MeshRenderer;
using Engine::Ref;
using Engine::Resources;

class RandomQuickPrimitiveTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Resources::RegisterAsset(RandomQuickPrimitive::kMaterialPath,
                                 [] { return std::make_unique<Material>(RandomQuickPrimitive::kMaterialPath); });
    }
    void TearDown() override {
        // The world is torn down first, so its objects are gone before the material they use is
        // unregistered.
        TestWorld::TearDown();
        Resources::Unregister(RandomQuickPrimitive::kMaterialPath);
    }

    static GameObject* Pyramid(float posZ) {
        GameObject* g = GameObject::Create("Decor");
        g->AddComponent<RandomQuickPrimitive>()->Init(posZ, 99);
        return g;
    }
    static Material* White() { return Resources::Load<Material>(RandomQuickPrimitive::kMaterialPath); }
};

TEST_F(RandomQuickPrimitiveTest, StandsBesideAndBelowTheTrackAsAWhitePyramid) {
    Engine::Random::InitState(5);
    const auto pyramid = Engine::Mesh::Pyramid();
    int left = 0, right = 0;
    // Two hundred draws test the ranges on many values and make it practically certain that both
    // sides of the track turn up.
    for (int i = 0; i < 200; ++i) {
        const float z = 3.f * static_cast<float>(i);
        GameObject& g = *Pyramid(z);
        SCOPED_TRACE(i);
        const Engine::Vector3 p = g.GetTransform().Position();
        EXPECT_GE(std::abs(p.x), 9.f);
        EXPECT_LE(std::abs(p.x), 16.f);
        (p.x < 0 ? left : right)++;
        EXPECT_GE(p.y, -12.f);
        EXPECT_LE(p.y, -8.f);
        EXPECT_EQ(p.z, z);
        const Engine::Vector3 s = g.GetTransform().LocalScale();
        EXPECT_GE(s.x, 5.f);
        EXPECT_LE(s.x, 8.f);
        // All three axes share one drawn size, so the comparison is exact and the pyramid is never
        // stretched.
        EXPECT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, s.x);
        const auto* filter = g.GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->SharedMesh(), nullptr);
        // The contents are compared, not the addresses, because the reference mesh is built
        // separately here.
        EXPECT_EQ(filter->SharedMesh()->Vertices(), pyramid.Vertices());
        EXPECT_EQ(filter->SharedMesh()->Indices(), pyramid.Indices());
        EXPECT_EQ(g.GetComponent<MeshRenderer>()->SharedMaterials(), std::vector<Ref<Material>>{White()});
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(RandomQuickPrimitiveTest, TheSameGeneratorStateGivesTheSamePyramidWhateverTheSeedArgument) {
    Engine::Random::InitState(11);
    GameObject& a = *GameObject::Create("A");
    a.AddComponent<RandomQuickPrimitive>()->Init(10, 1);
    // Resetting the state replays the same draws, while the seed arguments 1 and 2 differ; equal
    // results show that the argument has no influence.
    Engine::Random::InitState(11);
    GameObject& b = *GameObject::Create("B");
    b.AddComponent<RandomQuickPrimitive>()->Init(10, 2);
    EXPECT_EQ(a.GetTransform().Position(), b.GetTransform().Position());
    EXPECT_EQ(a.GetTransform().LocalScale(), b.GetTransform().LocalScale());
}

TEST_F(RandomQuickPrimitiveTest, InitAgainRebuildsTheSameComponents) {
    GameObject& g = *Pyramid(0);
    // The second call must reuse the filter and renderer it finds, as adding new ones would make
    // the counts 2.
    g.GetComponent<RandomQuickPrimitive>()->Init(20, 0);
    EXPECT_EQ(g.GetComponents<MeshFilter>().size(), 1u);
    EXPECT_EQ(g.GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(g.GetTransform().Position().z, 20.f);
}

TEST_F(RandomQuickPrimitiveTest, WithoutTheWhiteMaterialThePyramidHasNoMaterial) {
    Material old{"Old"};
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "not a material" : "missing");
        // Removes the fixture's registration in the first pass, so the path leads to nothing. The
        // second pass then registers an asset of another type there, and both must end in the same
        // error.
        Resources::Unregister(RandomQuickPrimitive::kMaterialPath);
        if (registered)
            Resources::RegisterAsset(RandomQuickPrimitive::kMaterialPath,
                                     [] { return std::make_unique<Engine::Asset>("NotAMaterial"); });
        // Clearing the log lets each pass expect exactly one error line, without the one from the
        // pass before.
        log.clear();
        GameObject& g = *GameObject::Create("Decor");
        // The renderer already carries a material, so the empty list below shows that Init removes
        // the old one instead of leaving it when the load fails.
        g.AddComponent<MeshRenderer>(&old);
        g.AddComponent<RandomQuickPrimitive>()->Init(0, 0);
        EXPECT_TRUE(g.GetComponent<MeshRenderer>()->SharedMaterials().empty());
        EXPECT_NE(g.GetComponent<MeshFilter>(), nullptr);
        EXPECT_EQ(LinesOf(Engine::LogType::Error),
                  std::vector<std::string>{"No material at 'Materials/whiteSimple'; the pyramid has no material"});
        Step();
    }
}

}  // namespace
}  // namespace Tarvex
