/*
 * Checks how a character's clothes are changed by stepping through a slot's pieces or by handing
 * over one piece directly. SetUp builds the character, its two renderers and the piece templates,
 * and the tests then drive the component and compare what the renderers draw with the piece that
 * should be worn. Meshes and materials are compared by object, so every piece gets its own. The
 * shared material worn marks a renderer that nothing has dressed yet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/racers/Customizer.h"
#include "game/racers/Mc_Attachment.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::Mesh;
using Engine::MeshFilter;
using Engine::MeshRenderer;
using Engine::Ref;
using Type = Customizer::Type;

// A character with two slots: a shirt renderer (with its own mesh holder) and a trousers renderer
// without one. Three shirts and two trousers are available, each piece with its own mesh and two
// materials of its own.
class CustomizerTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject& character = *GameObject::Create("Character");
        GameObject& torso = *GameObject::Create("Torso", character.GetTransform());
        // A box, while the pieces use pyramids, each in its own mesh object. A change of mesh is
        // therefore visible as a change of pointer.
        torso.AddComponent<MeshFilter>(std::make_shared<Mesh>(Mesh::Box()));
        shirt = torso.AddComponent<MeshRenderer>(&worn);
        // Left without a MeshFilter on purpose: dressing this slot has to create one.
        legs = GameObject::Create("Legs", character.GetTransform())->AddComponent<MeshRenderer>(&worn);

        Customizer::Settings s;
        // Index 0 does not mean that piece 0 is worn at the start. Both renderers keep the worn
        // material until a step or a direct call dresses them, so the first forward step shows
        // piece 1.
        s.skin = {Skin{.name = "UpperBody", .skinnedMeshRenderer = shirt, .currentIndex = 0},
                  Skin{.name = "LowerBody", .skinnedMeshRenderer = legs, .currentIndex = 0}};
        s.clothesTypes = {ClothesTypes{.name = "UpperBody", .clothes = {}},
                          ClothesTypes{.name = "LowerBody", .clothes = {}}};
        for (int i = 0; i < 3; ++i)
            s.clothesTypes[0].clothes.emplace_back(Piece("Shirt" + std::to_string(i), Type::UpperBody));
        for (int i = 0; i < 2; ++i)
            s.clothesTypes[1].clothes.emplace_back(Piece("Trousers" + std::to_string(i), Type::LowerBody));
        customizer = character.AddComponent<Customizer>(std::move(s));
    }

    // Builds a template to wear, not an object in the scene. With withMesh false it still has a
    // renderer and an attachment, so the absent mesh is the one reason left to refuse it.
    GameObject* Piece(const std::string& name, Type type, bool withMesh = true) {
        GameObject* piece = GameObject::CreateTemplate(name);
        if (withMesh) piece->AddComponent<MeshFilter>(std::make_shared<Mesh>(Mesh::Pyramid()));
        // The piece gets a raw pointer, while the fixture owns the material. Holding it through
        // unique_ptr keeps the address valid when the vector grows and moves its elements.
        Material* own = materials.emplace_back(std::make_unique<Material>(name)).get();
        Material* lining = materials.emplace_back(std::make_unique<Material>(name + "Lining")).get();
        piece->AddComponent<MeshRenderer>()->SetSharedMaterials({own, lining});
        // This type, not the list the piece is filed in, decides which slot the piece goes on.
        piece->AddComponent<Mc_Attachment>(Mc_Attachment::Settings{.type = type});
        return piece;
    }
    // Reads the live settings on each call, so a test that replaces a piece in the list compares
    // against the replacement.
    GameObject& Clothes(int slot, int index) {
        return *customizer->settings.clothesTypes[static_cast<std::size_t>(slot)]
                    .clothes[static_cast<std::size_t>(index)];
    }
    int CurrentIndex(int slot) { return customizer->settings.skin[static_cast<std::size_t>(slot)].currentIndex; }

    /// The renderer draws exactly the piece's mesh object and material array.
    static void ExpectWearing(const MeshRenderer& renderer, const GameObject& piece) {
        SCOPED_TRACE(piece.Name());
        const auto* filter = renderer.GetComponent<MeshFilter>();
        // An ASSERT in a helper returns from the helper alone. It guards the dereference below,
        // and the calling test carries on.
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->SharedMesh(), piece.GetComponent<MeshFilter>()->SharedMesh());
        // Compares the whole array, so both the piece's material and its lining must arrive, in
        // that order.
        EXPECT_EQ(renderer.SharedMaterials(), piece.GetComponent<MeshRenderer>()->SharedMaterials());
    }

    Material worn{"Worn"};
    std::vector<std::unique_ptr<Material>> materials;
    Customizer* customizer = nullptr;
    MeshRenderer* shirt = nullptr;
    MeshRenderer* legs = nullptr;
};

TEST_F(CustomizerTest, SteppingForwardWrapsFromTheLastPieceToTheFirst) {
    // From index 0 with three shirts the steps give 1, 2, then 0 by wrapping. The fourth step
    // shows that stepping goes on normally after the wrap.
    for (int expected : {1, 2, 0, 1}) {
        customizer->NextClother(0);
        EXPECT_EQ(CurrentIndex(0), expected);
        ExpectWearing(*shirt, Clothes(0, expected));
    }
    EXPECT_EQ(legs->SharedMaterials(), std::vector<Ref<Material>>{&worn}) << "the other slot is not touched";
}

TEST_F(CustomizerTest, SteppingBackWrapsFromTheFirstPieceToTheLast) {
    // The very first step back from 0 has to wrap to 2, the last of three shirts. The final 2
    // repeats the wrap after a full round.
    for (int expected : {2, 1, 0, 2}) {
        customizer->PreviousClother(0);
        EXPECT_EQ(CurrentIndex(0), expected);
        ExpectWearing(*shirt, Clothes(0, expected));
    }
}

TEST_F(CustomizerTest, ARendererWithoutMeshHolderGetsOne) {
    // Precondition of the test: if the fixture gave the legs a mesh holder, the checks below would
    // prove nothing.
    ASSERT_EQ(legs->GetComponent<MeshFilter>(), nullptr);
    customizer->NextClother(1);
    ExpectWearing(*legs, Clothes(1, 1));
    // The holder must sit on the renderer's own object, and there must be just one of it.
    EXPECT_EQ(legs->GetGameObject().GetComponents<MeshFilter>().size(), 1u);
}

TEST_F(CustomizerTest, ThePieceNamesTheSlotItIsWornOn) {
    // A shirt filed among the trousers still goes on the upper body.
    customizer->settings.clothesTypes[1].clothes[1] = Piece("StrayShirt", Type::UpperBody);
    // Steps through the trousers list from 0 to 1 and so lands on the stray shirt.
    customizer->NextClother(1);
    // The index that moves belongs to the slot stepped through, although the piece ends up on the
    // other renderer.
    EXPECT_EQ(CurrentIndex(1), 1);
    ExpectWearing(*shirt, Clothes(1, 1));
    EXPECT_EQ(legs->SharedMaterials(), std::vector<Ref<Material>>{&worn});
}

TEST_F(CustomizerTest, AnEditorIndexOutsideThePiecesStepsOntoTheFirstOrLast) {
    struct Case {
        int start;
        bool forward;
        int expected;
    };
    // With three shirts, adding the step and taking the remainder would give (7 + 1) % 3 = 2 where
    // 0 is expected. An index outside the list is instead treated as lying before the first piece
    // when going forward and past the last when going back, whichever side it is really on.
    for (const Case& c : {Case{7, true, 0}, Case{7, false, 2}, Case{-3, true, 0}, Case{-3, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.start) + (c.forward ? " next" : " previous"));
        customizer->settings.skin[0].currentIndex = c.start;
        c.forward ? customizer->NextClother(0) : customizer->PreviousClother(0);
        EXPECT_EQ(CurrentIndex(0), c.expected);
        ExpectWearing(*shirt, Clothes(0, c.expected));
    }
    // A stray index is put right silently; it does not count as an error.
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

TEST_F(CustomizerTest, WhatCannotBeWornChangesNothingAndIsReported) {
    // Slot 1 keeps its renderer but has nothing to step through, which separates this failure from
    // a slot that does not exist.
    customizer->settings.clothesTypes[1].clothes.clear();
    // Adds a slot that exists but has no renderer. The boot below resolves to it, since the other
    // two slots have one, while the helmet's slot 6 still lies beyond the list.
    customizer->settings.skin.push_back(Skin{.name = "Foot", .skinnedMeshRenderer = nullptr, .currentIndex = 0});
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* error;
    };
    // The cases run one after another on the same character. That works because a refused call
    // must leave no trace for the next one to trip over.
    const Case cases[] = {
        {"unknown slot", [&] { customizer->NextClother(8); }, "Customizer 'Character' has no body slot 8"},
        {"negative slot", [&] { customizer->PreviousClother(-1); }, "Customizer 'Character' has no body slot -1"},
        {"slot without pieces", [&] { customizer->NextClother(1); },
         "Customizer 'Character' has no pieces for slot 'LowerBody'"},
        {"no piece", [&] { customizer->AddClothes(nullptr); }, "Customizer 'Character' was given no clothing piece"},
        {"no attachment",
         [&] {
             GameObject* bare = GameObject::CreateTemplate("Bare");
             customizer->AddClothes(bare);
         },
         "Clothing piece 'Bare' has no Mc_Attachment"},
        {"slot beyond the list", [&] { customizer->AddClothes(Piece("Helmet", Type::Helmet)); },
         "Customizer 'Character' has no body slot 6 for piece 'Helmet'"},
        {"slot without renderer", [&] { customizer->AddClothes(Piece("Boot", Type::Foot)); },
         "Clothing piece 'Boot' cannot be worn: its slot has no renderer"},
        {"piece without mesh", [&] { customizer->AddClothes(Piece("Ghost", Type::UpperBody, false)); },
         "Clothing piece 'Ghost' cannot be worn: it lacks a mesh or a renderer"},
    };
    // Taken once before the loop, so a change made by an earlier case would also show up in the
    // later ones.
    const auto mesh = shirt->GetComponent<MeshFilter>()->SharedMesh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the lines of the previous case, so that the comparison below sees this case's
        // report alone.
        log.clear();
        c.act();
        // Comparing the whole list demands one error with exactly this text; a second message
        // would fail as well.
        EXPECT_EQ(LinesOf(Engine::LogType::Error), std::vector<std::string>{c.error});
        EXPECT_EQ(shirt->GetComponent<MeshFilter>()->SharedMesh(), mesh);
        EXPECT_EQ(shirt->SharedMaterials(), std::vector<Ref<Material>>{&worn});
        EXPECT_EQ(legs->SharedMaterials(), std::vector<Ref<Material>>{&worn});
        EXPECT_EQ(CurrentIndex(0), 0);
        // Stepping through the empty slot must not move its index either.
        EXPECT_EQ(CurrentIndex(1), 0);
    }
}

TEST_F(CustomizerTest, ACopyDressesItsOwnRenderer) {
    GameObject& tpl = *GameObject::CreateTemplate("Doll");
    auto* body = GameObject::Create("Body", tpl.GetTransform())->AddComponent<MeshRenderer>(&worn);
    // The settings point at the template's own body renderer and at clothes outside the template.
    // On copying, the first reference has to lead to the copy's child, while the clothes stay the
    // same shared pieces.
    tpl.AddComponent<Customizer>(Customizer::Settings{
        .skin = {Skin{.name = "UpperBody", .skinnedMeshRenderer = body, .currentIndex = 0}},
        .clothesTypes = {ClothesTypes{.name = "UpperBody", .clothes = {&Clothes(0, 0), &Clothes(0, 1)}}}});
    GameObject& copy = *GameObject::Instantiate(tpl);
    copy.GetComponent<Customizer>()->NextClother(0);
    // Looks the renderer up through the copy's own hierarchy, not through the settings, so a
    // reference still pointing at the template would be noticed.
    ExpectWearing(*copy.GetTransform().Find("Body")->GetGameObject().GetComponent<MeshRenderer>(), Clothes(0, 1));
    EXPECT_EQ(body->SharedMaterials(), std::vector<Ref<Material>>{&worn}) << "the template is never dressed";
}

}  // namespace
}  // namespace Tarvex
