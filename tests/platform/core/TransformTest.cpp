/*
 * Checks how transforms derive world values from local ones through a hierarchy, and how a change
 * reaches everything below the transform that was changed. Three things are watched after each
 * change: the world values read back, the change flag of each transform, and the shared queue of
 * moved transforms that TakeMoved hands out. Only followed transforms are expected in that queue,
 * so the tests call SetFollowed first and often take once to empty it before the change they
 * measure. The table-driven tests build a new hierarchy for each case and destroy it at the end,
 * so no case inherits state from the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

using Engine::Testing::ExpectNear;
class TransformTest : public Testing::TestWorld {};

}  // namespace

TEST_F(TransformTest, PositiveYawTurnsForwardTowardRight) {
    auto& t = GameObject::Create("A")->GetTransform();
    // Forward is +Z at rest, so a yaw of 90 degrees takes (0, 0, 1) to (1, 0, 0).
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.EulerAngles(), {0, 90, 0});
}

TEST_F(TransformTest, WorldAndLocalPoseThroughAHierarchy) {
    auto& parent = GameObject::Create("P")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& child = GameObject::Create("C", parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then moved by
    // (10, 0, 0). Any other order of the three steps gives another point.
    ExpectNear(child.Position(), {12, 0, 0});
    child.SetPosition({10, 4, 0});
    // Going back down, (10, 4, 0) less the parent's position is (0, 4, 0); the yaw leaves the Y
    // axis alone and the scale halves it.
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    // Detaching without a second argument keeps the world pose, so the scale of 2 that came from
    // the parent has to move into the child itself.
    child.SetParent(nullptr);
    ExpectNear(child.Position(), {10, 4, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SiblingOrderAndReparentingKeepsLists) {
    auto& root = GameObject::Create("R")->GetTransform();
    auto& a = GameObject::Create("a", root)->GetTransform();
    auto& b = GameObject::Create("b", root)->GetTransform();
    // The order was a, b; sending a to the end shifts b down to index 0 and leaves a at index 1.
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    b.SetParent(&a);
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.Find("a"), &a);
    // By now b is a child of a, so this would close a loop in the hierarchy, and walks up the
    // parents would never end.
    EXPECT_THROW(a.SetParent(&b), ArgumentError);
}

TEST_F(TransformTest, DeactivatedParentDeactivatesChildrenInHierarchy) {
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p->GetTransform());
    p->SetActive(false);
    // The child keeps its own switch on, and only the combined state, which takes in the parent,
    // goes off.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST_F(TransformTest, StaleRefNeverSeesTheObjectReusingItsSlot) {
    Ref<GameObject> old = GameObject::Create("Old");
    GameObject::DestroyImmediate(old.Get());
    // Created right after the destruction so that it can take over the freed slot; the old
    // reference must still read as empty and throw when it is followed.
    Ref<GameObject> fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
    EXPECT_THROW(old->Name(), NullReferenceError);
}

// Moving a transform marks everything below it, and marking again skips what is still marked.
// Whatever a transform below did in between (its world pose read, its change flag cleared, taken
// from the moved queue, newly followed, newly attached) must not let the next move pass it by.
TEST_F(TransformTest, EveryMoveOfAParentReachesTheTransformsBelowWhateverTheyDidInBetween) {
    struct Tree {
        Transform* parent;
        Transform* child;
        Transform* grandchild;
        Transform* extra = nullptr;  // attached in between
    };
    struct Case {
        const char* name;
        // Runs between two moves of the parent, when everything below is still marked from the
        // first one.
        std::function<void(Tree&)> between;
    };
    const std::vector<Case> cases = {
        {"world pose read",
         [](Tree& t) {
             (void)t.grandchild->Position();
             (void)t.grandchild->Rotation();
             (void)t.grandchild->LossyScale();
         }},
        {"change flag cleared", [](Tree& t) { t.grandchild->ClearChanged(); }},
        {"moved queue taken",
         [](Tree&) {
             // The transforms leave the queue here while their marks may remain, so the next move
             // has to queue them again and cannot take a mark as proof of being queued.
             std::vector<Transform*> taken;
             Transform::TakeMoved(taken);
         }},
        {"followed from now",
         [](Tree& t) {
             // Following stops, the queue is emptied, and following starts again, so the transform
             // is followed but not queued when the next move comes.
             t.grandchild->SetFollowed(0);
             std::vector<Transform*> taken;
             Transform::TakeMoved(taken);
             t.grandchild->SetFollowed(Transform::kWholePose);
         }},
        {"attached",
         [](Tree& t) {
             // The new transform arrives below a parent that is already marked, and its flag is
             // cleared so that only the second move can set it.
             t.extra = &GameObject::Create("E", *t.child)->GetTransform();
             t.extra->ClearChanged();
         }},
        {"nothing", [](Tree&) {}},
        {"moved in from elsewhere",
         [](Tree& t) {
             t.extra = &GameObject::Create("E")->GetTransform();
             (void)t.extra->Position();
             // With false the local pose is kept. It is the identity here, so the transform lands
             // exactly on the child, which the check of its position relies on.
             t.extra->SetParent(t.child, false);
             t.extra->ClearChanged();
         }},
        {"own local written, then read",
         [](Tree& t) {
             // The value equals the present one; what matters is that a local write followed by a
             // read leaves the transform in a different state of marking than its parent.
             t.grandchild->SetLocalScale({1, 1, 1});
             (void)t.grandchild->Position();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.parent = &GameObject::Create("P")->GetTransform();
        t.child = &GameObject::Create("C", *t.parent)->GetTransform();
        t.grandchild = &GameObject::Create("G", *t.child)->GetTransform();
        t.child->SetLocalPosition({0, 1, 0});
        t.grandchild->SetLocalPosition({0, 0, 1});
        t.child->SetFollowed(Transform::kWholePose);
        t.grandchild->SetFollowed(Transform::kWholePose);
        // The first move marks the whole tree. The second one, after the step in between, is the
        // move under test.
        t.parent->SetLocalPosition({1, 0, 0});
        c.between(t);

        t.parent->SetLocalPosition({2, 0, 0});
        // The parent itself is not followed, so it can be in the list afterwards only if TakeMoved
        // added to the old contents.
        std::vector<Transform*> moved{t.parent};  // whatever it held is replaced
        Transform::TakeMoved(moved);
        EXPECT_EQ(std::find(moved.begin(), moved.end(), t.parent), moved.end()) << "what the buffer held is gone";
        for (Transform* x : {t.child, t.grandchild}) {
            EXPECT_TRUE(x->HasChanged()) << x->GetGameObject().Name();
            EXPECT_NE(std::find(moved.begin(), moved.end(), x), moved.end())
                << x->GetGameObject().Name() << " is queued";
        }
        // Nothing is turned or scaled, so the offsets simply add up: (2, 0, 0) + (0, 1, 0) + (0,
        // 0, 1).
        ExpectNear(t.grandchild->Position(), {2, 1, 1});
        if (t.extra) {
            EXPECT_TRUE(t.extra->HasChanged());
            ExpectNear(t.extra->Position(), {2, 1, 0});
        }
        GameObject::DestroyImmediate(&t.parent->GetGameObject());
    }
}

// A transform followed for some of its world values is queued by the changes that may touch one of
// them, whatever it went through before (a change it was not queued for leaves nothing cached, which
// must not stop the next one from queueing it).
TEST_F(TransformTest, AFollowedTransformIsQueuedByTheChangesOfWhatItIsFollowedFor) {
    struct Case {
        const char* name;
        std::function<void(Transform& t)> change;
        // Tells whether the change must put the transform in the queue when it is followed for
        // position and scale but not for rotation.
        bool queued;
    };
    // A turn about its own origin changes neither the world position nor the world scale of the
    // transform, so it is the one kind of change here that must not queue it.
    const auto turn = [](Transform& t) { t.SetLocalEulerAngles({0, 0, 30}); };
    const std::vector<Case> cases = {
        {"own turn", turn, false},
        {"own turns, again and again",
         [&](Transform& t) {
             for (int i = 0; i < 3; ++i) t.Rotate({0, 10, 0});
         },
         false},
        {"own move",
         [](Transform& t) {
             t.SetLocalPosition({0, 2, 0});
         },
         true},
        {"own scale",
         [](Transform& t) {
             t.SetLocalScale({2, 2, 2});
         },
         true},
        {"world pose",
         [](Transform& t) {
             t.SetPositionAndRotation({1, 1, 1}, Math::Euler({0, 30, 0}));
         },
         true},
        {"parent turned",
         [](Transform& t) {
             // The transform sits at its parent's origin, so its position does not actually
             // change. It is queued all the same, because a turn further up may move what is below
             // and the decision is made without comparing values.
             t.Parent()->SetLocalEulerAngles({0, 90, 0});
         },
         true},
        {"own turn, then a move",
         [&](Transform& t) {
             // The turn drops the kept rotation without queueing. If the move then took the
             // transform for already handled, it would be missed.
             turn(t);
             t.SetLocalPosition({0, 3, 0});
         },
         true},
        {"own turn, queue taken, then a move",
         [&](Transform& t) {
             turn(t);
             std::vector<Transform*> taken;
             // The queue is empty at this point, as the turn alone adds nothing; taking it must
             // not hide the move that follows.
             Transform::TakeMoved(taken);
             t.SetLocalPosition({0, 3, 0});
         },
         true},
        {"own turn, then followed for its turns too",
         [&](Transform& t) {
             turn(t);
             // Widening what is followed must take effect for a transform whose rotation is
             // already out of date from the first turn.
             t.SetFollowed(Transform::kWholePose);
             turn(t);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = GameObject::Create("P")->GetTransform();
        auto& t = GameObject::Create("T", parent)->GetTransform();
        t.SetFollowed(Transform::kPosition | Transform::kScale);
        std::vector<Transform*> moved;
        // Empties the queue of whatever the creation and SetFollowed put there, so that the second
        // take shows the effect of the change alone.
        Transform::TakeMoved(moved);
        t.ClearChanged();
        c.change(t);
        Transform::TakeMoved(moved);
        // Compared with the expected value in both directions, so a transform queued without need
        // fails as well as one that was missed.
        EXPECT_EQ(std::find(moved.begin(), moved.end(), &t) != moved.end(), c.queued);
        EXPECT_TRUE(t.HasChanged()) << "the change flag is set all the same";
        GameObject::DestroyImmediate(&parent.GetGameObject());
    }
}

// World values are kept between changes; each kind of change must drop exactly the ones it moved,
// here and below. The reference is the matrix product up the chain.
TEST_F(TransformTest, KeptWorldValuesFollowEveryKindOfChange) {
    struct Case {
        const char* name;
        // Is applied to the middle transform, which has one above it and one below, so that
        // effects in both directions can be seen.
        std::function<void(Transform&)> change;
    };
    const std::vector<Case> cases = {
        {"local position",
         [](Transform& t) {
             t.SetLocalPosition({1, -2, 0.5f});
         }},
        {"local rotation",
         [](Transform& t) {
             t.SetLocalEulerAngles({10, 70, -20});
         }},
        {"local scale",
         [](Transform& t) {
             t.SetLocalScale({1, 3, 2});
         }},
        {"world pose",
         [](Transform& t) {
             t.SetPositionAndRotation({4, 5, 6}, Math::Euler({0, -45, 30}));
         }},
        {"parent moved",
         [](Transform& t) {
             t.Parent()->SetLocalEulerAngles({0, 0, 90});
         }},
        {"root given a world pose and a scale",
         [](Transform& t) {
             // The pose and the scale are written one after the other, so the second write meets
             // values that the first has already dropped.
             t.Parent()->SetPositionAndRotation({-1, 2, 0}, Math::Euler({20, 0, 10}));
             t.Parent()->SetLocalScale({1, 2, 3});
         }},
        {"made a root keeping its local pose, then turned",
         [](Transform& t) {
             // Keeping the local pose changes the world pose, since the root's offset and yaw no
             // longer apply; the leaf below has to notice this too.
             t.SetParent(nullptr, false);
             t.SetLocalEulerAngles({0, 45, 0});
         }},
        {"made a root, then moved and turned",
         [](Transform& t) {
             // Here the world pose is kept, so the local values are rewritten by the detaching
             // before the two writes replace position and rotation.
             t.SetParent(nullptr);
             t.SetLocalPosition({0, 0, 7});
             t.SetLocalEulerAngles({0, 45, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& root = GameObject::Create("R")->GetTransform();
        root.SetPosition({3, 0, 0});
        root.SetEulerAngles({0, 30, 0});
        auto& middle = GameObject::Create("M", root)->GetTransform();
        middle.SetLocalPosition({0, 1, 2});
        middle.SetLocalScale({2, 2, 2});
        auto& leaf = GameObject::Create("L", middle)->GetTransform();
        leaf.SetLocalPosition({1, 0, 0});
        leaf.SetLocalEulerAngles({0, 90, 0});
        // Without these reads nothing would be kept yet, and a change that failed to drop a stale
        // value would go unnoticed.
        for (Transform* t : {&middle, &leaf}) {  // fill what is kept
            (void)t->Position();
            (void)t->Rotation();
            (void)t->LossyScale();
        }
        c.change(middle);
        // The root is checked too: a change below it must leave its own values right.
        for (Transform* t : {&root, &middle, &leaf}) {
            SCOPED_TRACE(t->GetGameObject().Name());
            const Matrix4 m = t->LocalToWorld();
            // The fourth column of the matrix holds the translation, which is where the local
            // origin ends up.
            ExpectNear(t->Position(), Vector3(m[3]));
            // A w of 0 leaves the translation out, and normalising removes the scale. The
            // comparison holds under uneven scales because in these cases such a scale meets the
            // forward axes along a coordinate axis, where it stretches them without tilting them.
            ExpectNear(t->Rotation() * Vector3(0, 0, 1), glm::normalize(Vector3(m * glm::vec4(0, 0, 1, 0))));
            Vector3 scale(1);
            // LossyScale is the product of the local scales component by component, with no regard
            // to rotations in between. For the leaf after the local scale change that is (1, 3,
            // 2).
            for (const Transform* up = t; up; up = up->Parent()) scale *= up->LocalScale();
            ExpectNear(t->LossyScale(), scale);
        }
        // A case that made the middle transform a root took it out of the other hierarchy, so it
        // needs its own destruction.
        if (!middle.Parent()) GameObject::DestroyImmediate(&middle.GetGameObject());
        GameObject::DestroyImmediate(&root.GetGameObject());
    }
}

// The same list taken into again and again (storage handed back and forth with the queue): each
// take holds exactly what moved since the one before, in queue order, and nothing from earlier ones.
TEST_F(TransformTest, EachTakeOfTheMovedQueueHoldsOnlyWhatMovedSinceTheLastOne) {
    auto& a = GameObject::Create("A")->GetTransform();
    auto& b = GameObject::Create("B")->GetTransform();
    auto& c = GameObject::Create("C")->GetTransform();
    for (Transform* t : {&a, &b, &c}) t->SetFollowed(Transform::kWholePose);
    std::vector<Transform*> taken;
    // Creation and SetFollowed may have queued the three already; the first round must start from
    // an empty queue.
    Transform::TakeMoved(taken);
    // The first round moves b before a to tell queue order from creation order, the empty one
    // shows that old entries do not come back, and the last one that each transform can be queued
    // again after earlier takes.
    const std::vector<std::vector<Transform*>> rounds = {{&b, &a}, {&c}, {}, {&a, &b, &c}};
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        for (Transform* t : rounds[round]) {
            t->SetLocalPosition(t->LocalPosition() + Vector3(1, 0, 0));
            t->SetLocalPosition(t->LocalPosition() + Vector3(0, 1, 0));  // queued once all the same
        }
        Transform::TakeMoved(taken);
        EXPECT_EQ(taken, rounds[round]);
    }
}

// A written rotation is stored normalised, bit for bit as glm::normalize gives it, whether or not
// it was of unit length already (nearly unit ones included: they must still be normalised), and
// mapping into its space inverts it bit for bit as glm::inverse does.
TEST_F(TransformTest, WrittenRotationsAreStoredExactlyNormalised) {
    // The list mixes exact unit lengths, clearly longer ones such as {2, 0, 0, 0}, and lengths
    // within rounding of 1, where a shortcut that skips the normalising would change the last
    // bits.
    const std::vector<Quaternion> rotations = {{1, 0, 0, 0},
                                               {0.5f, 0.5f, 0.5f, 0.5f},
                                               {2, 0, 0, 0},
                                               {1.0000001f, 0, 0, 0},
                                               {0.9999999f, 0.0001f, 0, 0},
                                               {-0.f, 0, -1, 0},
                                               Math::Euler({0, 33, 0}),
                                               Math::Euler({12, -70, 5}) * Math::Euler({0, 3, 0}),
                                               {3, -4, 1, 0.5f}};
    auto& parent = GameObject::Create("P")->GetTransform();
    parent.SetLocalEulerAngles({0, 25, 10});
    auto& child = GameObject::Create("C", parent)->GetTransform();
    // Compares bit patterns because float equality would accept -0 for 0 and so miss a changed
    // sign, which the entry with -0.f can bring out.
    auto bits = [](Quaternion q) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x),
                                          std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)};
    };
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(::testing::Message() << q.w << " " << q.x << " " << q.y << " " << q.z);
        child.SetLocalRotation(q);
        EXPECT_EQ(bits(child.LocalRotation()), bits(glm::normalize(q)));
        child.SetPositionAndRotation({1, 2, 3}, q);
        // A world rotation is first brought into the parent's space and then normalised.
        // Normalising before the product could round differently.
        EXPECT_EQ(bits(child.LocalRotation()), bits(glm::normalize(glm::inverse(parent.Rotation()) * q)));
        // Mapping back into the child's space inverts the stored rotations exactly as glm does.
        const Vector3 p{0.3f, -7, 2.5f};
        // Neither transform is scaled, so the division by one stands for the scale step. The
        // parent is undone first and the child second, since the point comes from world space.
        const Vector3 inParent = (glm::inverse(parent.LocalRotation()) * (p - parent.LocalPosition())) / Vector3(1);
        const Vector3 local = (glm::inverse(child.LocalRotation()) * (inParent - child.LocalPosition())) / Vector3(1);
        // A direction has no place, so only the world rotation is undone, with neither position
        // nor scale.
        const Vector3 direction = glm::inverse(child.Rotation()) * p;
        // The helper takes a quaternion, so the vector travels in x, y and z with a constant 0 in
        // w on both sides.
        EXPECT_EQ(bits({0, local.x, local.y, local.z}),
                  bits({0, child.InverseTransformPoint(p).x, child.InverseTransformPoint(p).y,
                        child.InverseTransformPoint(p).z}));
        EXPECT_EQ(bits({0, direction.x, direction.y, direction.z}),
                  bits({0, child.InverseTransformDirection(p).x, child.InverseTransformDirection(p).y,
                        child.InverseTransformDirection(p).z}));
    }
}

// A transform that lost its last child and then gained one (or had one taken away and given back)
// passes every later move of its own on to that child.
TEST_F(TransformTest, AChildGainedAfterTheLastOneLeftFollowsItsParent) {
    struct Case {
        const char* name;
        // Returns the transform to check because one case destroys the child it was given, after
        // which that reference must not be used.
        std::function<Transform*(Transform& parent, Transform& child)> regroup;  // gives the child to follow
    };
    const std::vector<Case> cases = {
        {"reparented away and back",
         [](Transform& parent, Transform& child) {
             auto& other = GameObject::Create("O")->GetTransform();
             // This leaves the parent without children for a moment. Both steps keep the world
             // pose, so the child comes back with the local position it had.
             child.SetParent(&other);
             child.SetParent(&parent);
             return &child;
         }},
        {"made a root and given back",
         [](Transform& parent, Transform& child) {
             // The parent is still at the origin, so the local position stays (0, 0, 1) through
             // both steps although the second one keeps local values.
             child.SetParent(nullptr);
             (void)child.Position();
             child.SetParent(&parent, false);
             return &child;
         }},
        {"destroyed, then a new one created",
         [](Transform& parent, Transform& child) {
             GameObject::DestroyImmediate(&child.GetGameObject());
             auto& fresh = GameObject::Create("N", parent)->GetTransform();
             // Gives the new child the same offset as the old one, so that one expected position
             // serves all the cases.
             fresh.SetLocalPosition({0, 0, 1});
             return &fresh;
         }},
        {"given a sibling and moved behind it",
         [](Transform& parent, Transform& child) {
             // The parent is never empty in this case; only the place of the child in its list
             // changes.
             GameObject::Create("S", parent);
             child.SetAsLastSibling();
             return &child;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = GameObject::Create("P")->GetTransform();
        auto& child = GameObject::Create("C", parent)->GetTransform();
        child.SetLocalPosition({0, 0, 1});
        Transform* follower = c.regroup(parent, child);
        (void)follower->Position();
        (void)follower->Rotation();
        // Clears what the regrouping itself set, so the flag checked below can come only from the
        // parent's moves.
        follower->ClearChanged();
        // Two writes in a row with no read between them: the second finds the child already marked
        // by the first and must still count.
        parent.SetLocalPosition({5, 0, 0});
        parent.SetLocalRotation(Math::Euler({0, 90, 0}));
        EXPECT_TRUE(follower->HasChanged());
        // The yaw takes the offset (0, 0, 1) to (1, 0, 0), and the parent's (5, 0, 0) is added to
        // it.
        ExpectNear(follower->Position(), {6, 0, 0});
        ExpectNear(follower->Forward(), {1, 0, 0});
        GameObject::DestroyImmediate(&parent.GetGameObject());
    }
}

// Points map through chains of any depth level by level, bit for bit: up from the point's own
// level, and down from the root.
TEST_F(TransformTest, PointsMapThroughChainsOfAnyDepthLevelByLevel) {
    // The exact bits matter because a combined matrix would give nearly the same point with other
    // rounding.
    auto bits = [](Vector3 v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (int depth : {1, 2, 16, 17, 40}) {
        SCOPED_TRACE(depth);
        std::vector<Transform*> chain;  // root first
        for (int i = 0; i < depth; ++i) {
            GameObject* g = chain.empty() ? GameObject::Create("L") : GameObject::Create("L", *chain.back());
            Transform& t = g->GetTransform();
            const float f = static_cast<float>(i);
            // Position and rotation differ from level to level, so a level skipped or taken in the
            // wrong order shows in the result.
            t.SetLocalPosition({0.3f * f, 1 - 0.1f * f, -0.7f});
            t.SetLocalEulerAngles({7 * f, 40 - 3 * f, 11});
            // The three scales cancel over three levels (1.5 by 1 / 1.5, 0.75 by 1 / 0.75, 2 by
            // 0.5), so the values neither grow nor vanish at depth 40.
            const Vector3 scales[] = {Vector3(1), {1.5f, 0.75f, 2}, {1 / 1.5f, 1 / 0.75f, 0.5f}};  // kept near 1
            t.SetLocalScale(scales[i % 3]);
            chain.push_back(&t);
        }
        const Vector3 p{2.5f, -1, 0.125f};
        Vector3 up = p;
        // Each level scales, then rotates, then translates, beginning with the leaf, as the point
        // is given in the leaf's space.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            up = (*it)->LocalPosition() + (*it)->LocalRotation() * ((*it)->LocalScale() * up);
        Vector3 down = p;
        // The reverse walk starts at the root and undoes the steps of each level in the opposite
        // order: translation, rotation, scale.
        for (Transform* t : chain)
            down = (glm::inverse(t->LocalRotation()) * (down - t->LocalPosition())) / t->LocalScale();
        Transform& leaf = *chain.back();
        EXPECT_EQ(bits(leaf.TransformPoint(p)), bits(up));
        EXPECT_EQ(bits(leaf.InverseTransformPoint(p)), bits(down));
        GameObject::DestroyImmediate(&chain.front()->GetGameObject());
    }
}
