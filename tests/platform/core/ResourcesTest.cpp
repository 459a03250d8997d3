/*
 * Checks loading by name, both directly and as a request finished by the frame step. The fixture
 * registers an asset factory and a template builder before each test, and the tests compare
 * pointers and the factory's run count to show that one object is shared. Unknown names yield
 * null.
 */
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "support/TestWorld.h"

namespace Engine {
namespace {

class Sample final : public Asset {
public:
    Sample() : Asset("Sample") {}
};

class ResourcesTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Resources::RegisterAsset("Sample", [this] {
            ++made;
            return std::make_unique<Sample>();
        });
        Resources::RegisterTemplate("Thing", [] {
            GameObject* root = GameObject::CreateTemplate("Thing");
            GameObject::Create("Part", root->GetTransform());
            return root;
        });
    }
    // The Sample factory captures this, so it must be unregistered before the fixture is
    // destroyed.
    void TearDown() override {
        Resources::Unregister("Sample");
        Resources::Unregister("Thing");
        TestWorld::TearDown();
    }
    // Counts factory runs; googletest builds a new fixture for each test, so it starts at zero.
    int made = 0;
};

TEST_F(ResourcesTest, AResourceIsMadeOnceAndShared) {
    Object* first = Resources::Load("Sample");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::Load<Sample>("Sample"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Resources::Load("Missing"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Sample"), nullptr) << "a wrong type reads as missing";

    auto* thing = Resources::Load<GameObject>("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetTransform().ChildCount(), 1);
    EXPECT_EQ(GameObject::Find("Thing"), nullptr) << "templates live outside every scene";
}

TEST_F(ResourcesTest, AnAsynchronousLoadEndsWithTheFrameItWasAskedIn) {
    auto request = Resources::LoadAsync("Sample");
    // A request for an unknown name still completes, with a null asset.
    auto missing = Resources::LoadAsync("Missing");
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Asset(), nullptr);
    Step();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset(), Resources::Load("Sample"));
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->Asset(), nullptr);
    // The count includes the direct Load above, so both ways of loading share one object.
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace Engine
