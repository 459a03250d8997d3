/*
 * Checks that applying a palette recolours a level that already stands. The manager paints the
 * materials which the level's renderers share, so pieces and copies change without being visited,
 * while the background image is given another material instead. SetUp builds one renderer per role
 * and a copied spike, and ExpectApplied reads the result back through them. The remaining tests
 * cover a null palette and targets that are not set.
 */
#include <gtest/gtest.h>

#include "game/racers/PaletteManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;

// A level already built: one piece per shared material (the spike also copied from a template) and
// the background image, with the palette manager wired to the shared materials.
class PaletteManagerTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject& canvas = *GameObject::Create("Canvas");
        canvas.AddComponent<Engine::UICanvas>();
        GameObject& bg = *GameObject::Create("Background", canvas.GetTransform());
        bg.AddComponent<Engine::UIRect>();
        background = bg.AddComponent<Engine::UIImage>();
        // A known starting material, by which a test can tell that the background was left alone.
        background->material = &oldBackground;

        spike = Piece("Spike", killing);
        GameObject& spikeTemplate = *GameObject::CreateTemplate("SpikeTemplate");
        // The spike template and the plain spike point at the same material; the copy made from it
        // must go on sharing that material, not get its own.
        spikeTemplate.AddComponent<MeshRenderer>(&killing);
        copiedSpike = GameObject::Instantiate(spikeTemplate)->GetComponent<MeshRenderer>();
        mud = Piece("Mud", retarding);
        wall = Piece("Wall", statiic);
        floor = Piece("Floor", ground);

        manager = GameObject::Create("PaletteManager")
                      ->AddComponent<PaletteManager>(PaletteManager::Settings{.killingObstacleMaterial = &killing,
                                                                              .retardingObstacleMaterial = &retarding,
                                                                              .statiicObstacleMaterial = &statiic,
                                                                              .ground = &ground,
                                                                              .background = background});
        // Runs one frame before any palette is applied, so the tests act on a level whose
        // components have already been running.
        Step();
    }

    static MeshRenderer* Piece(const char* name, Material& material) {
        return GameObject::Create(name)->AddComponent<MeshRenderer>(&material);
    }

    void ExpectApplied(const Palette& palette) {
        // Colours are read through the renderers, not from the fixture's materials. A renderer
        // that had got its own copy of the material would show the old colour here.
        for (MeshRenderer* r : {spike, copiedSpike})
            EXPECT_EQ(r->SharedMaterial()->MainColor(), palette.KillingObstaclesColor()) << r->Name();
        EXPECT_EQ(mud->SharedMaterial()->MainColor(), palette.RetardingObstaclesColor());
        EXPECT_EQ(wall->SharedMaterial()->MainColor(), palette.StatiicObstaclesColor());
        EXPECT_EQ(floor->SharedMaterial()->MainColor(), palette.Ground());
        // Compares which material is used, not its colour: the background is swapped, the other
        // targets are painted.
        EXPECT_EQ(background->material.Get(), palette.BackgroundMaterial());
    }

    Material killing{"Killing"}, retarding{"Retarding"}, statiic{"Static"}, ground{"Ground"};
    Material oldBackground{"OldSky"}, dawn{"Dawn"}, dusk{"Dusk"};
    // Each role has a different colour, so two roles mixed up by the manager would fail the
    // comparison.
    Palette first{"First",
                  {.killingObstaclesColor = {1, 0, 0, 1},
                   .retardingObstaclesColor = {1, 0.5f, 0, 1},
                   .statiicObstaclesColor = {0, 0, 1, 1},
                   .ground = {0, 1, 0, 1},
                   .backgroundMaterial = &dawn}};
    // Differs from the first palette in every role. The half transparent static colour also checks
    // that alpha is carried over.
    Palette second{"Second",
                   {.killingObstaclesColor = {0.8f, 0.1f, 0.3f, 1},
                    .retardingObstaclesColor = {0.9f, 0.9f, 0.2f, 1},
                    .statiicObstaclesColor = {0.3f, 0.3f, 0.6f, 0.5f},
                    .ground = {0.2f, 0.2f, 0.3f, 1},
                    .backgroundMaterial = &dusk}};
    PaletteManager* manager = nullptr;
    Engine::UIImage* background = nullptr;
    MeshRenderer *spike = nullptr, *copiedSpike = nullptr, *mud = nullptr, *wall = nullptr, *floor = nullptr;
};

TEST_F(PaletteManagerTest, RecoloursEveryPieceAlreadyInTheLevelAndKeepsTheLastPalette) {
    manager->SetPallet(&first);
    ExpectApplied(first);
    // Equal colours alone would not prove sharing, so the pointer is compared as well.
    EXPECT_EQ(copiedSpike->SharedMaterial(), &killing) << "the copy still shares the material";
    // Later frames must not undo the palette or paint over it.
    Step(3);
    ExpectApplied(first);
    manager->SetPallet(&second);
    ExpectApplied(second);
    // White is the colour a material starts with, so dawn was put to use without being changed.
    EXPECT_EQ(dawn.MainColor(), (Color{1, 1, 1, 1})) << "the palette's background material is used, not painted";
}

TEST_F(PaletteManagerTest, ANullPaletteChangesNothingAndIsReported) {
    // A real palette comes first, so that keeping the colours can be told apart from falling back
    // to the white starting state.
    manager->SetPallet(&first);
    manager->SetPallet(nullptr);
    ExpectApplied(first);
    EXPECT_EQ(
        LinesOf(Engine::LogType::Error),
        std::vector<std::string>{"PaletteManager 'PaletteManager' was given no palette; the level keeps its colours"});
}

TEST_F(PaletteManagerTest, TargetsThatAreNotSetAreLeftOut) {
    // Changed after the manager has already run a frame, which means that the targets are read
    // when a palette is applied, not remembered from the start.
    manager->settings.retardingObstacleMaterial = nullptr;
    manager->settings.background = nullptr;
    manager->SetPallet(&first);
    // The targets still set are painted as usual; a missing one does not stop the rest.
    EXPECT_EQ(spike->SharedMaterial()->MainColor(), first.KillingObstaclesColor());
    EXPECT_EQ(floor->SharedMaterial()->MainColor(), first.Ground());
    // Mud still draws the retarding material, which nothing has painted, so it keeps its white
    // starting colour.
    EXPECT_EQ(mud->SharedMaterial()->MainColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(background->material.Get(), &oldBackground);
}

}  // namespace
}  // namespace Tarvex
