/*
 * Checks that TrackMovers lists the sliders, killers and hammers of a level's chunks, keeps that
 * list while the level stays the same and lists again once the chunks are replaced. The list holds
 * references and not activity, so Active is asked at the moment of use and gives null for a mover
 * that is inactive or destroyed. Those answers are compared with a fresh walk of the chunk's tree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/autopilot/TrackMovers.h"
#include "game/track/ChunkArea.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;

class TrackMoversTest : public Engine::Testing::TestWorld {
protected:
    /// A chunk with a slider and a killer one level down and a hammer two levels down.
    static ChunkArea& Chunk(const char* name) {
        GameObject& root = *GameObject::Create(name);
        auto* area = root.AddComponent<ChunkArea>();
        GameObject& slider = *GameObject::Create("Slider");
        slider.GetTransform().SetParent(&root.GetTransform());
        // One object carries both components, so destroying "Slider" takes away a slider and a
        // killer together.
        slider.AddComponent<MovingObstacle>();
        slider.AddComponent<DeathOnCollision>();
        // The rail holds no mover itself. It puts the hammer a level deeper and lets a test make
        // the hammer inactive through its parent.
        GameObject& rail = *GameObject::Create("Rail");
        rail.GetTransform().SetParent(&root.GetTransform());
        GameObject& hammer = *GameObject::Create("Hammer");
        hammer.GetTransform().SetParent(&rail.GetTransform());
        hammer.AddComponent<HammerObstacle>();
        return *area;
    }

    /// What a walk of the chunk's active tree finds now, against what the list answers.
    template <class T>
    static void ExpectActiveMatchesWalk(const ChunkArea& area, const std::vector<Engine::Ref<T>>& listed) {
        std::vector<const T*> walked;
        for (const T* t : area.GetGameObject().GetComponentsInChildren<T>()) walked.push_back(t);
        std::vector<const T*> active;
        for (const auto& ref : listed)
            if (const T* t = TrackMovers::Active(ref)) active.push_back(t);
        // The walk and the list may visit movers in different orders, so both are sorted by
        // address and compared as sets.
        std::sort(walked.begin(), walked.end());
        std::sort(active.begin(), active.end());
        EXPECT_EQ(active, walked);
    }
};

TEST_F(TrackMoversTest, ListsEveryMoverOfEachChunkAndAnswersWhichAreActiveNow) {
    Level level;
    ChunkArea& first = Chunk("First");
    ChunkArea& second = Chunk("Second");
    level.allChunks = {&first, &second};
    TrackMovers movers;
    const std::vector<TrackMovers::Chunk>& chunks = movers.Of(level);
    ASSERT_EQ(chunks.size(), 2u);
    // Entries follow the order of allChunks, which the index-based checks further on rely on.
    EXPECT_EQ(chunks[0].area, &first);
    EXPECT_EQ(chunks[1].area, &second);
    for (const TrackMovers::Chunk& c : chunks) {
        EXPECT_EQ(c.sliders.size(), 1u);
        EXPECT_EQ(c.killers.size(), 1u);
        EXPECT_EQ(c.hammers.size(), 1u) << "a mover deeper in the tree is listed too";
    }

    // After the listing, one hammer's parent goes inactive and one slider is destroyed.
    first.GetGameObject().GetTransform().Find("Rail")->GetGameObject().SetActive(false);
    // Destroyed at once, with no frame stepped in between, so the stale reference has to be
    // noticed when Active is called.
    GameObject::DestroyImmediate(&second.GetGameObject().GetTransform().Find("Slider")->GetGameObject());
    const std::vector<TrackMovers::Chunk>& again = movers.Of(level);
    // The second query gives back the same container. The destroyed slider keeps its entry, which
    // is why sliders[0] can still be asked about.
    ASSERT_EQ(&again, &chunks);
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        const ChunkArea& area = *again[i].area.Get();
        ExpectActiveMatchesWalk(area, again[i].sliders);
        ExpectActiveMatchesWalk(area, again[i].killers);
        ExpectActiveMatchesWalk(area, again[i].hammers);
    }
    // The hammer itself was not switched off, only its rail, so activity has to be judged through
    // the whole hierarchy.
    EXPECT_EQ(TrackMovers::Active(again[0].hammers[0]), nullptr) << "under an inactive parent";
    EXPECT_EQ(TrackMovers::Active(again[1].sliders[0]), nullptr) << "destroyed";
}

TEST_F(TrackMoversTest, ARebuiltLevelIsListedAfresh) {
    Level level;
    ChunkArea& old = Chunk("Old");
    level.allChunks = {&old};
    TrackMovers movers;
    ASSERT_EQ(movers.Of(level).size(), 1u);

    // The level is rebuilt: the old chunk goes, two new ones come.
    GameObject::DestroyImmediate(&old.GetGameObject());
    ChunkArea& a = Chunk("A");
    ChunkArea& b = Chunk("B");
    level.allChunks = {&a, &b};
    // The same TrackMovers object served the old level, so a list kept from then would show up
    // here as one entry instead of two.
    const std::vector<TrackMovers::Chunk>& chunks = movers.Of(level);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].area, &a);
    EXPECT_EQ(chunks[1].area, &b);
    for (const TrackMovers::Chunk& c : chunks) {
        ASSERT_EQ(c.sliders.size(), 1u);
        EXPECT_NE(TrackMovers::Active(c.sliders[0]), nullptr);
        // The parent check ties the mover to its own chunk; a live slider listed under the wrong
        // chunk would pass the null check but fail here.
        EXPECT_EQ(c.sliders[0].Get()->GetTransform().Parent(), &c.area.Get()->GetTransform());
    }
}

}  // namespace
}  // namespace Tarvex
