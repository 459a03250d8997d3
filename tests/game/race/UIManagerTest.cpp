/*
 * Checks the HUD alone, on a canvas in a bare test world with no race around it. A test builds a
 * HUD, calls its setters or steps frames, and reads the outcome back from the elements held in the
 * HUD's settings. The finger tests sample the hint's horizontal position at chosen moments of its
 * two-second cycle, so their frame length and order of steps matter. The remaining cases cover the
 * largest level, a second HUD and elements that are gone or were not set.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/race/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

namespace Tarvex {
namespace {

class UIManagerTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::UICanvas>();
    }

    Engine::UIText* Text(const char* name) {
        auto* go = Engine::GameObject::Create(name, canvas->GetTransform());
        go->AddComponent<Engine::UIRect>();
        return go->AddComponent<Engine::UIText>();
    }
    // The rect added here is the one FingerX reads, so an image made without it would break that
    // helper.
    Engine::UIImage* Image(const char* name) {
        auto* go = Engine::GameObject::Create(name, canvas->GetTransform());
        go->AddComponent<Engine::UIRect>();
        return go->AddComponent<Engine::UIImage>();
    }

    /// A HUD with every element, built inactive so the settings are in place when it is created.
    UIManager* MakeHud() {
        auto* go = Engine::GameObject::Create("UIManager");
        go->SetActive(false);
        auto* hud = go->AddComponent<UIManager>();
        auto& s = hud->settings;
        s.currentLevel = Text("CurrentLevel");
        s.currentLevelMask = Text("CurrentLevelMask");
        s.nextLevel = Text("NextLevel");
        s.nextLevelMask = Text("NextLevelMask");
        s.completeLevelText = Text("Complete");
        s.loseLevelText = Text("Lose");
        s.coinCounterText = Text("Coins");
        s.slider = Image("Slider");
        s.fingerImage = Image("Finger");
        go->SetActive(true);
        return hud;
    }
    // Reads through the finger without a check, so it must not be called once the finger's object
    // is destroyed.
    float FingerX(UIManager& hud) {
        return hud.settings.fingerImage->GetGameObject().GetComponent<Engine::UIRect>()->anchoredPosition.x;
    }

    Engine::GameObject* canvas = nullptr;
};

TEST_F(UIManagerTest, LevelTextsShowTheLevelTheNextOneAndBothCaptions) {
    UIManager* hud = MakeHud();
    struct Case {
        int level;
        const char* current;
        const char* next;
        const char* complete;
        const char* lose;
    };
    // Both cases run on the same HUD, so the second also shows that old texts are replaced. Level
    // 10 covers two digits, with 11 as the next level.
    for (const Case& c : {Case{1, "1", "2", "Level 1 complete!", "Level 1 lose!"},
                          Case{10, "10", "11", "Level 10 complete!", "Level 10 lose!"}}) {
        SCOPED_TRACE(c.level);
        hud->SetLevelText(c.level);
        EXPECT_EQ(hud->settings.currentLevel->text, c.current);
        EXPECT_EQ(hud->settings.currentLevelMask->text, c.current);
        EXPECT_EQ(hud->settings.nextLevel->text, c.next);
        EXPECT_EQ(hud->settings.nextLevelMask->text, c.next);
        EXPECT_EQ(hud->settings.completeLevelText->text, c.complete);
        EXPECT_EQ(hud->settings.loseLevelText->text, c.lose);
    }
    hud->SetCoinCounterText(0);
    EXPECT_EQ(hud->settings.coinCounterText->text, "0");
    // Four digits show that the count is written plainly, without a thousands separator.
    hud->SetCoinCounterText(1250);
    EXPECT_EQ(hud->settings.coinCounterText->text, "1250");
    hud->SetSliderValue(0.25f);
    EXPECT_FLOAT_EQ(hud->settings.slider->FillAmount(), 0.25f);
}

TEST_F(UIManagerTest, FingerHintLoopsEveryTwoSecondsEndingAtZero) {
    UIManager* hud = MakeHud();
    constexpr float dt = 1.f / 100.f;
    Step(1, dt);  // the hint starts before the first frame
    StepSeconds(0.5f, dt);
    EXPECT_NEAR(FingerX(*hud), -200.f, 5.f);
    StepSeconds(1.0f, dt);
    EXPECT_NEAR(FingerX(*hud), 250.f, 5.f);
    StepSeconds(0.5f, dt);
    EXPECT_NEAR(FingerX(*hud), 0.f, 5.f);
    // The second cycle starts from where the first ended and runs the same course.
    StepSeconds(0.25f, dt);
    // A quarter of a second is half of the first move, so the finger is halfway to -200.
    EXPECT_NEAR(FingerX(*hud), -100.f, 5.f);
    // The total is now 6.25 s: three whole cycles and a quarter second of the fourth, where the
    // finger is again left of zero.
    StepSeconds(4.f, dt);
    EXPECT_LT(FingerX(*hud), 0.f) << "still looping after three cycles";
}

TEST_F(UIManagerTest, FingerHintKeepsItsRhythmOverManyCycles) {
    UIManager* hud = MakeHud();
    constexpr float dt = 1.f / 100.f;
    Step(1, dt);
    // Losing one frame in each of ten cycles would leave the hint 0.1 s behind, in the last move
    // at roughly 50 units instead of 0, well outside the tolerance.
    StepSeconds(20.f, dt);  // ten whole cycles: a frame lost per cycle would show here
    EXPECT_NEAR(FingerX(*hud), 0.f, 5.f);
    StepSeconds(0.25f, dt);
    EXPECT_NEAR(FingerX(*hud), -100.f, 5.f);
}

TEST_F(UIManagerTest, RemovingTheFingerMidCycleStopsTheHintQuietly) {
    UIManager* hud = MakeHud();
    constexpr float dt = 1.f / 100.f;
    Step(1, dt);
    StepSeconds(0.25f, dt);  // inside the first move; the two later moves have not read the finger yet
    // Destroyed at once rather than at the end of the frame, so the very next step already runs
    // without the finger.
    Engine::GameObject::DestroyImmediate(&hud->settings.fingerImage->GetGameObject());
    // This reaches 4.75 s, past the two later moves and the cycle starts at 2 s and 4 s, so each
    // place that would use the finger again is passed.
    StepSeconds(4.5f, dt);
    EXPECT_TRUE(LinesOf(Engine::LogType::Exception).empty());
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
    hud->SetLevelText(4);
    EXPECT_EQ(hud->settings.currentLevel->text, "4") << "the HUD works on without its finger";
}

TEST_F(UIManagerTest, TheNextLevelTextStopsAtTheLargestLevel) {
    UIManager* hud = MakeHud();
    // The larger value is the greatest 32-bit int, so adding one would overflow. For 2147483646
    // the next level is the ordinary sum; for 2147483647 the text stays at that same number.
    for (int level : {2147483646, 2147483647}) {
        SCOPED_TRACE(level);
        hud->SetLevelText(level);
        EXPECT_EQ(hud->settings.currentLevel->text, std::to_string(level));
        EXPECT_EQ(hud->settings.nextLevel->text, "2147483647");
        EXPECT_EQ(hud->settings.nextLevelMask->text, "2147483647");
    }
}

TEST_F(UIManagerTest, ASecondHudRemovesItselfAndTheFirstKeepsWorking) {
    UIManager* first = MakeHud();
    // The Ref turns false when its object is destroyed, where a plain pointer would be left
    // dangling.
    Engine::Ref<Engine::GameObject> second = Engine::GameObject::Create("Second");
    // The object is active, so this HUD meets the first one as the registered instance. Its
    // removal shows only after the frame below.
    second->AddComponent<UIManager>();
    Step();
    EXPECT_FALSE(second) << "destroyed at the end of the frame";
    EXPECT_EQ(UIManager::Instance(), first);
    first->SetLevelText(3);
    EXPECT_EQ(first->settings.currentLevel->text, "3");
}

TEST_F(UIManagerTest, MissingElementsAreLeftOut) {
    // The object is active and its settings stay empty, so each setter and the hint have to do
    // without their elements.
    auto* hud = Engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    hud->SetLevelText(2);
    hud->SetCoinCounterText(5);
    hud->SetSliderValue(1);
    // Frames are needed too, because the finger hint runs by time and not through a setter.
    Step(10);
    EXPECT_TRUE(LinesOf(Engine::LogType::Exception).empty());
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tarvex
