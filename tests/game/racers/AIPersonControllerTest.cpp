/*
 * Runs computer-driven runners on a navigation surface in the runner world and checks how they
 * race, fall and react. A bot is created and given the target, then moves only when two things
 * hold: the game state is Gameplay and Activate has been called. From then on its agent plans
 * towards the target, with a speed that depends on the distance to the player's runner, while a
 * win or a death switches the agent off. Most tests therefore follow the same order: player, bot,
 * state, Activate, frames, checks. Bumps and deaths are often called directly, to test the
 * reaction without waiting for the physics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/racers/AIPersonController.h"
#include "game/racers/NavigationController.h"
#include "game/racers/RagdollController.h"
#include "game/racers/RunnerWorld.h"
#include "game/track/DeathOnCollision.h"
#include "game/track/MovingObstacle.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Tarvex::AIPersonController;
using Tarvex::GameState;
using Tarvex::PersonController;

class AIPersonControllerTest : public Tarvex::Testing::RunnerWorld {
protected:
    void SetUp() override {
        RunnerWorld::SetUp();
        GameObject* ground = GameObject::Find("Ground");
        // The surface and its controller are in place for one frame before a test makes its first
        // bot.
        ground->AddComponent<Engine::NavigationSurface>();
        ground->AddComponent<Tarvex::NavigationController>();
        Step(1, kDt);
        target = &GameObject::Create("Target")->GetTransform();
        // Far up the track, so the bots run towards growing z and do not arrive during these
        // tests.
        target->SetPosition({0, 0, 120});
    }

    /// A bot sent to the target; its bonus speed stays as set.
    GameObject& Bot(Vector3 position) {
        PersonController::Settings settings = DefaultSettings();
        // With a decreasing bonus the expected speeds would also depend on the frame: a bonus of 3
        // has to still be 3 when the speed is read.
        settings.additionalSpeedDecreaseRate = 0;
        GameObject& bot = *MakeBot(position, settings);
        Bot(bot).SetTarget(target);
        return bot;
    }
    // The argument picks the overload: a position makes a new bot, while an object gives the
    // controller it already has. The object must have one, as the result is dereferenced.
    static AIPersonController& Bot(GameObject& bot) { return *bot.GetComponent<AIPersonController>(); }
    static Engine::NavigationAgent& Agent(GameObject& bot) { return *bot.GetComponent<Engine::NavigationAgent>(); }
    static Engine::Transform& Emoji(GameObject& bot) { return *bot.GetTransform().Find("AngryEmoji"); }
    // A hand-made collision with one contact at the other object's position, for calling
    // OnCollisionEnter without moving bodies into each other.
    static Engine::Collision BumpBy(GameObject& other) {
        Engine::Collision c;
        c.gameObject = &other;
        c.contacts.push_back({.point = other.GetTransform().Position()});
        return c;
    }

    Engine::Transform* target = nullptr;
};

TEST_F(AIPersonControllerTest, TheAgentSpeedFollowsTheDistanceToThePlayerWithinItsBounds) {
    struct Case {
        const char* name;
        Vector3 offset;  // bot position relative to the player's runner
        float speed;     // agent speed before the frame
        float bonus;
        float expected;
    };
    // Being 4 units away changes the speed by 0.08 in the frame, and the change grows with
    // distance: at 40 units it is enough to take 11.5 to the upper bound of 12. The bonus is added
    // on top and raises that bound, so 12 and 3 give 15. The lower bound of 5 does not move: 8 -
    // 0.08 - 10 is far below it, and the result is 5.
    const Case cases[] = {
        {"4 ahead slows", {0, 0, 4}, 8, 0, 7.92f},
        {"4 behind speeds up", {0, 0, -4}, 8, 0, 8.08f},
        {"level in z counts as behind", {4, 0, 0}, 8, 0, 8.08f},
        {"within half a unit holds", {0.3f, 0, 0.3f}, 8, 0, 8},
        {"never below the lowest", {0, 0, 40}, 5.5f, 0, 5},
        {"never above the highest", {0, 0, -40}, 11.5f, 0, 12},
        {"a bonus raises the speed and the bound", {0, 0, -40}, 11.5f, 3, 15},
        {"a bonus within the bound", {0, 0, -4}, 8, 1, 9.08f},
        {"a slowing bonus below the lowest keeps the lowest", {0, 0, 4}, 8, -10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& player = *MakePlayer({0, 0, 50});
        GameObject& bot = Bot(Vector3(0, 0, 50) + c.offset);
        SetState(GameState::InMenu);
        Step(5, kDt);
        EXPECT_FLOAT_EQ(Agent(bot).Speed(), 8) << "the template speed until the race runs";
        // Set after the menu frames, so the single race frame below starts from exactly this
        // speed.
        Agent(bot).SetSpeed(c.speed);
        Person(bot).SetAdditionalSpeed(c.bonus);
        // Place both exactly, as the distance is measured in the frame.
        player.GetTransform().SetPosition({0, 0, 50});
        bot.GetTransform().SetPosition(Vector3(0, 0, 50) + c.offset);
        Bot(bot).Activate();
        manager->SetCurrentGameState(GameState::Gameplay);
        Step(1, kDt);  // standing still until this frame, so the step before it keeps them there
        EXPECT_NEAR(Agent(bot).Speed(), c.expected, 2e-3f);
        // Both go at once, so the next case measures the distance to its own player and not to a
        // left-over one.
        GameObject::DestroyImmediate(&bot);
        GameObject::DestroyImmediate(&player);
    }
}

TEST_F(AIPersonControllerTest, BeforeTheRaceTheBotsStandStillWhateverTheAgentPlans) {
    MakePlayer({0, 0, 0});
    GameObject& bot = Bot({2, 0, 0});
    SetState(GameState::InMenu);
    Step(30, kDt);
    // Taken after 30 frames, so settling on the ground is not mistaken for running.
    const Vector3 start = bot.GetTransform().Position();
    Bot(bot).Activate();
    Step(60, kDt);
    EXPECT_NEAR(bot.GetTransform().Position().z, start.z, 1e-3f) << "activated, but the race has not started";
    EXPECT_EQ(Animator(bot).GetInteger("MoveState"), 0);

    // Activate was called earlier and is not repeated: it has to hold until the race starts.
    manager->SetCurrentGameState(GameState::Gameplay);
    Step(60, kDt);
    EXPECT_GT(bot.GetTransform().Position().z, start.z + 3);
    EXPECT_EQ(Animator(bot).GetInteger("MoveState"), 1);
    EXPECT_GT(bot.GetTransform().Forward().z, 0.9f) << "the bot faces where it runs";
}

TEST_F(AIPersonControllerTest, BunchedBotsKeepTheirPaceInsteadOfGivingWayToEachOther) {
    MakePlayer({0, 0, 40});
    std::vector<GameObject*> bots;
    // The bots stand in one line only 0.7 apart, close enough for agents that avoid each other to
    // slow down or queue.
    for (float z : {0.f, 0.7f, 1.4f}) bots.push_back(&Bot({0, 0, z}));
    SetState(GameState::Gameplay);
    for (GameObject* bot : bots) Bot(*bot).Activate();
    // The first frames are left out of the measurement, so getting up to speed does not count
    // against the pace.
    Step(30, kDt);
    std::vector<float> start;
    for (GameObject* bot : bots) start.push_back(bot->GetTransform().Position().z);
    Step(60, kDt);
    // Each bot has to cover at least 80 % of what its agent's speed at the end would give over
    // these 60 frames. The margin is needed because that speed still rises while the bots trail
    // the player.
    for (std::size_t i = 0; i < bots.size(); ++i)
        EXPECT_GT(bots[i]->GetTransform().Position().z - start[i], 0.8f * Agent(*bots[i]).Speed() * 60 * kDt)
            << "bot " << i << " queued behind the others";
}

TEST_F(AIPersonControllerTest, ABotTimesItsWayPastAKillingSliderThatSweepsItsWholeLine) {
    // The block crosses the bot's line every 0.8 s; each start puts the bot there at another moment
    // of the sweep, and running straight on meets the block in most of them.
    for (float startZ : {0.f, 1.5f, 3.f, 4.5f, 6.f, 7.5f}) {
        SCOPED_TRACE("bot starting at z " + std::to_string(startZ));
        // The player stands at x 8, clear of the block, whose centre sweeps from -5 to 5 and whose
        // sides reach 1 further.
        GameObject& player = *MakePlayer({8, 0, 20});
        GameObject& block = *GameObject::Create("Slider");
        block.GetTransform().SetPosition({-5, 0.5f, 20});
        block.AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {2, 1, 1}});
        block.AddComponent<Tarvex::DeathOnCollision>();
        block.AddComponent<Tarvex::MovingObstacle>(
            Tarvex::MovingObstacle::Settings{.moveDuration = 0.8f, .direction = {1, 0, 0}, .moveDistance = 10});
        GameObject& bot = Bot({0, 0, startZ});
        SetState(GameState::Gameplay);
        Bot(bot).Activate();
        bool fell = false;
        // The block fills z 19.5 to 20.5, so z 26 is well past it. The 300 frames bound the wait
        // for a bot that does not get through.
        for (int frame = 0; frame < 300 && bot.GetTransform().Position().z < 26; ++frame) {
            Step(1, kDt);
            // Remembered over all frames, because a fallen runner gets up again and a check at the
            // end alone would miss it.
            fell = fell || Person(bot).IsFallen();
        }
        EXPECT_FALSE(fell) << "knocked down by the block";
        EXPECT_GT(bot.GetTransform().Position().z, 26) << "never got past the block";
        // Cleared at once, so the next start meets one block and one player.
        for (GameObject* g : {&bot, &block, &player}) GameObject::DestroyImmediate(g);
    }
}

TEST_F(AIPersonControllerTest, WithoutActivationTheBotWaitsDuringTheRace) {
    MakePlayer({0, 0, 0});
    GameObject& bot = Bot({2, 0, 0});
    // The counterpart of the menu case: the race runs, but Activate is not called, and that alone
    // keeps the bot in place.
    SetState(GameState::Gameplay);
    const Vector3 start = bot.GetTransform().Position();
    Step(60, kDt);
    EXPECT_NEAR(bot.GetTransform().Position().z, start.z, 1e-3f);
    EXPECT_FALSE(Bot(bot).IsCanMove());
}

TEST_F(AIPersonControllerTest, AWinStopsTheBotAndSwitchesItsAgentOff) {
    MakePlayer({0, 0, 0});
    GameObject& bot = Bot({2, 0, 0});
    SetState(GameState::Gameplay);
    Bot(bot).Activate();
    // The bot gets up to speed first, so the zero velocity checked below is the result of the win.
    Step(30, kDt);
    manager->SetCurrentGameState(GameState::Win);
    Step(30, kDt);
    EXPECT_FALSE(Agent(bot).Enabled());
    EXPECT_NEAR(bot.GetComponent<Engine::Rigidbody>()->Velocity().z, 0, 1e-3f);
}

TEST_F(AIPersonControllerTest, DeathFlingsTheRagdollForwardUnlessTheBotIsBehindTheCamera) {
    MakePlayer({0, 0, 0});
    // One unit behind the camera in z. Death is ignored there: the bot is neither marked dead nor
    // turned into a ragdoll.
    GameObject& behind = Bot({2, 0, camera->GetTransform().Position().z - 1});
    GameObject& ahead = Bot({-2, 0, 5});
    SetState(GameState::Gameplay);
    Bot(behind).Death();
    EXPECT_FALSE(Bot(behind).IsDead());
    EXPECT_FALSE(behind.GetComponent<RagdollController>()->IsActive());

    Bot(ahead).Death();
    EXPECT_TRUE(Bot(ahead).IsDead());
    EXPECT_TRUE(ahead.GetComponent<RagdollController>()->IsActive());
    EXPECT_FALSE(Agent(ahead).Enabled());
    Engine::Rigidbody& pelvis = *ahead.GetTransform().Find("Pelvis")->GetGameObject().GetComponent<Engine::Rigidbody>();
    // Read with no frame stepped after Death, before gravity or contacts could change the speed of
    // 50.
    EXPECT_NEAR(pelvis.Velocity().z, 50, 1) << "flung along the bot's forward";
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay) << "a bot's death loses nothing";

    // Zeroing the speed makes a second fling visible: if Death acted again, the pelvis would be
    // back at about 50.
    pelvis.SetVelocity(Vector3(0));
    Bot(ahead).Death();
    EXPECT_NEAR(pelvis.Velocity().z, 0, 1e-3f) << "a dead bot dies once";
}

TEST_F(AIPersonControllerTest, OnlyThePlayersBumpPopsTheEmojiUpAndABumpInTheFirstHalfSecondRestartsIt) {
    GameObject& player = *MakePlayer({0, 0, 0});
    GameObject& other = Bot({-3, 0, 0});
    GameObject& bot = Bot({3, 0, 0});
    SetState(GameState::Gameplay);
    // The bump between bots comes first, while the scale is still zero, so anything it started
    // would show.
    Bot(bot).OnCollisionEnter(BumpBy(other));
    Step(10, kDt);
    EXPECT_EQ(Emoji(bot).LocalScale(), Vector3(0)) << "a bump between two bots shows nothing";

    Bot(bot).OnCollisionEnter(BumpBy(player));
    // The emoji grows for half a second and then shrinks for as long. Halfway through the growth
    // it is already above half size, so the growth is fastest at its start.
    StepSeconds(0.25f, kDt);
    const float midway = Emoji(bot).LocalScale().x;
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 0.95f);
    Bot(bot).OnCollisionEnter(BumpBy(player));
    // Without a restart this would be 0.65 s after the first bump, well into the shrinking.
    // Counted from the second bump it is 0.4 s, so the emoji is still growing.
    StepSeconds(0.4f, kDt);
    EXPECT_GT(Emoji(bot).LocalScale().x, midway) << "still growing from where the second bump found it";
    // Now 0.52 s after the second bump, just past the peak, so the scale is within 0.01 of 1.
    StepSeconds(0.12f, kDt);
    EXPECT_NEAR(Emoji(bot).LocalScale().x, 1, 0.01f) << "popped up, shrinking again";
    // At 1.12 s both halves are over and the scale is exactly zero again.
    StepSeconds(0.6f, kDt);
    EXPECT_EQ(Emoji(bot).LocalScale(), Vector3(0));
}

TEST_F(AIPersonControllerTest, TheEmojiFacesTheCameraWhileItShows) {
    MakePlayer({0, 0, 0});
    GameObject& bot = Bot({3, 0, 5});
    SetState(GameState::Gameplay);
    Bot(bot).Activate();
    Step(2, kDt);
    // Shown by hand, so the test needs no bump and no growing animation changes the size
    // meanwhile.
    Emoji(bot).SetLocalScale(Vector3(1));
    for (int frame = 0; frame < 3; ++frame) {
        Step(1, kDt);
        const Vector3 toCamera = glm::normalize(camera->GetTransform().Position() - Emoji(bot).Position());
        // A dot product above 0.999 allows under 3 degrees of error. It is checked on three frames
        // in a row because the bot is running, so the direction has to be renewed as it moves.
        EXPECT_GT(glm::dot(Emoji(bot).Forward(), toCamera), 0.999f);
    }
}

TEST_F(AIPersonControllerTest, AKnockedDownBotStaysWhereItFell) {
    MakePlayer({0, 0, 0});
    GameObject& bot = Bot({2, 0, 0});
    SetState(GameState::Gameplay);
    Bot(bot).Activate();
    Step(20, kDt);
    Person(bot).FallDown();
    // Taken straight after the fall, so sliding on with the running speed would show as a
    // difference.
    const Vector3 fell = bot.GetTransform().Position();
    // After 1.4 s the bot may have moved at most 0.05. One second later it has to be more than a
    // unit further on, without a second Activate.
    StepSeconds(1.4f, kDt);
    EXPECT_NEAR(bot.GetTransform().Position().z, fell.z, 0.05f);
    StepSeconds(1, kDt);
    EXPECT_GT(bot.GetTransform().Position().z, fell.z + 1) << "runs on once it is up";
}

TEST_F(AIPersonControllerTest, ThePlayerRunningIntoABotAngersItAndTheBotNeverPunchesBack) {
    GameObject& player = *MakePlayer({0, 0, 0});
    GameObject& bot = Bot({0, 0, 2});
    SetState(GameState::Gameplay);
    // The bot is not activated, so the player closes the 2 units between them. The loop ends on
    // the first frame in which the emoji shows, so the fists are checked right at the contact.
    for (int i = 0; i < 40 && Emoji(bot).LocalScale().x == 0; ++i) Step(1, kDt);
    EXPECT_GT(Emoji(bot).LocalScale().x, 0);
    EXPECT_FALSE(Child(bot, "LeftFist").ActiveSelf());
    EXPECT_FALSE(Child(bot, "RightFist").ActiveSelf());
    EXPECT_GT(player.GetTransform().Position().z, 1);
}

TEST_F(AIPersonControllerTest, ABotCopiedFromTheTemplateRunsOnItsOwnParts) {
    MakePlayer({0, 0, 0});
    GameObject& botTemplate = *MakeBotTemplate();
    // A copy has to refer to its own children. If it still held the template's parts, its death
    // would switch on the template's ragdoll, which the last check rules out.
    GameObject& bot = *GameObject::Instantiate(botTemplate);
    bot.GetTransform().SetPosition({2, 0, 0});
    Bot(bot).SetTarget(target);
    SetState(GameState::Gameplay);
    Bot(bot).Activate();
    Step(60, kDt);
    EXPECT_GT(bot.GetTransform().Position().z, 3);
    Bot(bot).Death();
    EXPECT_TRUE(bot.GetComponent<RagdollController>()->IsActive());
    EXPECT_FALSE(botTemplate.GetComponent<RagdollController>()->IsActive());
}

TEST_F(AIPersonControllerTest, ABotWithoutItsPartsIsReported) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<AIPersonController>();
    SetState(GameState::Gameplay);
    // Activate, Death and three race frames each come upon the absent parts. None of them may
    // crash, and together they have to log the line just once.
    Bot(*bare).Activate();
    Bot(*bare).Death();
    Step(3, kDt);
    EXPECT_EQ(CountLines("AIPersonController on \"Bare\" needs a RagdollController, a PersonController, a "
                         "NavigationAgent, a Rigidbody and an Animator"),
              1);
}

}  // namespace
