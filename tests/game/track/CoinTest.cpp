#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/UIManager.h"
#include "game/track/Coin.h"
#include "game/track/TrackWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRect.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class CoinTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        GameObject::Create("DataManager")->AddComponent<Lumeno::DataManager>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Engine::UICanvas>();
        GameObject* counter = GameObject::Create("CoinCounter", canvas->GetTransform());
        counter->AddComponent<Engine::UIRect>();
        coinText = counter->AddComponent<Engine::UIText>();
        coinText->text = "untouched";
        GameObject* hud = GameObject::Create("UIManager");
        hud->SetActive(false);
        hud->AddComponent<UIManager>()->settings.coinCounterText = coinText;
        hud->SetActive(true);
    }

    Coin* MakeCoin(Vector3 position) {
        return MakeBox("Coin", position, Vector3(0.5f), true)->AddComponent<Coin>(Coin::Settings{.rotationSpeed = 90});
    }
    /// Puts the runner where the coin is and runs the step that reports it.
    void Touch(GameObject& runner, const Coin& coin) {
        runner.GetTransform().SetPosition(coin.GetTransform().Position() - Vector3(0, 0.5f, 0));
        Step(2, kDt);
    }
    static int Coins() { return Lumeno::DataManager::Instance()->DataContainer().Coins(); }
    /// A part the coin shows, standing upright as the track's coins do.
    static Engine::Transform& MakePart(Coin& coin, const char* name) {
        Engine::Transform& part = GameObject::Create(name, coin.GetTransform())->GetTransform();
        part.SetLocalRotation(kRest);
        return part;
    }
    static inline const Engine::Quaternion kRest = Engine::Math::Euler({90, 0, 0});

    Engine::UIText* coinText = nullptr;
};

TEST_F(CoinTest, ThePlayersRunnerCollectsCoinsWhichAreSavedAtOnceAndShown) {
    GameObject* player = MakePlayer({0, 0, 0});
    Coin* first = MakeCoin({0, 0.5f, 10});
    Coin* second = MakeCoin({0, 0.5f, 20});
    Step(1, kDt);
    Touch(*player, *first);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(Engine::Prefs::GetInt("Coins_d_int"), 1);
    EXPECT_EQ(coinText->text, "1");
    Touch(*player, *second);
    EXPECT_EQ(Coins(), 2);
    EXPECT_EQ(coinText->text, "2");
}

TEST_F(CoinTest, TheCountStopsAtTheLargestNumber) {
    Lumeno::DataManager::Instance()->DataContainer().SetCoins(2147483647);
    GameObject* player = MakePlayer({0, 0, 0});
    Coin* coin = MakeCoin({0, 0.5f, 10});
    Step(1, kDt);
    Touch(*player, *coin);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), 2147483647);
    EXPECT_EQ(coinText->text, "2147483647");
}

TEST_F(CoinTest, ABotTakesTheCoinAwayWithoutCountingIt) {
    GameObject* bot = MakeBot({0, 0, 0});
    Coin* coin = MakeCoin({0, 0.5f, 10});
    Step(1, kDt);
    Touch(*bot, *coin);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(coinText->text, "untouched");
}

TEST_F(CoinTest, SomethingThatIsNoRunnerLeavesTheCoin) {
    Coin* coin = MakeCoin({0, 0.5f, 10});
    GameObject* crate = MakeBox("Crate", {0, 0.5f, 10}, Vector3(0.4f));
    crate->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{.useGravity = false});
    Step(3, kDt);
    EXPECT_TRUE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CoinTest, ItsPartsSpinAboutItsOwnVerticalAxisWhileItAndItsPickUpVolumeStayStill) {
    Coin* coin = MakeCoin({0, 0.5f, 10});
    // Tilted, so that a spin about the world axis would differ.
    const Engine::Quaternion tilt = Engine::Math::Euler({0, 0, 40});
    coin->GetTransform().SetRotation(tilt);
    const Engine::Quaternion placed = coin->GetTransform().Rotation();
    Engine::Transform& disc = MakePart(*coin, "Disc");
    Step(50, kDt);
    const Engine::Quaternion expected = tilt * Engine::Math::AngleAxis(90, Engine::Math::kUp) * kRest;
    EXPECT_LT(AngleBetween(disc.Rotation(), expected), 0.1f);
    EXPECT_EQ(coin->GetTransform().Rotation(), placed);
    EXPECT_FALSE(coin->GetTransform().HasChanged()) << "the physics world has no move to follow";
}

// Coins with different speeds in the same frames each keep their own speed, and each frame's turn
// is exactly one turn about the coin's axis (the parts share their work, so it must not drift).
TEST_F(CoinTest, PartsOfCoinsOfDifferentSpeedsTurnExactlyOnceAFrame) {
    const std::vector<float> speeds = {90, -45, 0, 90, 250};
    std::vector<Engine::Transform*> parts;
    std::vector<Engine::Transform*> twins;
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        Coin* coin = MakeCoin({static_cast<float>(i), 0.5f, 10});
        coin->settings.rotationSpeed = speeds[i];
        coin->GetTransform().SetRotation(Engine::Math::Euler({0, 0, 40}));
        parts.push_back(&MakePart(*coin, "Disc"));
        twins.push_back(&GameObject::Create("Twin")->GetTransform());
        twins.back()->SetLocalRotation(kRest);
    }
    for (int frame = 0; frame < 30; ++frame) {
        Step(1, kDt);
        for (std::size_t i = 0; i < speeds.size(); ++i)
            twins[i]->SetLocalRotation(Engine::Math::Euler({0, speeds[i] * kDt, 0}) * twins[i]->LocalRotation());
    }
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "speed " << speeds[i]);
        const Engine::Quaternion spun = parts[i]->LocalRotation();
        const Engine::Quaternion expected = twins[i]->LocalRotation();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(spun[k], expected[k]);
        EXPECT_NEAR(AngleBetween(spun, kRest), std::abs(speeds[i]) * kDt * 30, 0.1f);
    }
}

TEST_F(CoinTest, WithoutADataManagerTheCoinIsNotCountedAndTheLineSaysSo) {
    GameObject::DestroyImmediate(GameObject::Find("DataManager"));
    GameObject* player = MakePlayer({0, 0, 0});
    Coin* coin = MakeCoin({0, 0.5f, 10});
    Step(1, kDt);
    Touch(*player, *coin);
    EXPECT_EQ(CountLines("Coin: no data manager; the coin is not counted"), 1);
    EXPECT_EQ(coinText->text, "untouched");
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Tarvex
