/*
 * Checks which parts of a runner are active and which materials they wear after SkinsManager has
 * picked a skin. The fixture builds runners whose parts all start active with the base material,
 * so every difference found later comes from the manager. Parts are found again by their generated
 * names, which works equally for a runner, a template and a copy. Most checks run after one Step,
 * and later changes are applied by calling SetActiveSkin directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/racers/SkinsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Ref;
using MaterialList = std::vector<Ref<Material>>;

// A runner with `count` skins of two parts each; every part starts active and drawn with `base`.
// The first part of each skin brings `skinMaterial`, the second brings none.
class SkinsManagerTest : public Engine::Testing::TestWorld {
protected:
    // Names follow the pattern set in Runner, for example Skin1Part0, and are looked up under the
    // given runner, so a copy yields its own part and not the template's. Gives null when there is
    // no such child.
    static GameObject* Part(GameObject& runner, int skin, int part) {
        Engine::Transform* t =
            runner.GetTransform().Find("Skin" + std::to_string(skin) + "Part" + std::to_string(part));
        return t ? &t->GetGameObject() : nullptr;
    }
    static const MaterialList& MaterialsOf(GameObject& part) {
        return part.GetComponent<MeshRenderer>()->SharedMaterials();
    }

    // Takes a root that already exists, so that the caller chooses between a live object and a
    // template. The manager is added last, when all the parts it refers to are in place.
    GameObject* Runner(GameObject* runner, int count, int activeSkinID) {
        SkinsManager::Settings settings{.skins = {}, .activeSkinID = activeSkinID};
        for (int s = 0; s < count; ++s) {
            SkinsManager::Skin skin;
            for (int p = 0; p < 2; ++p) {
                GameObject* part =
                    GameObject::Create("Skin" + std::to_string(s) + "Part" + std::to_string(p), runner->GetTransform());
                part->AddComponent<MeshRenderer>(&base);
                // Two materials replace the single base one, so a shown part must have received
                // the whole list and not just its first entry.
                skin.objs.push_back(
                    {.obj = part, .materials = p == 0 ? MaterialList{&skinMaterial, &trim} : MaterialList{}});
            }
            settings.skins.push_back(std::move(skin));
        }
        runner->AddComponent<SkinsManager>(std::move(settings));
        return runner;
    }

    /// Only the parts of skin `shown` are active; its first part wears the skin's materials, every
    /// other part still has `base`.
    void ExpectShown(GameObject& runner, int count, int shown) {
        for (int s = 0; s < count; ++s)
            for (int p = 0; p < 2; ++p) {
                SCOPED_TRACE("skin " + std::to_string(s) + " part " + std::to_string(p));
                GameObject& part = *Part(runner, s, p);
                EXPECT_EQ(part.ActiveSelf(), s == shown);
                // Only part 0 of the shown skin expects new materials; part 1 was given an empty
                // list and must keep `base` even when shown.
                const MaterialList expected =
                    s == shown && p == 0 ? MaterialList{&skinMaterial, &trim} : MaterialList{&base};
                EXPECT_EQ(MaterialsOf(part), expected);
            }
    }

    Material base{"Base"};
    Material skinMaterial{"Skin"};
    Material trim{"Trim"};
};

TEST_F(SkinsManagerTest, ShowsTheSkinAtTheIdModuloTheSkinCountBeforeTheFirstFrame) {
    struct Case {
        int count, activeSkinID, shown;
    };
    // 5 of 3 gives 2, 5 of 1 gives 0 and 4 of 3 gives 1. For -1 of 3 the C++ remainder is -1,
    // which is no valid index, so the result has to wrap upwards to 2.
    for (const Case& c : {Case{3, 5, 2}, Case{1, 5, 0}, Case{3, 0, 0}, Case{3, 4, 1}, Case{3, -1, 2}}) {
        SCOPED_TRACE("id " + std::to_string(c.activeSkinID) + " of " + std::to_string(c.count));
        GameObject& runner = *Runner(GameObject::Create("Runner"), c.count, c.activeSkinID);
        Step();
        ExpectShown(runner, c.count, c.shown);
        // Removed at once, so the next case starts without this runner.
        GameObject::DestroyImmediate(&runner);
    }
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

// Moves from skin 1 to skin 2 and looks at all three: the one just hidden, the one hidden before
// and the new one.
TEST_F(SkinsManagerTest, ShowingAgainKeepsOneSkinAndHidingLeavesMaterialsAlone) {
    GameObject& runner = *Runner(GameObject::Create("Runner"), 3, 1);
    Step();
    auto& manager = *runner.GetComponent<SkinsManager>();
    // The hidden skin's first part got its own look meanwhile; hiding it again must not undo that.
    Part(runner, 0, 0)->GetComponent<MeshRenderer>()->SetSharedMaterial(&trim);
    manager.settings.activeSkinID = 2;
    manager.SetActiveSkin();
    EXPECT_FALSE(Part(runner, 1, 0)->ActiveSelf());
    // Hiding switches the object off and does not put `base` back.
    EXPECT_EQ(MaterialsOf(*Part(runner, 1, 0)), (MaterialList{&skinMaterial, &trim})) << "hidden, still as shown";
    EXPECT_EQ(MaterialsOf(*Part(runner, 0, 0)), MaterialList{&trim});
    EXPECT_TRUE(Part(runner, 2, 0)->ActiveSelf());
    EXPECT_TRUE(Part(runner, 2, 1)->ActiveSelf());
    EXPECT_EQ(MaterialsOf(*Part(runner, 2, 1)), MaterialList{&base}) << "a part without materials keeps its own";
}

// Had the copied references still pointed at the template's parts, the copy's own parts would all
// have stayed active in `base` and the template's would have changed.
TEST_F(SkinsManagerTest, ACopyOfTheRunnerTemplateShowsItsOwnParts) {
    GameObject& tpl = *Runner(GameObject::CreateTemplate("Runner"), 2, 1);
    GameObject& copy = *GameObject::Instantiate(tpl);
    Step();
    ExpectShown(copy, 2, 1);
    for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(Part(tpl, s, 0)->ActiveSelf()) << "the template is never switched";
        EXPECT_EQ(MaterialsOf(*Part(tpl, s, 0)), MaterialList{&base});
    }
}

// With no skins there is no count to take the id modulo of, so both the first frame and a direct
// call must leave the runner's other children alone without an error.
TEST_F(SkinsManagerTest, WithoutSkinsNothingIsTouched) {
    GameObject& runner = *GameObject::Create("Runner");
    GameObject& hat = *GameObject::Create("Hat", runner.GetTransform());
    auto& manager = *runner.AddComponent<SkinsManager>();
    Step();
    manager.SetActiveSkin();
    EXPECT_TRUE(hat.ActiveSelf());
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

TEST_F(SkinsManagerTest, AShownPartWithoutObjectOrRendererIsReportedAndTheRestIsShown) {
    GameObject& runner = *GameObject::Create("Runner");
    GameObject& bare = *GameObject::Create("Bare", runner.GetTransform());
    GameObject& body = *GameObject::Create("Body", runner.GetTransform());
    body.AddComponent<MeshRenderer>(&base);
    // Both parts start hidden, so finding them active afterwards proves that the manager switched
    // them on.
    bare.SetActive(false);
    body.SetActive(false);
    // The two incomplete parts come before the good one, so `body` is only dressed if the manager
    // carries on after each error.
    SkinsManager::Skin skin{.objs = {{.obj = nullptr, .materials = {&trim}},
                                     {.obj = &bare, .materials = {&trim}},
                                     {.obj = &body, .materials = {&skinMaterial}}}};
    runner.AddComponent<SkinsManager>(SkinsManager::Settings{.skins = {skin}});
    Step();
    EXPECT_TRUE(bare.ActiveSelf());
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_EQ(MaterialsOf(body), MaterialList{&skinMaterial});
    // Comparing the whole list fixes the order and number of errors too. The part without an
    // object can only be named by its index, 0, the other by its object's name.
    EXPECT_EQ(LinesOf(Engine::LogType::Error),
              (std::vector<std::string>{"Skin part 0 has no object and stays hidden",
                                        "Skin part 'Bare' has materials but no mesh renderer"}));
}

}  // namespace
}  // namespace Tarvex
