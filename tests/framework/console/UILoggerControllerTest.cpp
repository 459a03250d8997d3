/*
 * Drives the on-screen log console from end to end: lines written to EngineLog reach the
 * subscribed controller, which takes line objects from a pool, fills in text, stamp and colour,
 * and returns them after a delay. The fixture builds that object tree with a fixed clock, and the
 * tests read the visible lines back from the list's children. Most cases depend on subscribing
 * first, since the console is off by default. Others cover the subscription event, the single
 * shared instance and the toggle button.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <vector>

#include "framework/console/LogSubscriptionToggleButton.h"
#include "framework/console/UILogElement.h"
#include "framework/console/UILoggerController.h"
#include "framework/pooling/Pool.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIText.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::UILogElement;
using Lumeno::UILoggerController;

namespace {

/// 14:03:07 today, local time.
std::chrono::system_clock::time_point At140307() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 7;
    // A negative value makes mktime work out daylight saving for the given local time, instead of
    // trusting the flag localtime_r filled in for the current moment.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// A visible line reduced to plain values; the defaulted comparison lets a test compare the whole
// list, order included, in one expectation.
struct Shown {
    std::string text, stamp;
    Color color;
    bool operator==(const Shown&) const = default;
};

class UILoggerControllerTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The echo setting is static, so TearDown switches it back on; otherwise it would stay off
        // for the tests that run afterwards.
        EngineLog::SetEcho(false);
        // Every stamp is taken from this clock, which is why the expectations can spell out
        // 14:03:07.
        UILoggerController::SetClock(At140307);
        auto* line = GameObject::CreateTemplate("Line");
        auto* element = line->AddComponent<UILogElement>();
        element->settings.logText = GameObject::Create("Message", line->GetTransform())->AddComponent<UIText>();
        element->settings.timestampText = GameObject::Create("Stamp", line->GetTransform())->AddComponent<UIText>();
        auto* root = GameObject::Create("Console");
        list = GameObject::Create("Lines", root->GetTransform());
        // The pool sits on the list object, whose children are the line objects. With 2 in its
        // settings, two lines are served by two objects, and five lines at once make it grow to
        // five.
        pool = list->AddComponent<Lumeno::Pooling::Pool>(Lumeno::Pooling::Pool::Settings{line, 2});
        console = root->AddComponent<UILoggerController>();
        console->settings.uiTextsPool = pool;
        console->settings.defaultShowDelay = 2;
    }
    void TearDown() override {
        EngineLog::SetEcho(true);
        TestWorld::TearDown();
    }

    /// The shown lines, top of the list first.
    std::vector<Shown> Lines() const {
        std::vector<Shown> out;
        for (Transform* child : list->GetTransform().Children()) {
            // Lines handed back to the pool remain children of the list but are inactive, so they
            // have to be skipped here.
            if (!child->GetGameObject().ActiveSelf()) continue;
            const auto& s = child->GetGameObject().GetComponent<UILogElement>()->settings;
            EXPECT_EQ(s.logText->color, s.timestampText->color) << "message and stamp share the colour";
            out.push_back({s.logText->text, s.timestampText->text, s.logText->color});
        }
        return out;
    }
    // Counts inactive lines too, which shows whether the pool reused objects or created more.
    std::size_t LineObjects() const { return list->GetTransform().Children().size(); }

    GameObject* list = nullptr;
    Lumeno::Pooling::Pool* pool = nullptr;
    UILoggerController* console = nullptr;
};

}  // namespace

TEST_F(UILoggerControllerTest, SubscribingRaisesTheEventOnlyOnChanges) {
    EXPECT_FALSE(console->IsSubscribed()) << "off by default";
    std::vector<bool> raised;
    console->OnSubscribedEvent().Add([&](bool value) { raised.push_back(value); });
    console->SetIsSubscribed(true);
    console->SetIsSubscribed(true);
    console->SetIsSubscribed(false);
    console->SetIsSubscribed(false);
    // Four writes but only two changes, so the repeated true and the repeated false raise nothing.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_EQ(UILoggerController::Instance(), console);
    EXPECT_TRUE(console->GetGameObject().IsPersistent());
}

TEST_F(UILoggerControllerTest, LinesAreColouredByLevelStampedAndNewestFirst) {
    console->SetIsSubscribed(true);
    EngineLog::Info("info");
    EngineLog::Warning("careful");
    EngineLog::Error("broken");
    EngineLog::Assertion("assumed");
    EngineLog::Exception(std::runtime_error("thrown"));
    const Color grey = UILoggerController::kMessageColor, yellow = UILoggerController::kWarningColor,
                red = UILoggerController::kErrorColor;
    EXPECT_EQ(yellow, (Color{1, 235.f / 255.f, 4.f / 255.f, 1}));
    // The messages were logged in the opposite order, so each new line must go to the top.
    // Assertions and exceptions share the error colour, and an exception shows only its message.
    EXPECT_EQ(Lines(), (std::vector<Shown>{{"thrown", "14:03:07", red},
                                           {"assumed", "14:03:07", red},
                                           {"broken", "14:03:07", red},
                                           {"careful", "14:03:07", yellow},
                                           {"info", "14:03:07", grey}}));
}

TEST_F(UILoggerControllerTest, LinesHideAfterTheDelayInRealTimeEvenWhilePausedAndAreReused) {
    console->SetIsSubscribed(true);
    // At scale 0 game time stands still, so lines can only disappear if their timers run on real
    // time.
    Time::SetTimeScale(0);
    EngineLog::Warning("first");
    StepSeconds(1.5f);
    EngineLog::Warning("second");
    ASSERT_EQ(Lines().size(), 2u);
    // Now 2.1 s have passed: "first" is beyond its 2 s delay, while "second", logged at 1.5 s, is
    // only 0.6 s old. The next 1.5 s bring it to 2.1 s and hide it as well.
    StepSeconds(0.6f);
    EXPECT_EQ(Lines(), (std::vector<Shown>{{"second", "14:03:07", UILoggerController::kWarningColor}}));
    StepSeconds(1.5f);
    EXPECT_TRUE(Lines().empty());

    for (int i = 0; i < 2; ++i) EngineLog::Info("again");
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(LineObjects(), 2u) << "returned lines were reused, the pool did not grow";
}

TEST_F(UILoggerControllerTest, ZeroDelayKeepsEveryLineAndTheNegativeDelayCountsByItsSize) {
    console->SetIsSubscribed(true);
    // A delay of 0 means a line is not hidden at all. The delay is changed after the console was
    // set up, so it has to be read when a line is shown.
    console->settings.defaultShowDelay = 0;
    for (int i = 0; i < 5; ++i) EngineLog::Info("kept");
    StepSeconds(10);
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_EQ(LineObjects(), 5u);

    pool->ReturnAll();
    // A delay of -1 acts as 1 s: the line is still there after 0.9 s and gone after 1.1 s.
    console->settings.defaultShowDelay = -1;
    EngineLog::Info("short");
    StepSeconds(0.9f);
    EXPECT_EQ(Lines().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(UILoggerControllerTest, ALineReturnedByOtherCodeAndReusedIsNotHiddenByItsOldTimer) {
    console->SetIsSubscribed(true);
    EngineLog::Info("old");
    StepSeconds(1.5f);
    pool->ReturnAll();
    EngineLog::Info("new");  // takes the same object back
    // The old timer was due at 2 s and the time is now 2.5 s, but the new line is only 1 s old.
    // Its own delay ends at 3.5 s, which the next step to 3.6 s passes.
    StepSeconds(1);
    EXPECT_EQ(Lines().size(), 1u) << "the old line's hide at 2 s must not hide the new one";
    StepSeconds(1.1f);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(UILoggerControllerTest, NothingIsShownWhileUnsubscribedNorLaterAndDestroyingUnsubscribes) {
    EngineLog::Warning("missed");
    console->SetIsSubscribed(true);
    // Messages logged before subscribing are not kept and replayed.
    EXPECT_TRUE(Lines().empty());

    std::vector<bool> raised;
    console->OnSubscribedEvent().Add([&](bool value) { raised.push_back(value); });
    // Destroying a subscribed console counts as a change to false, so listeners are told once.
    GameObject::DestroyImmediate(&console->GetGameObject());
    EXPECT_EQ(raised, std::vector<bool>{false});
    EngineLog::Error("after");  // must not reach the destroyed console
    EXPECT_EQ(UILoggerController::Instance(), nullptr);
}

TEST_F(UILoggerControllerTest, ASecondConsoleDestroysItsOwnObject) {
    // The Ref tests false once its object is destroyed, where a raw pointer would be left
    // dangling.
    Ref<GameObject> second = GameObject::Create("Console2");
    second->AddComponent<UILoggerController>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(UILoggerController::Instance(), console);
}

TEST_F(UILoggerControllerTest, ToggleButtonSwitchesTheConsoleAndShowsItsState) {
    auto* toggle = GameObject::Create("Toggle")->AddComponent<Lumeno::LogSubscriptionToggleButton>();
    auto* status = GameObject::Create("Status")->AddComponent<UIText>();
    toggle->settings.statusText = status;
    // The status text is assigned only after AddComponent has returned, so a frame passes before
    // the button is expected to show the state.
    Step();
    EXPECT_EQ(status->text, Lumeno::LogSubscriptionToggleButton::kOffText);
    toggle->OnClick(PointerEventData{});
    EXPECT_TRUE(console->IsSubscribed());
    EXPECT_EQ(status->text, Lumeno::LogSubscriptionToggleButton::kOnText);
    console->SetIsSubscribed(false);  // changed elsewhere: the text follows
    EXPECT_EQ(status->text, Lumeno::LogSubscriptionToggleButton::kOffText);
}
