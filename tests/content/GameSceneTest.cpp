#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "game/race/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

namespace {

class GameSceneTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Tarvex::Content::RegisterAll();
        Engine::SceneLoader::Load("Game");
        Step();
    }

    /// The name of the page an element sits on.
    static std::string PageOf(const Engine::Component& element) {
        const Engine::Transform* t = &element.GetTransform();
        while (t->Parent() && t->Parent()->Parent()) t = t->Parent();
        return t->GetGameObject().Name();
    }
};

TEST_F(GameSceneTest, HudWritesIntoTheElementsOfItsPages) {
    Tarvex::UIManager* hud = Tarvex::UIManager::Instance();
    ASSERT_NE(hud, nullptr);
    const auto& s = hud->settings;
    for (const auto* ref : {&s.currentLevel, &s.currentLevelMask, &s.nextLevel, &s.nextLevelMask, &s.completeLevelText,
                            &s.loseLevelText, &s.currentLevelText, &s.coinCounterText})
        ASSERT_TRUE(*ref);
    ASSERT_TRUE(s.slider);
    ASSERT_TRUE(s.fingerImage);

    hud->SetLevelText(7);
    hud->SetCoinCounterText(42);
    EXPECT_EQ(PageOf(*s.completeLevelText), "WinPage");
    EXPECT_EQ(s.completeLevelText->text, "Level 7 complete!");
    EXPECT_EQ(PageOf(*s.loseLevelText), "LosePage");
    EXPECT_EQ(s.loseLevelText->text, "Level 7 lose!");
    EXPECT_EQ(PageOf(*s.currentLevel), "GameplayPage");
    EXPECT_EQ(s.currentLevel->text, "7");
    EXPECT_EQ(s.nextLevel->text, "8");
    EXPECT_EQ(PageOf(*s.coinCounterText), "GameplayPage");
    EXPECT_EQ(s.coinCounterText->text, "42");
    EXPECT_EQ(PageOf(*s.fingerImage), "StartPage");
}

}  // namespace
