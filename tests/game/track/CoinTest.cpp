/*
 * Checks two sides of a coin: who may collect it and what is then counted, saved and shown, and
 * how its visible parts spin. Collecting is driven by moving a runner onto the coin and stepping
 * the world, with the total read from the data manager, the prefs and the counter text. Spinning
 * is driven by Step and Draw separately, because frames only add to the turn a coin owes and the
 * pass before rendering applies it. Exact comparisons use a twin transform that is turned once a
 * frame by hand.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/UIManager.h"
#include "game/track/Coin.h"
#include "game/track/TrackWorld.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRect.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class CoinTest : public Testing::TrackWorld {
protected:
    // Adds a data manager and a coin counter to the track world, both of which a collected coin
    // reports to.
    void SetUp() override {
        TrackWorld::SetUp();
        GameObject::Create("DataManager")->AddComponent<Lumeno::DataManager>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Engine::UICanvas>();
        GameObject* counter = GameObject::Create("CoinCounter", canvas->GetTransform());
        counter->AddComponent<Engine::UIRect>();
        coinText = counter->AddComponent<Engine::UIText>();
        // A marker no count can produce, so a test can tell a counter that was never written from
        // one that shows 0.
        coinText->text = "untouched";
        GameObject* hud = GameObject::Create("UIManager");
        // Kept inactive until the counter text is assigned, so the UIManager first becomes active
        // with its setting in place.
        hud->SetActive(false);
        hud->AddComponent<UIManager>()->settings.coinCounterText = coinText;
        hud->SetActive(true);
    }

    Coin* MakeCoin(Vector3 position) {
        return MakeBox("Coin", position, Vector3(0.5f), true)->AddComponent<Coin>(Coin::Settings{.rotationSpeed = 90});
    }
    /// Puts the runner where the coin is and runs the step that reports it.
    void Touch(GameObject& runner, const Coin& coin) {
        // A runner's position is at its feet, so it goes 0.5 below the coin's centre: a coin at y
        // 0.5 puts the runner on the ground at y 0.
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
    /// What a host that draws runs before drawing the frame.
    static void Draw() { Engine::Lifecycle::RunPass(Engine::Lifecycle::Pass::BeforeRender); }
    // Compares bit patterns because a float comparison would take 0 and -0 as equal, and the parts
    // are meant to match to the last bit.
    static void ExpectSameBits(const Engine::Quaternion& shown, const Engine::Quaternion& expected) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(shown[k]), std::bit_cast<std::uint32_t>(expected[k]));
    }

    Engine::UIText* coinText = nullptr;
};

TEST_F(CoinTest, ThePlayersRunnerCollectsCoinsWhichAreSavedAtOnceAndShown) {
    GameObject* player = MakePlayer({0, 0, 0});
    Coin* first = MakeCoin({0, 0.5f, 10});
    Coin* second = MakeCoin({0, 0.5f, 20});
    // One frame passes with the runner 10 away from the nearest coin, so the contact in Touch is a
    // new one.
    Step(1, kDt);
    Touch(*player, *first);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(Coins(), 1);
    // Read straight from the prefs with no save call or further step in between, which is what
    // shows that the coin is saved at once.
    EXPECT_EQ(Engine::Prefs::GetInt("Coins_d_int"), 1);
    EXPECT_EQ(coinText->text, "1");
    Touch(*player, *second);
    EXPECT_EQ(Coins(), 2);
    EXPECT_EQ(coinText->text, "2");
}

TEST_F(CoinTest, TheCountStopsAtTheLargestNumber) {
    // This is the largest 32-bit signed value, where one more would overflow. The coin must still
    // vanish and the counter must still be written, with the total unchanged.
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
    // The marker is still there, so a bot's pick-up does not even refresh the counter.
    EXPECT_EQ(coinText->text, "untouched");
}

TEST_F(CoinTest, SomethingThatIsNoRunnerLeavesTheCoin) {
    Coin* coin = MakeCoin({0, 0.5f, 10});
    GameObject* crate = MakeBox("Crate", {0, 0.5f, 10}, Vector3(0.4f));
    // Gravity is off so that the crate stays inside the coin's volume for all three frames instead
    // of dropping out of it.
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
    // Read back from the transform instead of reusing `tilt`, so the exact comparison below is
    // between two values the transform itself returned.
    const Engine::Quaternion placed = coin->GetTransform().Rotation();
    Engine::Transform& disc = MakePart(*coin, "Disc");
    // 50 frames of kDt make one second, which at 90 degrees a second is the quarter turn expected
    // below.
    Step(50, kDt);
    Draw();
    // The rightmost rotation applies first: the part's rest pose, then the spin about up, then the
    // tilt. With the tilt outermost, the spin runs about the coin's own axis and not the world's.
    const Engine::Quaternion expected = tilt * Engine::Math::AngleAxis(90, Engine::Math::kUp) * kRest;
    EXPECT_LT(AngleBetween(disc.Rotation(), expected), 0.1f);
    EXPECT_EQ(coin->GetTransform().Rotation(), placed);
    EXPECT_FALSE(coin->GetTransform().HasChanged()) << "the physics world has no move to follow";
}

// Coins with different speeds in the same frames each keep their own speed, and each frame's turn
// is exactly one turn about the coin's axis (the parts share their work, so it must not drift).
TEST_F(CoinTest, PartsOfCoinsOfDifferentSpeedsTurnExactlyOnceAFrame) {
    // Covers a speed used twice, a backward one and one of zero, so work shared between coins of
    // equal speed must not leak to the others.
    const std::vector<float> speeds = {90, -45, 0, 90, 250};
    std::vector<Engine::Transform*> parts;
    std::vector<Engine::Transform*> twins;
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        Coin* coin = MakeCoin({static_cast<float>(i), 0.5f, 10});
        coin->settings.rotationSpeed = speeds[i];
        coin->GetTransform().SetRotation(Engine::Math::Euler({0, 0, 40}));
        parts.push_back(&MakePart(*coin, "Disc"));
        // The twin has no parent and stands for the part's local rotation, so the coin's tilt
        // plays no role in the comparison.
        twins.push_back(&GameObject::Create("Twin")->GetTransform());
        twins.back()->SetLocalRotation(kRest);
    }
    for (int frame = 0; frame < 30; ++frame) {
        Step(1, kDt);
        Draw();
        // The twin takes one small turn a frame, multiplied from the left as a turn about the
        // coin's axis. Repeating the same products gives the same rounding, which is why the check
        // below can ask for equality.
        for (std::size_t i = 0; i < speeds.size(); ++i)
            twins[i]->SetLocalRotation(Engine::Math::Euler({0, speeds[i] * kDt, 0}) * twins[i]->LocalRotation());
    }
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "speed " << speeds[i]);
        const Engine::Quaternion spun = parts[i]->LocalRotation();
        const Engine::Quaternion expected = twins[i]->LocalRotation();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(spun[k], expected[k]);
        // Guards against part and twin being wrong together. The fastest coin turns 250 * 0.02 *
        // 30 = 150 degrees, still below 180, where the angle between two rotations would start to
        // shrink again.
        EXPECT_NEAR(AngleBetween(spun, kRest), std::abs(speeds[i]) * kDt * 30, 0.1f);
    }
}

// Nothing reads the parts but drawing: frames nobody draws leave them alone, and the first drawing
// after them shows the very rotation a turn in every counted frame would have left.
TEST_F(CoinTest, APartShownAfterFramesWithoutDrawingHasTheRotationEveryFramesTurnWouldGiveIt) {
    // One scripted frame: `before` runs first, then the time scale is set and the world steps by
    // `dt`, and the drawing, if asked for, comes last.
    struct Frame {
        float dt = kDt;
        float timeScale = 1;
        bool draw = false;
        std::function<void(Coin&)> before;  // what happens to the coin before the frame
    };
    const auto stop = [](Coin& c) { c.GetGameObject().SetActive(false); };
    const auto restart = [](Coin& c) { c.GetGameObject().SetActive(true); };
    // Disabling switches off the component alone, while `stop` deactivates the whole object; the
    // turn must pause in both cases.
    const auto disable = [](Coin& c) { c.SetEnabled(false); };
    const auto enable = [](Coin& c) { c.SetEnabled(true); };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    std::vector<Frame> varying;
    for (int i = 0; i < 40; ++i) {
        Frame f;
        // Steps run from 0.004 to 0.028 s and repeat after seven frames. With uneven steps, a
        // single turn by the summed time would round differently from the turns taken one by one,
        // and the bit comparison would show it.
        f.dt = 0.004f * static_cast<float>(1 + i % 7);
        varying.push_back(f);
    }
    // Takes the frames by value, so each case gets its own script and `varying` stays as it was.
    auto drawnAt = [](std::vector<Frame> frames, std::vector<std::size_t> at) {
        for (std::size_t i : at) frames[i].draw = true;
        return frames;
    };
    // A frame holds one change, so a second `with` at the same index would replace the first.
    auto with = [](std::vector<Frame> frames, std::size_t at, std::function<void(Coin&)> change) {
        frames[at].before = std::move(change);
        return frames;
    };
    std::vector<Frame> slowed = varying;
    // Frames 10 to 14 stand still and 15 to 19 run at half speed. The drawing at frame 12 falls
    // inside the pause.
    for (std::size_t i = 10; i < 20; ++i) slowed[i].timeScale = i < 15 ? 0.f : 0.5f;
    // Each script draws frame 39, the last one, because the comparison after the loop needs parts
    // that owe nothing. In the last case frame 15 is drawn while the coin is inactive, between its
    // stop at 10 and its restart at 25.
    const Case cases[] = {
        {"drawn every frame", drawnAt(varying, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 39})},
        {"drawn once at the end", drawnAt(varying, {39})},
        {"drawn now and then", drawnAt(varying, {3, 17, 18, 33, 39})},
        {"paused and slowed time", drawnAt(slowed, {12, 39})},
        {"stopped and restarted between two drawings", with(with(drawnAt(varying, {5, 39}), 10, stop), 25, restart)},
        {"stopped and restarted with no drawing before", with(with(drawnAt(varying, {39}), 10, stop), 25, restart)},
        {"disabled and enabled again", with(with(drawnAt(varying, {20, 39}), 8, disable), 30, enable)},
        {"drawn while stopped", with(with(drawnAt(varying, {15, 39}), 10, stop), 25, restart)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coin* coin = MakeCoin({0, 0.5f, 10});
        coin->GetTransform().SetRotation(Engine::Math::Euler({0, 0, 40}));
        Engine::Transform& disc = MakePart(*coin, "Disc");
        Engine::Transform& twin = GameObject::Create("Twin")->GetTransform();
        twin.SetLocalRotation(kRest);
        for (const Frame& f : c.frames) {
            if (f.before) f.before(*coin);
            Engine::Time::SetTimeScale(f.timeScale);
            Step(1, f.dt);
            // The twin turns only in frames the coin lives through, by the scaled frame time the
            // engine reports. The 90 must match the rotation speed MakeCoin sets.
            if (coin->IsActiveAndEnabled())
                twin.SetLocalRotation(Engine::Math::Euler({0, 90 * Engine::Time::DeltaTime(), 0}) *
                                      twin.LocalRotation());
            if (f.draw) Draw();
        }
        ExpectSameBits(disc.LocalRotation(), twin.LocalRotation());
        // Rules out a match between two parts that never moved. The full script lasts 0.62 s,
        // about 56 degrees, and the cases with a break still turn well past 10.
        EXPECT_GT(AngleBetween(disc.LocalRotation(), kRest), 10.f);
        // The time scale is shared by the whole process, so it goes back to 1 before the next case
        // and the next test.
        Engine::Time::SetTimeScale(1);
        GameObject::DestroyImmediate(&coin->GetGameObject());
        GameObject::DestroyImmediate(&twin.GetGameObject());
    }
}

// The part must keep its exact bits through 30 undrawn frames, and a single drawing then applies
// all of them: 90 * 30 * 0.02 = 54 degrees.
TEST_F(CoinTest, FramesNobodyDrawsTurnNothing) {
    Coin* coin = MakeCoin({0, 0.5f, 10});
    Engine::Transform& disc = MakePart(*coin, "Disc");
    const Engine::Quaternion placed = disc.LocalRotation();
    Step(30, kDt);
    ExpectSameBits(disc.LocalRotation(), placed);
    Draw();
    EXPECT_NEAR(AngleBetween(disc.LocalRotation(), placed), 90 * 30 * kDt, 0.1f);
}

// A copy of a coin that owes its parts some frames owes its own parts the same, from the same
// rotation: drawn together, the two show the same.
TEST_F(CoinTest, ACopyOfACoinOwingFramesShowsWhatTheOriginalShows) {
    Coin* coin = MakeCoin({0, 0.5f, 10});
    MakePart(*coin, "Disc");
    Step(12, kDt);
    // The copy is made while 12 frames are still owed, so it has to take over that debt along with
    // the unturned part. Seven more frames bring both to 19, about 34 degrees.
    GameObject* copy = GameObject::Instantiate(coin->GetGameObject());
    Step(7, kDt);
    Draw();
    const Engine::Transform& original = *coin->GetTransform().Children().front();
    const Engine::Transform& copied = *copy->GetTransform().Children().front();
    ExpectSameBits(copied.LocalRotation(), original.LocalRotation());
    EXPECT_GT(AngleBetween(original.LocalRotation(), kRest), 10.f);
}

TEST_F(CoinTest, WithoutADataManagerTheCoinIsNotCountedAndTheLineSaysSo) {
    // Removed after SetUp but before the coin exists, so the coin never meets a data manager. It
    // must still vanish on touch, report the problem exactly once and leave the counter alone.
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
