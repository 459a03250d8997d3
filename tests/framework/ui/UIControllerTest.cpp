/*
 * Page switches are requested from a UI controller, and the tests check the order of show and hide
 * events, the sibling order of the pages and the answer returned. The fixture makes four hidden or
 * shown pages that log into shows, and MakeController starts a controller on them and clears that
 * log. A higher order value on the requested page means forward, where the current page hides
 * first; otherwise the switch goes back, where the next page shows first. Each path must also
 * finish its switch, so many tests end with one more request that a pending switch would refuse.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/ui/PageButton.h"
#include "framework/ui/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEventData.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace Lumeno;

namespace {

// Four pages under one parent, created in the order Win, Lose, Gameplay, Start so that the
// controller's own sibling moves are visible; Order follows the page type.
class UIControllerTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        parent = GameObject::Create("Pages");
        // The creation order is the reverse of the page order, so before any move Start is the
        // last sibling and thus on top.
        for (PageType type : {WinPage, LosePage, GameplayPage, StartPage}) {
            auto* page = GameObject::Create(Names().at(type), parent->GetTransform())->AddComponent<Page>();
            page->settings = {.page = type, .order = static_cast<int>(type)};
            // Entries read "Start+" for shown and "Start-" for hidden. The type is captured by
            // value because the loop variable changes.
            page->OnShowEvent().Add([this, type](bool s) { shows.push_back(Names().at(type) + (s ? "+" : "-")); });
            pages[type] = page;
        }
    }

    static const std::map<PageType, std::string>& Names() {
        static const std::map<PageType, std::string> names{
            {StartPage, "Start"}, {GameplayPage, "Gameplay"}, {LosePage, "Lose"}, {WinPage, "Win"}};
        return names;
    }

    /// A controller over `types` starting on `start`, run up to its first frame.
    UIController* MakeController(std::vector<PageType> types, PageType start = StartPage) {
        GameObject* g = GameObject::Create("UIController");
        // The component is added while the object is inactive, and the settings are complete by
        // the time activation lets the controller start.
        g->SetActive(false);  // as in a scene being built: settings are in place before creation
        auto* controller = g->AddComponent<UIController>();
        for (PageType t : types) controller->settings.pageList.emplace_back(pages.at(t));
        controller->settings.currentPage = start;
        g->SetActive(true);
        Step();
        // Start-up shows and hides pages as well; clearing the log leaves just what the test
        // itself causes.
        shows.clear();
        return controller;
    }

    /// Page names from the back (drawn last, on top) to the front.
    std::vector<std::string> TopDown() const {
        std::vector<std::string> out;
        const auto& children = parent->GetTransform().Children();
        // Later siblings are drawn over earlier ones, so walking backwards puts the topmost page
        // at front().
        for (auto it = children.rbegin(); it != children.rend(); ++it) out.push_back((*it)->GetGameObject().Name());
        return out;
    }

    bool Visible(PageType t) const { return pages.at(t)->GetGameObject().ActiveSelf(); }

    GameObject* parent = nullptr;
    std::map<PageType, Page*> pages;
    std::vector<std::string> shows;
};

const std::vector<PageType> kAllPages{StartPage, GameplayPage, LosePage, WinPage};

}  // namespace

TEST_F(UIControllerTest, StartsOnTheStartingPage) {
    UIController* controller = MakeController(kAllPages, LosePage);
    EXPECT_EQ(UIController::Instance(), controller);
    EXPECT_EQ(controller->GetActivePage(), pages[LosePage]);
    EXPECT_EQ(controller->GetCurrentPageType(), LosePage);
    EXPECT_TRUE(Visible(LosePage));
    EXPECT_FALSE(Visible(StartPage));
}

TEST_F(UIControllerTest, ForwardHidesTheCurrentPageOnTopOfTheNextOne) {
    UIController* controller = MakeController(kAllPages);
    // Gameplay has the higher order, so this is a forward switch: Start hides first, and Gameplay
    // shows once that is done.
    EXPECT_TRUE(controller->SetPage(GameplayPage));
    EXPECT_EQ(shows, (std::vector<std::string>{"Start-", "Gameplay+"}));
    EXPECT_EQ(TopDown(), (std::vector<std::string>{"Start", "Gameplay", "Lose", "Win"}));
    EXPECT_FALSE(Visible(StartPage));
    EXPECT_TRUE(Visible(GameplayPage));
    EXPECT_EQ(controller->GetActivePage(), pages[GameplayPage]);
    EXPECT_EQ(controller->GetCurrentPageType(), GameplayPage);
    EXPECT_TRUE(controller->SetPage(WinPage)) << "the switch is no longer pending";
}

TEST_F(UIControllerTest, BackShowsTheNextPageOnTopAndDropsTheCurrentOne) {
    UIController* controller = MakeController(kAllPages, WinPage);
    // Lose has a lower order than Win, so this is a back switch.
    EXPECT_TRUE(controller->SetPage(LosePage));
    // The current page goes away from inside the next page's show event.
    EXPECT_EQ(shows, (std::vector<std::string>{"Lose+", "Win-"}));
    // Win was raised at some point and Lose was then put above it; the two untouched pages keep
    // their relative order below.
    EXPECT_EQ(TopDown(), (std::vector<std::string>{"Lose", "Win", "Start", "Gameplay"}));
    EXPECT_TRUE(Visible(LosePage));
    EXPECT_FALSE(Visible(WinPage));
    EXPECT_EQ(controller->GetActivePage(), pages[LosePage]);
    EXPECT_TRUE(controller->SetPage(StartPage));
}

TEST_F(UIControllerTest, EqualOrderCountsAsBack) {
    UIController* controller = MakeController(kAllPages);
    // Start has order 0 as well. The change is made after the controller started, so the order
    // must be read at the time of the switch.
    pages[GameplayPage]->settings.order = 0;
    EXPECT_TRUE(controller->SetPage(GameplayPage));
    EXPECT_EQ(shows, (std::vector<std::string>{"Gameplay+", "Start-"}));
    EXPECT_EQ(TopDown().front(), "Gameplay");
}

TEST_F(UIControllerTest, RequestForTheCurrentTypeIsRefused) {
    UIController* controller = MakeController(kAllPages);
    // Saved beforehand, because a refused request must not move any sibling either.
    const auto order = TopDown();
    EXPECT_FALSE(controller->SetPage(StartPage));
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(TopDown(), order);
    EXPECT_EQ(controller->GetActivePage(), pages[StartPage]);
}

TEST_F(UIControllerTest, ASwitchCompletesWhenItsAnimatingPageIsAlreadyInTheRequestedState) {
    struct Case {
        const char* name;
        PageType start, behindTheBack, target;
        bool shownBehindTheBack;
        std::vector<std::string> shows;
    };
    // In both cases the page whose event would drive the switch has nothing left to change and
    // sends no event. The controller must carry on without it, and the expected list holds the one
    // event that remains.
    const Case cases[] = {
        // Forward: the current page is to hide, but is hidden already.
        {"forward", StartPage, StartPage, GameplayPage, false, {"Gameplay+"}},
        // Back: the next page is to show, but is shown already; the current one still goes.
        {"back", WinPage, LosePage, LosePage, true, {"Win-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIController* controller = MakeController(kAllPages, c.start);
        pages[c.behindTheBack]->Show(c.shownBehindTheBack, true);  // changed behind the controller's back
        shows.clear();
        EXPECT_TRUE(controller->SetPage(c.target));
        EXPECT_EQ(shows, c.shows);
        EXPECT_TRUE(Visible(c.target));
        EXPECT_FALSE(Visible(c.start));
        EXPECT_EQ(controller->GetActivePage(), pages[c.target]);
        // Asks for a page other than the target, because a request for the current type would be
        // refused even with no switch pending.
        EXPECT_TRUE(controller->SetPage(StartPage == c.target ? WinPage : StartPage))
            << "the switch is not left pending";
        // Destroyed at once, since the next case's controller would otherwise be a duplicate and
        // remove itself.
        GameObject::DestroyImmediate(&controller->GetGameObject());
        // Hides the pages again so that no case inherits a visible page; the events this causes
        // are cleared by MakeController.
        for (auto& [type, page] : pages) page->Show(false, true);
    }
}

TEST_F(UIControllerTest, TypeWithoutAPageHidesTheCurrentOne) {
    // Lose exists as an object but is not in the controller's list, so the controller has no page
    // for that type.
    UIController* controller = MakeController({GameplayPage, WinPage}, GameplayPage);
    EXPECT_TRUE(controller->SetPage(LosePage));
    EXPECT_EQ(shows, (std::vector<std::string>{"Gameplay-"}));
    // Gameplay was created below Start, so finding it in front shows that it was raised before
    // hiding.
    EXPECT_EQ(TopDown().front(), "Gameplay");
    // The request is accepted although no page matches, and it leaves the controller without an
    // active page.
    EXPECT_EQ(controller->GetActivePage(), nullptr);
    EXPECT_EQ(LinesOf(LogType::Log), (std::vector<std::string>{"False"}));
    // With no page active, the next page is simply shown on top.
    EXPECT_TRUE(controller->SetPage(WinPage));
    EXPECT_TRUE(Visible(WinPage));
    EXPECT_EQ(TopDown().front(), "Win");
    EXPECT_EQ(controller->GetActivePage(), pages[WinPage]);
    EXPECT_TRUE(controller->SetPage(GameplayPage)) << "neither switch was left pending";
}

TEST_F(UIControllerTest, SecondControllerDestroysItselfAndChangesNothing) {
    UIController* first = MakeController(kAllPages);
    Ref<GameObject> second = GameObject::Create("Second");
    auto* duplicate = second->AddComponent<UIController>();
    duplicate->settings.pageList.emplace_back(pages[WinPage]);
    // These settings would bring up Win if the second controller ever started, so the hidden Win
    // page below shows that it did not.
    duplicate->settings.currentPage = WinPage;
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(UIController::Instance(), first);
    EXPECT_FALSE(Visible(WinPage));
    EXPECT_TRUE(first->SetPage(GameplayPage));
}

TEST_F(UIControllerTest, ControllerMadeAfterTheOldOneWasDestroyedTakesOver) {
    UIController* first = MakeController(kAllPages);
    // Immediate destruction clears the instance without a step; otherwise the next controller
    // would count as the second one.
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(UIController::Instance(), nullptr);
    UIController* next = MakeController(kAllPages, GameplayPage);
    EXPECT_EQ(UIController::Instance(), next);
}

TEST_F(UIControllerTest, PageButtonPassesOnTheControllersAnswer) {
    UIController* controller = MakeController(kAllPages);
    auto* button = GameObject::Create("Button")->AddComponent<PageButton>();
    std::vector<bool> answers;
    button->OnClickEvent().Add([&](bool ok) { answers.push_back(ok); });
    PointerEventData click;
    click.clickCount = 1;

    button->settings.page = StartPage;  // the current page
    button->OnClick(click);
    button->settings.page = GameplayPage;
    button->OnClick(click);
    // Gameplay became the current page with the previous click, so the same request is now
    // refused.
    button->OnClick(click);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(controller->GetCurrentPageType(), GameplayPage);
}

TEST_F(UIControllerTest, PageButtonWithoutControllerAnswersFalse) {
    auto* button = GameObject::Create("Button")->AddComponent<PageButton>();
    std::vector<bool> answers;
    button->OnClickEvent().Add([&](bool ok) { answers.push_back(ok); });
    button->OnClick(PointerEventData{});
    // The click event is still sent, with false, so listeners get an answer even when there is no
    // controller to ask.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(LinesOf(LogType::Error).size(), 1u);
}
