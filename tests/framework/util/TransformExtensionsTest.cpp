/*
 * Checks the helpers that walk a transform hierarchy: finding the topmost ancestor, listing direct
 * children and collecting components from a subtree. Small named trees are built by hand, and a
 * Marker component carries its object's name, so a traversal can be compared as a list of strings.
 * The expected lists pin order as well as content, so finding the right objects in the wrong order
 * still fails.
 */
#include "framework/util/TransformExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

namespace Lumeno {
namespace {

class Marker : public Engine::Component {
    ENGINE_COMPONENT(Marker)
public:
    std::string label;
};

class TransformExtensionsTest : public Engine::Testing::TestWorld {
protected:
    // A null parent makes a root object. With marked = false the object stands in the tree without
    // a Marker, so it takes part in the hierarchy but adds no label.
    Engine::GameObject* Make(const std::string& name, Engine::GameObject* parent, bool marked = true) {
        auto* g = parent ? Engine::GameObject::Create(name, parent->GetTransform()) : Engine::GameObject::Create(name);
        if (marked) g->AddComponent<Marker>()->label = name;
        return g;
    }

    static std::vector<std::string> Labels(const std::vector<Marker*>& markers) {
        std::vector<std::string> out;
        for (auto* m : markers) out.push_back(m->label);
        return out;
    }
};

TEST_F(TransformExtensionsTest, BaseParentIsTheTopmostAncestor) {
    auto* r = Make("R", nullptr);
    auto* a = Make("A", r);
    auto* a1 = Make("A1", a);
    EXPECT_EQ(&TransformExtensions::GetBaseParent(a1->GetTransform()), &r->GetTransform());
    EXPECT_EQ(&TransformExtensions::GetBaseParent(r->GetTransform()), &r->GetTransform());
}

TEST_F(TransformExtensionsTest, ChildrenToArrayFollowsHierarchyOrder) {
    auto* r = Make("R", nullptr);
    auto* a = Make("A", r);
    auto* b = Make("B", r);
    Make("B1", b);
    // A was created first, so moving B to index 0 tells sibling order from creation order. B1 is
    // absent from the expected list because grandchildren don't count.
    b->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(TransformExtensions::ChildrenToArray(r->GetTransform()),
              (std::vector<Engine::Transform*>{&b->GetTransform(), &a->GetTransform()}));
    EXPECT_TRUE(TransformExtensions::ChildrenToArray(a->GetTransform()).empty());
}

TEST_F(TransformExtensionsTest, ComponentsInChildrenComeInPostOrder) {
    auto* r = Make("R", nullptr);
    auto* a = Make("A", r);
    Make("A1", a);
    Make("A2", a);
    Make("B", r);
    const auto& root = r->GetTransform();
    // The flag decides whether the starting object is included. R comes first when it is, while
    // below it children precede their parent: A1 and A2 come before A. With false, R drops out and
    // the rest keeps its order.
    EXPECT_EQ(Labels(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(root, true)),
              (std::vector<std::string>{"R", "A1", "A2", "A", "B"}));
    EXPECT_EQ(Labels(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(root, false)),
              (std::vector<std::string>{"A1", "A2", "A", "B"}));
}

TEST_F(TransformExtensionsTest, UnmarkedObjectsAreSkippedButTheirChildrenVisited) {
    auto* r = Make("R", nullptr, false);
    auto* a = Make("A", r, false);
    auto* a1 = Make("A1", a);
    a1->AddComponent<Marker>()->label = "A1-second";  // only the first of an object counts
    auto* b = Make("B", r);
    b->SetActive(false);  // inactive objects are included
    Make("B1", b);
    EXPECT_EQ(Labels(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(r->GetTransform(), true)),
              (std::vector<std::string>{"A1", "B1", "B"}));
}

}  // namespace
}  // namespace Lumeno
