/*
 * Checks that a renderer gets one material picked at random from a list on its first frame, and
 * that it keeps its own material when there is nothing usable to pick. Painted builds a crate with
 * the plain material and a colorizer, and Step runs the frame in which the draw happens.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/racers/RandomColorizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Ref;

class RandomColorizerTest : public Engine::Testing::TestWorld {
protected:
    RandomColorizer::Settings Palette() { return {.materials = {&red, &green, &blue}}; }
    MeshRenderer* Painted(RandomColorizer::Settings settings) {
        GameObject* g = GameObject::Create("Crate");
        auto* renderer = g->AddComponent<MeshRenderer>(&plain);
        g->AddComponent<RandomColorizer>(std::move(settings));
        return renderer;
    }

    Material plain{"Plain"}, red{"Red"}, green{"Green"}, blue{"Blue"};
};

TEST_F(RandomColorizerTest, GivesEachRendererAMaterialDrawnFromTheSharedGenerator) {
    // The same seed goes into the separate generator below, which replays the draws. This holds
    // while each colorizer draws once, in order of creation, and nothing else uses the shared
    // generator in between.
    Engine::Random::InitState(42);
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 12; ++i) renderers.push_back(Painted(Palette()));
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->SharedMaterial(), &plain) << "nothing before the first frame";
    Step();
    Engine::Rng expected(42);
    // The order must match Palette, since the replayed number, 0 to 2, is used as an index into
    // it.
    const std::vector<Material*> list{&red, &green, &blue};
    std::set<Material*> seen;
    for (MeshRenderer* r : renderers) {
        EXPECT_EQ(r->SharedMaterials(),
                  std::vector<Ref<Material>>{list[static_cast<std::size_t>(expected.Range(0, 3))]});
        seen.insert(r->SharedMaterial());
    }
    EXPECT_EQ(seen.size(), 3u) << "every entry can be drawn";
}

TEST_F(RandomColorizerTest, WithoutRendererOrMaterialsNothingChanges) {
    MeshRenderer* unlisted = Painted({});
    GameObject& bare = *GameObject::Create("Bare");
    bare.AddComponent<RandomColorizer>(Palette());
    Step();
    EXPECT_EQ(unlisted->SharedMaterials(), std::vector<Ref<Material>>{&plain});
    EXPECT_EQ(bare.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

TEST_F(RandomColorizerTest, AnEmptyEntryThatIsDrawnKeepsTheColourAndIsReported) {
    // With a single entry the draw has to land on the null one, so no seed is needed.
    MeshRenderer* r = Painted({.materials = {nullptr}});
    Step();
    EXPECT_EQ(r->SharedMaterials(), std::vector<Ref<Material>>{&plain});
    EXPECT_EQ(LinesOf(Engine::LogType::Error),
              std::vector<std::string>{"RandomColorizer 'Crate' drew an empty material entry; the colour stays"});
}

}  // namespace
}  // namespace Tarvex
