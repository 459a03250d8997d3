/*
 * Checks the palettes that the content registers: that they load by name and are shared, that
 * their colours can be told apart, and that the game's own components can use them. The colour
 * tests reduce each comparison to a distance between two colours and hold it against a minimum.
 * The last tests pass a palette to the palette manager and let a decorative object look up its
 * material, so the registered names are tried from the side of their users as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ContentRegistry.h"
#include "content/palettes/PaletteLibrary.h"
#include "game/racers/PaletteManager.h"
#include "game/racers/RandomQuickPrimitive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace Tarvex::Content {
namespace {

using Engine::Color;
using Engine::Material;
using Engine::Resources;

// Straight-line distance between the red, green and blue values, with alpha left out. It runs from
// 0 for equal colours to about 1.73 between black and white; 0.5 against 0.2 in one channel alone
// gives 0.3.
float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class PaletteLibraryTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The tests load palettes and materials by name, so the content is registered before each
        // of them.
        RegisterAll();
    }
};

TEST_F(PaletteLibraryTest, EveryPaletteIsRegisteredUnderItsNameWithItsOwnBackground) {
    const std::vector<Palette*> palettes = PaletteLibrary::LoadAll();
    ASSERT_EQ(palettes.size(), static_cast<std::size_t>(PaletteLibrary::kCount));
    for (int i = 0; i < PaletteLibrary::kCount; ++i) {
        SCOPED_TRACE(i);
        const Palette* p = palettes[static_cast<std::size_t>(i)];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Name(), "Palettes/Palette" + std::to_string(i));
        EXPECT_EQ(p, Resources::Load<Palette>(p->Name())) << "loaded once, then shared";
        ASSERT_NE(p->BackgroundMaterial(), nullptr);
        EXPECT_EQ(p->BackgroundMaterial(), Resources::Load<Material>(PaletteLibrary::BackgroundMaterialName(i)));
    }
    // Indices run from 0 to `kCount` - 1, so the name made from `kCount` itself is the first that
    // must find nothing.
    EXPECT_EQ(Resources::Load(PaletteLibrary::Name(PaletteLibrary::kCount)), nullptr) << "the count is exact";
}

TEST_F(PaletteLibraryTest, EachLookIsOpaqueDistinctAndKeepsHazardsReadable) {
    const std::vector<Palette*> palettes = PaletteLibrary::LoadAll();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        SCOPED_TRACE(i);
        const Palette& p = *palettes[i];
        // The order matters further down, where `colours[4]` is taken to be the background.
        const Color colours[] = {p.KillingObstaclesColor(), p.RetardingObstaclesColor(), p.StatiicObstaclesColor(),
                                 p.Ground(), p.BackgroundMaterial()->MainColor()};
        for (const Color& c : colours) EXPECT_EQ(c.a, 1.f);
        for (const Color& other : {p.RetardingObstaclesColor(), p.StatiicObstaclesColor(), p.Ground()})
            EXPECT_GT(Distance(p.KillingObstaclesColor(), other), 0.3f) << "a killing obstacle stands out";
        EXPECT_GT(Distance(p.Ground(), p.BackgroundMaterial()->MainColor()), 0.15f) << "the track stands off the sky";
        // Starting below `i` compares each pair of palettes once. The ground and background
        // distances are added, so two palettes may be close in one if they differ in the other:
        // 0.05 and 0.18 make 0.23 and pass.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(Distance(p.Ground(), palettes[j]->Ground()) +
                          Distance(colours[4], palettes[j]->BackgroundMaterial()->MainColor()),
                      0.2f)
                << "palette " << j << " looks the same";
    }
}

TEST_F(PaletteLibraryTest, AContentPaletteRecoloursTheLevel) {
    Material spikes{"Spikes"}, mud{"Mud"}, blocks{"Blocks"}, floor{"Floor"};
    auto* image = Engine::GameObject::Create("Background")->AddComponent<Engine::UIImage>();
    auto* manager = Engine::GameObject::Create("Palettes")
                        ->AddComponent<PaletteManager>(PaletteManager::Settings{.killingObstacleMaterial = &spikes,
                                                                                .retardingObstacleMaterial = &mud,
                                                                                .statiicObstacleMaterial = &blocks,
                                                                                .ground = &floor,
                                                                                .background = image});
    const Palette& palette = *Resources::Load<Palette>(PaletteLibrary::Name(3));
    manager->SetPallet(&palette);
    // The obstacle and ground materials keep their identity and are recoloured in place, whereas
    // the image is given the palette's own background material, hence the comparison of pointers
    // below.
    EXPECT_EQ(spikes.MainColor(), palette.KillingObstaclesColor());
    EXPECT_EQ(floor.MainColor(), palette.Ground());
    EXPECT_EQ(image->material.Get(), palette.BackgroundMaterial());
}

TEST_F(PaletteLibraryTest, DecorativePyramidsFindTheWhiteMaterial) {
    auto* white = Resources::Load<Material>(RandomQuickPrimitive::kMaterialPath);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->MainColor(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(white->IsTransparent());
    Engine::GameObject& decor = *Engine::GameObject::Create("Decor");
    decor.AddComponent<RandomQuickPrimitive>()->Init(30, 0);
    // The renderer must hold the very material that was loaded above, not an equal copy of it.
    EXPECT_EQ(decor.GetComponent<Engine::MeshRenderer>()->SharedMaterial(), white);
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tarvex::Content
