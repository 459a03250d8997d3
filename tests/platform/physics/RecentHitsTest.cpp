// The list of colliders any-hit rays try first: latest first, bounded, and nothing forgotten stays.
#include "platform/physics/RecentHits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace Engine::PhysicsDetail {
namespace {

std::vector<const ColliderRecord*> Listed(const RecentHits& hits) {
    std::vector<const ColliderRecord*> listed;
    for (const RecentHit& h : hits) listed.push_back(h.collider);
    return listed;
}

TEST(RecentHitsTest, KeepsTheLatestFirstAndDropsTheOldestWhenFull) {
    ColliderRecord r[RecentHits::kSize + 2];
    RecentHits hits;
    EXPECT_TRUE(Listed(hits).empty());
    hits.Remember({&r[0]});
    hits.Remember({&r[1]});
    hits.Remember({&r[2]});
    EXPECT_EQ(Listed(hits), (std::vector<const ColliderRecord*>{&r[2], &r[1], &r[0]}));
    // Hit again: first once more, not listed twice, with the layer read this time.
    hits.Remember({&r[0], 5, 9});
    EXPECT_EQ(Listed(hits), (std::vector<const ColliderRecord*>{&r[0], &r[2], &r[1]}));
    EXPECT_EQ(hits.begin()->layer, 5);
    EXPECT_EQ(hits.begin()->layerVersion, 9u);
    // An entry of the list itself, as a ray that it answered hands it back.
    hits.Remember(*(hits.begin() + 2));
    EXPECT_EQ(Listed(hits), (std::vector<const ColliderRecord*>{&r[1], &r[0], &r[2]}));
    for (std::size_t i = 3; i < RecentHits::kSize + 2; ++i) hits.Remember({&r[i]});
    const std::vector<const ColliderRecord*> listed = Listed(hits);
    ASSERT_EQ(listed.size(), RecentHits::kSize);
    EXPECT_EQ(listed.front(), &r[RecentHits::kSize + 1]);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), &r[2]), 0);  // the oldest went first
}

TEST(RecentHitsTest, ForgottenCollidersAreNotTriedAgain) {
    ColliderRecord r[3];
    RecentHits hits;
    for (ColliderRecord& c : r) hits.Remember({&c});
    hits.Forget(&r[1]);
    EXPECT_EQ(Listed(hits), (std::vector<const ColliderRecord*>{&r[2], &r[0]}));
    hits.Forget(&r[1]);  // not listed: nothing changes
    hits.Forget(&r[2]);
    hits.Forget(&r[0]);
    EXPECT_TRUE(Listed(hits).empty());
    hits.Remember({&r[1]});
    EXPECT_EQ(Listed(hits), (std::vector<const ColliderRecord*>{&r[1]}));
}

}  // namespace
}  // namespace Engine::PhysicsDetail
