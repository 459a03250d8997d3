/*
 * Loads the Game scene for each test and checks the UI built in it. Some tests write through
 * UIManager and read the text elements back, others look objects up by name in the hierarchy. The
 * lookups walk the transforms themselves and ignore the active flag, so pages that are hidden at
 * the start are found as well. The text width check measures glyph advances against the element's
 * rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/ContentRegistry.h"
#include "content/ui/ConsoleTemplate.h"
#include "framework/ui/Page.h"
#include "framework/ui/SettingSwitch.h"
#include "game/race/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Font.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"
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
        // Climbs until the parent is a root, so an element anywhere below Canvas/WinPage gives
        // "WinPage". An element directly under the root gives its own name.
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

namespace {

/// The first object of that name under `root` (the root included), active or not.
const Engine::GameObject* FindUnder(const Engine::Transform& root, std::string_view name) {
    // Depth first, parent before children, so with duplicate names the first in sibling order
    // wins. Null when no object matches.
    if (root.GetGameObject().Name() == name) return &root.GetGameObject();
    for (const Engine::Transform* child : root.Children())
        if (const Engine::GameObject* found = FindUnder(*child, name)) return found;
    return nullptr;
}

/// The same under the UI canvas.
const Engine::GameObject* OnCanvas(std::string_view name) {
    // Needs a loaded scene with an object named Canvas, because the result of Find is used at
    // once.
    return FindUnder(Engine::GameObject::Find("Canvas")->GetTransform(), name);
}

/// The text's width at its font size, canvas units.
float TextWidth(const Engine::UIText& text) {
    Engine::Font* font = Engine::Font::Default();
    // Zero would pass any "fits" check, which is why the test using this first asserts that there
    // is a font.
    if (!font) return 0;
    const auto& atlas = font->AtlasFor(static_cast<int>(text.fontSize));
    float width = 0;
    // Each char is taken as one code point, which holds for ASCII such as the digits measured
    // here.
    for (char c : text.text) width += atlas.Find(static_cast<char32_t>(c)).advance;
    // Advances are in the atlas's pixels, so they are scaled to the font size: a sum of 60 at
    // pixel size 30 becomes 72 at font size 36.
    return width * text.fontSize / static_cast<float>(atlas.pixelSize);
}

/// The width of a text's rectangle; the headless screen is the reference size, so canvas units.
float BoxWidth(const Engine::UIText& text) {
    return text.GetGameObject().GetComponent<Engine::UIRect>()->WorldRect().width;
}

}  // namespace

TEST_F(GameSceneTest, LevelBadgesAndTheCoinCountFitSixDigits) {
    ASSERT_NE(Engine::Font::Default(), nullptr);
    Tarvex::UIManager* hud = Tarvex::UIManager::Instance();
    // The next level badge shows one more, so 999998 is the largest level that keeps both badges
    // at six digits.
    hud->SetLevelText(999998);
    hud->SetCoinCounterText(999999);
    const auto& s = hud->settings;
    for (const Engine::UIText* text : {s.currentLevel.Get(), s.nextLevel.Get(), s.coinCounterText.Get()}) {
        // Names the element's parent in a failure, since the three texts share these checks.
        SCOPED_TRACE(text->GetTransform().Parent()->GetGameObject().Name());
        EXPECT_EQ(text->text.size(), 6u);
        EXPECT_LE(TextWidth(*text), BoxWidth(*text));
    }
    EXPECT_NE(OnCanvas("CoinIcon"), nullptr);
}

TEST_F(GameSceneTest, SettingsAndPausePagesAreNamedAfterTheirTypesAndHoldTheirButtons) {
    // The page type is compared as well as the name, so swapping the types of the two pages fails.
    for (auto [name, type] : {std::pair{"SettingsPage", SettingsPage}, std::pair{"PausePage", PausePage}}) {
        const Engine::GameObject* page = OnCanvas(name);
        ASSERT_NE(page, nullptr) << name;
        EXPECT_EQ(page->GetComponent<Lumeno::Page>()->PageType(), type);
    }
    for (const char* button : {"PauseButton", "ResumeButton", "RestartButton", "SettingsButton", "CloseButton"}) {
        const Engine::GameObject* g = OnCanvas(button);
        ASSERT_NE(g, nullptr) << button;
        EXPECT_NE(g->GetComponent<Engine::UIButton>(), nullptr) << button;
    }
    EXPECT_EQ(OnCanvas("SettingsPage")->GetComponentsInChildren<Lumeno::SettingSwitch>(true).size(), 3u);
}

TEST_F(GameSceneTest, TheConsoleToggleIsHiddenUnlessStartedWithTheConsole) {
    const Engine::GameObject* toggle = FindUnder(Engine::GameObject::Find("Console")->GetTransform(), "LogToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->ActiveSelf());
    // The console in the scene was built with the flag off, so a second one is built with it on.
    Tarvex::Content::ConsoleTemplate::SetStartOn(true);
    const Engine::GameObject* shown = FindUnder(Tarvex::Content::ConsoleTemplate::Build()->GetTransform(), "LogToggle");
    // Switched back before the assertions, because a failing ASSERT_NE would leave the test and
    // skip the reset.
    Tarvex::Content::ConsoleTemplate::SetStartOn(false);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->ActiveSelf());
}
