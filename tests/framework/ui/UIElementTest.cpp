/*
 * Drives UI elements through showing, hiding, nesting, destruction and cloning in a simulated
 * world, and checks the events and active state that result. Elements sit on fresh game objects,
 * and their show and completion events go into one shared log, so a single vector comparison
 * checks content and order across several elements. Show events arrive during the Show call, while
 * completions arrive only as the world is stepped, so a test must step before it looks for a done
 * entry. A subclass with a settable duration stands in for elements that take time to animate.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/ui/UIElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::UIElement;

namespace {

// An element with its own animation length that records how it was asked to animate.
class TimedElement : public UIElement {
    ENGINE_COMPONENT(TimedElement)
public:
    // In seconds. It is read again on each AnimationDuration call, so a test can set it after the
    // element has been created.
    float duration = 0;
    std::vector<std::pair<bool, bool>> animations;  // (show, immediate)
    float AnimationDuration() const override { return duration; }

protected:
    // Logs the request before forwarding it, so the element otherwise behaves like a plain one.
    // The request made during creation is logged too and comes first in the list.
    void ShowAnimation(bool show, bool immediate) override {
        animations.emplace_back(show, immediate);
        UIElement::ShowAnimation(show, immediate);
    }
};

class UIElementTest : public Testing::TestWorld {
protected:
    // Each call creates a new game object, so two elements may share a name. Tests do not delete
    // the returned pointer; to get rid of an element they destroy its game object.
    template <class T = UIElement>
    T* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<T>();
    }

    // Records every show and completion event of `e` as "<name>.show(1)" / "<name>.done(0)".
    void Record(UIElement& e) {
        // Both handlers copy the name, because they run long after this local has gone out of
        // scope.
        const std::string name = e.Name();
        // std::to_string turns the bool into an int, so the log reads 1 or 0 and not true or
        // false.
        e.OnShowEvent().Add([this, name](bool s) { events.push_back(name + ".show(" + std::to_string(s) + ")"); });
        e.OnAnimationCompleteEvent().Add(
            [this, name](bool s) { events.push_back(name + ".done(" + std::to_string(s) + ")"); });
    }

    // Shared by all recorded elements and not cleared between steps, so a check sees the whole
    // history since Record was called.
    std::vector<std::string> events;
};

}  // namespace

TEST_F(UIElementTest, CreationHidesTheElement) {
    UIElement* e = Make("Panel");
    EXPECT_FALSE(e->Shown());
    EXPECT_FALSE(e->GetGameObject().ActiveSelf());
}

TEST_F(UIElementTest, ShowRaisesShowAtOnceAndCompletionFromTheDelayedCall) {
    UIElement* e = Make("Panel");
    Record(*e);
    e->Show(true, false);
    EXPECT_TRUE(e->Shown());
    EXPECT_TRUE(e->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(e->AnimationDuration(), 0.f);
    EXPECT_EQ(events, (std::vector<std::string>{"Panel.show(1)"})) << "no completion from inside Show";
    // The duration is 0, so a single step is enough to deliver the completion.
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Panel.show(1)", "Panel.done(1)"}));
    e->Show(false, false);
    Step();
    EXPECT_FALSE(e->GetGameObject().ActiveSelf());
    EXPECT_EQ(events.back(), "Panel.done(0)");
}

TEST_F(UIElementTest, ShowInTheCurrentStateDoesNothing) {
    UIElement* parent = Make("Parent");
    UIElement* child = Make("Child");
    ASSERT_TRUE(parent->AddNested(child));
    // This shows the child along with the parent, so the child needs its own hide afterwards to
    // end up in a different state from its parent.
    parent->Show(true, false);
    Step();
    child->Show(false, false);  // hidden on its own
    // Recording starts only now. The set-up calls stay out of the log, and an empty log proves
    // that the repeated Show raised nothing.
    Record(*parent);
    parent->Show(true, false);
    Step();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->Shown()) << "nested elements are left alone";
    parent->Show(false, true);  // hiding again does hide; the hidden child stays quiet
    EXPECT_FALSE(parent->GetGameObject().ActiveSelf());
}

TEST_F(UIElementTest, NestedFollowInListOrderAndEveryOwnAnimationPlays) {
    auto* parent = Make<TimedElement>("Parent");
    auto* first = Make<TimedElement>("First");
    auto* second = Make<TimedElement>("Second");
    parent->AddNested(first);
    parent->AddNested(second);
    for (UIElement* e :
         {static_cast<UIElement*>(parent), static_cast<UIElement*>(first), static_cast<UIElement*>(second)})
        Record(*e);
    parent->Show(true, true);
    // No step has run yet, so the nested shows must happen inside the parent's own Show call,
    // parent first and then in the order of nesting.
    EXPECT_EQ(events, (std::vector<std::string>{"Parent.show(1)", "First.show(1)", "Second.show(1)"}));
    // Creation hides at once; a Show always animates, even when asked for an immediate change.
    const std::vector<std::pair<bool, bool>> expected{{false, true}, {true, false}};
    EXPECT_EQ(parent->animations, expected);
    EXPECT_EQ(first->animations, expected);
    EXPECT_EQ(second->animations, expected);
}

TEST_F(UIElementTest, DurationIsTheLongestNestedAndCountsUnscaledTime) {
    UIElement* parent = Make("Parent");
    auto* slow = Make<TimedElement>("Slow");
    auto* fast = Make<TimedElement>("Fast");
    slow->duration = 0.5f;
    fast->duration = 0.2f;
    // The shorter animation is nested first, so an answer taken from the first entry would be 0.2
    // and fail the check.
    parent->AddNested(fast);
    parent->AddNested(slow);
    EXPECT_FLOAT_EQ(parent->AnimationDuration(), 0.5f);
    Record(*parent);
    Time::SetTimeScale(0);  // completion still comes: the delayed call ignores the time scale
    parent->Show(true, false);
    // 0.4 s is past the 0.2 s of the fast element but short of the 0.5 s of the slow one, so
    // nothing has completed. The next 0.2 s brings the total to 0.6 s and the completion arrives
    // once.
    StepSeconds(0.4f);
    EXPECT_EQ(events, (std::vector<std::string>{"Parent.show(1)"}));
    StepSeconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"Parent.show(1)", "Parent.done(1)"}));
}

TEST_F(UIElementTest, ANewerChangeCancelsThePendingCompletion) {
    UIElement* e = Make("Panel");
    auto* nested = Make<TimedElement>("Inner");
    nested->duration = 0.5f;
    e->AddNested(nested);
    Record(*e);
    e->Show(true, false);
    // With 0.2 s of 0.5 s gone, the completion of the show is still pending when the hide arrives.
    // The full second afterwards covers both the 0.3 s left of the show and the 0.5 s of the hide,
    // so a stale done(1) would turn up in the log.
    StepSeconds(0.2f);
    e->Show(false, false);
    StepSeconds(1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"Panel.show(1)", "Panel.show(0)", "Panel.done(0)"}));
}

TEST_F(UIElementTest, MissingNestedEntryIsReportedAndSkipped) {
    UIElement* parent = Make("Parent");
    auto* gone = Make<TimedElement>("Gone");
    auto* kept = Make<TimedElement>("Kept");
    // The element about to be destroyed has by far the longer duration, so a result of 0.25 proves
    // that its entry no longer counts.
    gone->duration = 9;
    kept->duration = 0.25f;
    parent->AddNested(gone);
    parent->AddNested(kept);
    // The entry stays in the parent's list after this, but the pointer must not be used again.
    GameObject::DestroyImmediate(&gone->GetGameObject());
    EXPECT_FLOAT_EQ(parent->AnimationDuration(), 0.25f);
    parent->Show(true, false);
    EXPECT_TRUE(kept->Shown());
    parent->Show(false, false);
    const std::string line = "Remove the empty entry from the nested list of 'Parent'";
    // The direct duration query and the two shows together leave exactly two lines, so not every
    // pass over the list may report the empty entry.
    EXPECT_EQ(LinesOf(LogType::Error), (std::vector<std::string>{line, line}));
    // The lookup has to step over the empty entry without asking it for its name.
    EXPECT_EQ(parent->GetNestedByName("Gone"), nullptr);
}

TEST_F(UIElementTest, DestroyedElementRaisesNoLateCompletion) {
    UIElement* e = Make("Panel");
    int completions = 0;
    e->OnAnimationCompleteEvent().Add([&](bool) { ++completions; });
    e->Show(true, false);
    // The completion is still pending here. One step would be enough to deliver it for a living
    // element, so three steps leave ample room for a late call to show up.
    GameObject::DestroyImmediate(&e->GetGameObject());
    Step(3);
    EXPECT_EQ(completions, 0);
}

TEST_F(UIElementTest, NestedListOperations) {
    UIElement* parent = Make("Parent");
    UIElement* a = Make("A");
    // Two elements share a name on purpose. Removal goes by identity, so once the first is taken
    // out the same lookup finds the second.
    UIElement* b = Make("Same");
    UIElement* c = Make("Same");
    EXPECT_TRUE(parent->AddNested(a));
    EXPECT_FALSE(parent->AddNested(a)) << "already nested";
    EXPECT_TRUE(parent->AddNested(b));
    EXPECT_TRUE(parent->AddNested(c));
    EXPECT_FALSE(parent->AddNested(nullptr));
    EXPECT_TRUE(parent->ContainsNested(a));
    EXPECT_EQ(parent->GetNestedByName("Same"), b) << "first match wins";
    EXPECT_EQ(parent->GetNestedByName("same"), nullptr) << "case-sensitive";
    EXPECT_TRUE(parent->RemoveNested(b));
    EXPECT_FALSE(parent->RemoveNested(b)) << "not nested any more";
    EXPECT_FALSE(parent->ContainsNested(b));
    EXPECT_EQ(parent->GetNestedByName("Same"), c);
}

TEST_F(UIElementTest, NestingThatWouldFormACycleIsRefused) {
    UIElement* outer = Make("Outer");
    UIElement* middle = Make("Middle");
    UIElement* inner = Make("Inner");
    ASSERT_TRUE(outer->AddNested(middle));
    ASSERT_TRUE(middle->AddNested(inner));
    // Outer reaches inner only through middle, so refusing this takes a search down the whole
    // nested tree and not just a look at the direct entries.
    EXPECT_FALSE(inner->AddNested(outer));
    EXPECT_FALSE(outer->AddNested(outer));
    EXPECT_EQ(LinesOf(LogType::Error).size(), 2u);
    EXPECT_FLOAT_EQ(outer->AnimationDuration(), 0.f);
}

TEST_F(UIElementTest, InstantiatedCopyNestsItsOwnElements) {
    GameObject* tpl = GameObject::CreateTemplate("Dialog");
    auto* root = tpl->AddComponent<UIElement>();
    auto* button = GameObject::Create("Button", tpl->GetTransform())->AddComponent<UIElement>();
    root->AddNested(button);
    GameObject* copy = GameObject::Instantiate(*tpl);
    auto* copyRoot = copy->GetComponent<UIElement>();
    UIElement* copyButton = copyRoot->GetNestedByName("Button");
    ASSERT_NE(copyButton, nullptr);
    // A nested link that points inside the template must be redirected to the matching object in
    // the copy. If it were kept as it is, showing the copy would act on the template's button.
    EXPECT_NE(copyButton, button);
    EXPECT_EQ(&copyButton->GetGameObject(), &copy->ChildAt(0));
    EXPECT_FALSE(copy->ActiveSelf()) << "the copy hides itself when created";
}

TEST_F(UIElementTest, AnElementBuiltInactiveStaysShownOnItsFirstShow) {
    GameObject* g = GameObject::Create("Late");
    g->SetActive(false);  // its creation step waits for the first activation
    auto* e = g->AddComponent<TimedElement>();
    Record(*e);
    // This call activates the object for the first time, which also sets off the waiting creation
    // step. Creation normally hides the element, and that hide must not undo the show in progress
    // or add a show(0) to the log.
    e->Show(true, false);
    EXPECT_TRUE(e->Shown());
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"Late.show(1)"}));
    e->Show(false, false);
    EXPECT_FALSE(g->ActiveSelf());
    e->Show(true, false);
    EXPECT_TRUE(g->ActiveSelf()) << "later shows behave as for any element";
}
