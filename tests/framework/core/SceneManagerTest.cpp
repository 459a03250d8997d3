/*
 * Checks how SceneManager reports scene changes through its started, percent and ended events, for
 * both asynchronous and immediate loads. The fixture registers two scenes with the engine's loader
 * and turns every event into a string in one list, so tests can compare the order across event
 * types. Asynchronous loads need frames to be stepped before they end, while immediate ones finish
 * inside the call. Interrupted, failed and unmapped scenes are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

using namespace Lumeno;

namespace {
class SceneManagerTest : public Engine::Testing::TestWorld {
protected:
    ISceneManager* scenes = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        TestWorld::SetUp();
        // Scenes must be registered with the loader before a change is requested; a name it does
        // not know ends in Failed. Each registration is a list of functions that create the
        // scene's objects.
        Engine::SceneLoader::Register("InitScene", {[] { Engine::GameObject::Create("InitRoot"); }});
        Engine::SceneLoader::Register(
            "Game", {[] { Engine::GameObject::Create("A"); }, [] { Engine::GameObject::Create("B"); }});
        Engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        scenes = SceneManager::Instance();
        scenes->OnSceneLoadStartedEvent().Add([this](SceneName s) { events.push_back("started " + Name(s)); });
        scenes->OnSceneLoadPercentChangedEvent().Add(
            [this](float p) { events.push_back("percent " + std::to_string(p)); });
        scenes->OnSceneLoadEndedEvent().Add([this](LoadSceneResult r, SceneName s) {
            // Indexed by the numeric value of the result, so the order must match the
            // LoadSceneResult enumerators.
            static const char* names[] = {"Success", "Failed", "Interrupted"};
            events.push_back(std::string("ended ") + names[static_cast<int>(r)] + " " + Name(s));
        });
    }
    static std::string Name(SceneName s) { return std::string(SceneNameToString(s)); }
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind(prefix, 0) != 0) out.push_back(e);
        return out;
    }
};
}  // namespace

TEST_F(SceneManagerTest, AsyncLoadReportsStartedPercentPerFrameThenSuccess) {
    scenes->ChangeScene(Game, true);
    ASSERT_EQ(events.size(), 2u) << "started and the first percent come within the call";
    EXPECT_EQ(events[0], "started Game");
    // std::to_string prints a float with six decimals, so a progress of 0 reads "0.000000".
    EXPECT_EQ(events[1], "percent 0.000000");
    Step(10);
    EXPECT_EQ(events.back(), "ended Success Game");
    EXPECT_EQ(Without("percent"), (std::vector<std::string>{"started Game", "ended Success Game"}));
    std::vector<float> percents;
    for (auto& e : events)
        if (e.rfind("percent ", 0) == 0) percents.push_back(std::stof(e.substr(8)));
    EXPECT_GE(percents.size(), 2u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents.back(), 1.f) << "the final value is never reported as a percentage";
    EXPECT_EQ(scenes->CurrentScene(), Game);
    EXPECT_NE(Engine::GameObject::Find("SceneManager"), nullptr) << "the service survives the change";
}

TEST_F(SceneManagerTest, ImmediateLoadRaisesStartedAndEndedInTheCall) {
    scenes->ChangeScene(InitScene, false);
    EXPECT_EQ(events, (std::vector<std::string>{"started InitScene", "ended Success InitScene"}));
    EXPECT_EQ(scenes->CurrentScene(), InitScene);
}

TEST_F(SceneManagerTest, LaterRequestsFirstReportInterruptedWithTheNewScene) {
    scenes->ChangeScene(Game, true);
    Step(10);
    // Drops the first load's events, so the list below holds only what the second request causes.
    events.clear();
    scenes->ChangeScene(InitScene, false);
    // Interrupted is reported even though the first load had already ended, and it names the scene
    // being requested, not the one being left.
    EXPECT_EQ(events, (std::vector<std::string>{"ended Interrupted InitScene", "started InitScene",
                                                "ended Success InitScene"}));
}

TEST_F(SceneManagerTest, SecondAsyncRequestTakesOverReporting) {
    scenes->ChangeScene(Game, true);
    Step(1);
    scenes->ChangeScene(InitScene, true);
    Step(10);
    auto ended = std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("ended", 0) == 0; });
    // One end is Interrupted and the other is the second load's Success. If the first load still
    // reported its own end, there would be three.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(events.back(), "ended Success InitScene");
}

TEST_F(SceneManagerTest, UnknownSceneFailsWithErrorLine) {
    // Without registrations the loader no longer knows "Game", so both kinds of load must fail.
    Engine::SceneLoader::ClearRegistrations();
    scenes->ChangeScene(Game, false);
    EXPECT_EQ(events.back(), "ended Failed Game");
    events.clear();
    scenes->ChangeScene(Game, true);
    // The asynchronous failure is reported within the call, with no percent event and no frame
    // stepped.
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "ended Failed Game"}));
    EXPECT_EQ(LinesOf(Engine::LogType::Error).size(), 2u) << "one error line per failed request";
}

TEST_F(SceneManagerTest, SecondServiceDestroysItsOwnObject) {
    auto* second = Engine::GameObject::Create("Second");
    second->AddComponent<SceneManager>();
    // Taken before the step, while the object still exists; afterwards the Ref shows that it was
    // destroyed.
    Engine::Ref<Engine::GameObject> ref = second;
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(SceneManager::Instance(), scenes);
}

TEST_F(SceneManagerTest, CurrentSceneOfAnUnknownNameIsAnArgumentError) {
    Engine::SceneLoader::Register("Other", {});
    // Loaded through the engine directly, bypassing the manager. CurrentScene follows the engine's
    // scene and throws when its name has no matching SceneName value.
    Engine::SceneLoader::Load("Other");
    EXPECT_THROW(scenes->CurrentScene(), Engine::ArgumentError);
}
