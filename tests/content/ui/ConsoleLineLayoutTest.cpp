/*
 * Checks that a column of console lines is stacked again after a change to its children, their
 * order, their active state or the line height. A case builds a list, lets the layout settle,
 * makes its change, steps a frame and compares the rects with the stack expected for the children
 * as they are now.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "content/ui/ConsoleLineLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Tarvex::Content::ConsoleLineLayout;

class ConsoleLineLayoutTest : public Engine::Testing::TestWorld {
public:
    void Build() {
        GameObject* list = GameObject::Create("Lines");
        layout = list->AddComponent<ConsoleLineLayout>();
        layout->lineHeight = 30;
        // Four lines, because the cases reach children up to index 3.
        for (int i = 0; i < 4; ++i) AddLine();
    }
    GameObject* AddLine() {
        GameObject* line = GameObject::Create("Line", layout->GetTransform());
        line->AddComponent<Engine::UIRect>();
        return line;
    }
    void NextFrame() { Step(); }
    Transform& Child(std::size_t i) const { return *layout->GetTransform().GetChild(i); }
    /// Every active line one height below the one before, from the top, in sibling order.
    void ExpectStacked() const {
        // Positions run downwards from 0: with a height of 30, four lines lie at 0, -30, -60 and
        // -90. A hidden line is skipped and takes no room.
        float y = 0;
        for (Transform* child : layout->GetTransform().Children()) {
            if (!child->GetGameObject().ActiveSelf()) continue;
            const auto* rect = child->GetGameObject().GetComponent<Engine::UIRect>();
            EXPECT_EQ(rect->anchoredPosition.y, y);
            EXPECT_EQ(rect->sizeDelta.y, layout->lineHeight);
            y -= layout->lineHeight;
        }
    }

    ConsoleLineLayout* layout = nullptr;
};

}  // namespace

// The stack is laid out once and then kept; every change of the lines must still reach it, the
// frame after, however many frames it was kept unchanged before.
TEST_F(ConsoleLineLayoutTest, EveryChangeOfTheLinesIsLaidOutAgain) {
    struct Case {
        const char* name;
        std::function<void(ConsoleLineLayoutTest&)> change;
    };
    const std::vector<Case> cases = {
        {"line hidden", [](ConsoleLineLayoutTest& t) { t.Child(1).GetGameObject().SetActive(false); }},
        {"line moved to the top", [](ConsoleLineLayoutTest& t) { t.Child(3).SetAsFirstSibling(); }},
        {"line added", [](ConsoleLineLayoutTest& t) { (void)t.AddLine(); }},
        {"line replaced in the same frame",
         [](ConsoleLineLayoutTest& t) {
             // The list has four children before and after, so comparing the child count alone
             // would miss this change.
             GameObject::DestroyImmediate(&t.Child(0).GetGameObject());
             t.AddLine()->GetTransform().SetSiblingIndex(1);
         }},
        {"line moved under another object",
         [](ConsoleLineLayoutTest& t) { t.Child(0).SetParent(&GameObject::Create("Elsewhere")->GetTransform()); }},
        {"line destroyed at the end of a frame",
         [](ConsoleLineLayoutTest& t) {
             // Destroy acts at the end of the frame. The extra step lets that happen before the
             // frame that is checked.
             GameObject::Destroy(&t.Child(1).GetGameObject());
             t.NextFrame();
         }},
        {"hidden line shown again",
         [](ConsoleLineLayoutTest& t) {
             // Hiding and showing fall in different frames; within one frame they would cancel out
             // and leave nothing to lay out.
             t.Child(2).GetGameObject().SetActive(false);
             t.NextFrame();
             t.Child(2).GetGameObject().SetActive(true);
         }},
        {"height changed", [](ConsoleLineLayoutTest& t) { t.layout->lineHeight = 55; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // The first frame lays the stack out and the others keep it, so the change meets a settled
        // layout.
        Step(3);
        ExpectStacked();
        c.change(*this);
        Step();
        ExpectStacked();
        GameObject::DestroyImmediate(&layout->GetGameObject());
    }
}
