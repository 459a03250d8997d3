#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class Base : public Component {
    ENGINE_COMPONENT(Base)
};
class Leaf final : public Base {
    ENGINE_COMPONENT(Leaf)
};
class Other final : public Component {
    ENGINE_COMPONENT(Other)
};

class GameObjectTest : public Testing::TestWorld {};

}  // namespace

// A final type is found by its exact type, a base through any class derived from it; components of
// other types before it, and destroyed ones, are passed over.
TEST_F(GameObjectTest, ComponentLookupFindsFinalTypesAndBasesAlike) {
    GameObject* g = GameObject::Create("G");
    Other* other = g->AddComponent<Other>();
    Base* base = g->AddComponent<Base>();
    Leaf* first = g->AddComponent<Leaf>();
    Leaf* second = g->AddComponent<Leaf>();

    EXPECT_EQ(g->GetComponent<Other>(), other);
    EXPECT_EQ(g->GetComponent<Leaf>(), first);
    EXPECT_EQ(g->GetComponent<Base>(), base);
    EXPECT_EQ(g->GetComponents<Leaf>(), (std::vector<Leaf*>{first, second}));
    EXPECT_EQ(g->GetComponents<Base>(), (std::vector<Base*>{base, first, second}));

    GameObject::DestroyImmediate(first);
    EXPECT_EQ(g->GetComponent<Leaf>(), second);
    GameObject::DestroyImmediate(other);
    EXPECT_EQ(g->GetComponent<Other>(), nullptr);
    EXPECT_EQ(GameObject::Create("Empty")->GetComponent<Leaf>(), nullptr);
}
