/*
 * Checks handles that outlive the objects they point to. A ref gives an id made of a slot and a
 * generation; once the object is destroyed the ref reads as empty, and the generation tells a
 * later object in the same slot from the old one. The tests destroy objects at once, at the next
 * step or through a scene load, then read the refs again, in places also asking Object::Find.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class Marker : public Component {
    ENGINE_COMPONENT(Marker)
};

class RefTest : public Testing::TestWorld {};
}  // namespace

TEST_F(RefTest, EveryRefToADestroyedObjectReadsEmptyAtOnceAndKeepsItsId) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject* g = GameObject::Create("A");
        Marker* marker = g->AddComponent<Marker>();
        const Ref<GameObject> first = g;
        const Ref<GameObject> copy = first;
        // Only the game object is destroyed below, so these two show that its component goes with
        // it, also when seen through a base type.
        const Ref<Component> asBase = Ref<Marker>(marker);
        const Ref<Marker> asFinal = marker;
        const ObjectId id = first.Id();
        if (immediate) GameObject::DestroyImmediate(g);
        else {
            // Destroy is deferred: the ref still reads as alive until Step runs, whereas
            // DestroyImmediate needs no step.
            GameObject::Destroy(g);
            EXPECT_TRUE(first);
            Step();
        }
        for (const Ref<GameObject>* r : {&first, &copy}) {
            EXPECT_FALSE(*r);
            EXPECT_EQ(r->Get(), nullptr);
            EXPECT_EQ(r->GetObject(), nullptr);
            EXPECT_THROW((*r)->Name(), NullReferenceError);
        }
        EXPECT_FALSE(asBase);
        EXPECT_FALSE(asFinal);
        EXPECT_EQ(asFinal, Ref<Marker>());
        EXPECT_EQ(first.Id(), id);
        EXPECT_EQ(Object::Find(id), nullptr);
        EXPECT_FALSE(Object::IsAlive(id));
    }
}

TEST_F(RefTest, TheEmptyRefAndTheEmptyIdNameNoObject) {
    GameObject::Create("Alive");  // the table holds live slots besides slot 0
    EXPECT_FALSE(Ref<GameObject>());
    EXPECT_FALSE(Object::IsAlive(ObjectId{}));
    EXPECT_EQ(Object::Find(ObjectId{}), nullptr);
}

TEST_F(RefTest, AReusedSlotNeverRevivesAnOldRef) {
    std::vector<Ref<GameObject>> stale;
    for (int round = 0; round < 50; ++round) {
        Ref<GameObject> fresh = GameObject::Create("Fresh");
        for (const auto& old : stale) {
            EXPECT_FALSE(old);
            EXPECT_EQ(Object::Find(old.Id()), nullptr);
            if (old.Id().slot == fresh.Id().slot) {
                EXPECT_NE(old.Id().generation, fresh.Id().generation);
            }
        }
        EXPECT_TRUE(fresh);
        stale.push_back(fresh);
        // Freeing the slot before the next round is what lets a later Create take it again.
        GameObject::DestroyImmediate(fresh.Get());
    }
    // The freed slots are taken again, so the test above did compare refs sharing a slot.
    EXPECT_EQ(stale.front().Id().slot, stale.back().Id().slot);
}

TEST_F(RefTest, RefsStayValidWhileTheTableGrowsUnderThem) {
    GameObject* g = GameObject::Create("Early");
    const Ref<GameObject> early = g;
    std::vector<Ref<GameObject>> many;
    for (int i = 0; i < 5000; ++i) many.emplace_back(GameObject::Create("Many"));
    // Comparing with the raw pointer shows that growth has not moved the object.
    EXPECT_EQ(early.Get(), g);
    for (const auto& r : many) ASSERT_TRUE(r);
    EXPECT_EQ(Object::Find(many.back().Id()), many.back().Get());
}

TEST_F(RefTest, ASceneLoadEmptiesRefsIntoTheOldSceneOnlyAndNewObjectsDoNotTakeThemOver) {
    // The new scene creates eight objects to match the eight old ones, so a freed slot that is
    // taken again would show up as an old ref reading alive.
    SceneLoader::Register("Next", {[] {
                              for (int i = 0; i < 8; ++i) GameObject::Create("New");
                          }});
    GameObject* kept = GameObject::Create("Kept");
    GameObject::MarkPersistent(*kept);
    const Ref<GameObject> keptRef = kept;
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 8; ++i) old.emplace_back(GameObject::Create("Old"));
    SceneLoader::Load("Next");
    Step();
    EXPECT_EQ(keptRef.Get(), kept);
    for (const auto& r : old) EXPECT_FALSE(r);
    EXPECT_NE(GameObject::Find("New"), nullptr);
}
