#include <gtest/gtest.h>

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
    ExpectNear(child.Position(), {12, 0, 0});
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    child.SetParent(nullptr);
    ExpectNear(child.Position(), {10, 4, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SiblingOrderAndReparentingKeepsLists) {
    auto& root = GameObject::Create("R")->GetTransform();
    auto& a = GameObject::Create("a", root)->GetTransform();
    auto& b = GameObject::Create("b", root)->GetTransform();
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    b.SetParent(&a);
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.Find("a"), &a);
    EXPECT_THROW(a.SetParent(&b), ArgumentError);
}

TEST_F(TransformTest, DeactivatedParentDeactivatesChildrenInHierarchy) {
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p->GetTransform());
    p->SetActive(false);
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST_F(TransformTest, StaleRefNeverSeesTheObjectReusingItsSlot) {
    Ref<GameObject> old = GameObject::Create("Old");
    GameObject::DestroyImmediate(old.Get());
    Ref<GameObject> fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
    EXPECT_THROW(old->Name(), NullReferenceError);
}
