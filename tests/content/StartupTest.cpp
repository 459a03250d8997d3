/*
 * Drives start-up from a fresh program to the game scene and checks the order in which services
 * start, what holds the sequence back and what survives a scene change. Most tests load InitScene
 * and let the registered content supply the services; the phase test builds an Initializer by hand
 * around FakeService objects, whose shared trace shows the order of calls. Log lines count as
 * evidence throughout, so their exact wording matters here. Work that spans frames moves on only
 * when a test calls Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "framework/core/Initializer.h"
#include "framework/core/LumenoSettings.h"
#include "framework/core/MonoHelpers.h"
#include "platform/core/Resources.h"
#include "framework/core/SceneManager.h"
#include "framework/ui/LoadingCanvas.h"
#include "framework/ui/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIImage.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

// Start-up flags are process-wide and never reset in the product; a runtime reset between tests
// gives each of these a fresh program start.
namespace {

// A start-up service from the editor lists, recording every call into a shared trace.
class FakeService final : public Lumeno::LoadableMonoService {
    ENGINE_COMPONENT(FakeService)
public:
    std::string label;
    bool loaded = false;
    // Both calls below write through this pointer, so it must be set before the first frame, and
    // the vector must outlive the service's last poll.
    std::vector<std::string>* trace = nullptr;

    // Starting only leaves a trace entry. The service stays unloaded until the test sets the flag,
    // which lets the test decide when a phase may end.
    void StartLoad(Engine::Component&) override { trace->push_back("start " + label); }
    // Every poll is recorded, even one that answers false, so the trace keeps growing while a
    // service holds. Tests therefore compare its beginning or count entries instead of matching
    // the whole of it.
    bool IsLoaded() override {
        trace->push_back("poll " + label);
        return loaded;
    }
};

class StartupTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Prefs::Open(dataDir.Path());
        Tarvex::Content::RegisterAll();
    }
    // The world goes first, so that anything touching the preferences while it is being destroyed
    // still finds them open.
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Prefs::Close();
    }
    // The test framework builds a new fixture object for each test, so each one gets its own
    // preferences directory.
    Engine::Testing::TempDirectory dataDir{"tarvex-startup"};
};

// Keeps the order in which the persistent scene lists its roots; the service order check relies on
// that.
std::vector<std::string> PersistentNames() {
    std::vector<std::string> names;
    for (auto* g : Engine::SceneLoader::Persistent().RootObjects()) names.push_back(g->Name());
    return names;
}

}  // namespace

TEST_F(StartupTest, StartsServicesInOrderAndLoadsTheGameWithTheOverlay) {
    // Any value other than 60 would do: the 60 expected below must then come from this start-up
    // and not from an earlier test.
    Engine::Application::SetTargetFrameRate(-1);  // the engine keeps it across resets
    Engine::SceneLoader::Load("InitScene");
    Step();  // the initializer's first frame creates the services
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    // Services may add persistent helpers of their own (the sound container); keep the five.
    const std::vector<std::string> five{"LogManager", "DataManager", "SceneManager", "AudioController",
                                        "InputController"};
    std::vector<std::string> services;
    // Filtering keeps both order and repeats, so the comparison fails on a missing service, a
    // swapped pair or a second copy: two LogManagers would give six names against five.
    for (auto& name : PersistentNames())
        if (std::find(five.begin(), five.end(), name) != five.end()) services.push_back(name);
    EXPECT_EQ(services, (std::vector<std::string>{"LogManager", "DataManager", "SceneManager", "AudioController",
                                                  "InputController"}));

    // Follow the overlay's bar through the load of the game scene.
    std::vector<float> fills;
    bool overlayShown = false;
    // The loop ends on the frame the UIController appears. The cap of 300 frames turns a stuck
    // load into a failed check instead of an endless run.
    for (int frame = 0; frame < 300 && !Lumeno::UIController::Instance(); ++frame) {
        Step();
        // The overlay and its bar are looked up again on each frame, because the overlay comes and
        // goes during the load and a kept pointer could outlive it.
        if (auto* overlay = Engine::GameObject::Find("DefaultLoadingCanvas")) {
            overlayShown = true;
            if (auto* bar = overlay->GetTransform().Find("Bar"))
                fills.push_back(bar->GetGameObject().GetComponent<Engine::UIImage>()->FillAmount());
        }
    }
    // A few more frames let the overlay go away and the first page open before both are checked.
    Step(5);
    EXPECT_TRUE(overlayShown);
    // This has to be a fatal check: front() needs an element, and an empty or single-entry list
    // would count as sorted without proving that the bar moved.
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills.front(), 0.f);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_TRUE(Lumeno::Initializer::initializationComplete());
    EXPECT_EQ(Lumeno::SceneManager::Instance()->CurrentScene(), Game);
    ASSERT_NE(Lumeno::UIController::Instance(), nullptr);
    EXPECT_EQ(Lumeno::UIController::Instance()->GetCurrentPageType(), StartPage);
    EXPECT_EQ(Engine::GameObject::Find("DefaultLoadingCanvas"), nullptr) << "hidden once the load ended";
    // The order check further down needs these counts. If the second line were missing, its search
    // would return end(), and the comparison would still pass.
    EXPECT_EQ(CountLines("Load LumenoSettings"), 1);
    EXPECT_EQ(CountLines("Set LumenoSettings"), 1);
    auto load = std::find_if(log.begin(), log.end(), [](auto& l) { return l.text == "Load LumenoSettings"; });
    auto set = std::find_if(log.begin(), log.end(), [](auto& l) { return l.text == "Set LumenoSettings"; });
    EXPECT_LT(load, set);
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
    EXPECT_TRUE(LinesOf(Engine::LogType::Exception).empty());

    std::ostringstream dump;
    Engine::Runtime::DumpObjects(dump);
    for (const char* expected :
         {"LogManager [LogManager]", "DataManager [DataManager]", "SceneManager [SceneManager]",
          "UIController [UIController]", "TimeManager [TimeManager]", "EventSystem [UIEventSystem]"})
        EXPECT_NE(dump.str().find(expected), std::string::npos) << expected << "\n" << dump.str();
}

TEST_F(StartupTest, MissingSettingsHoldStartUpInPhaseOne) {
    // This must follow the registration done in SetUp and precede the scene load, so that the
    // initializer meets a factory that yields a null asset.
    Engine::Resources::RegisterAsset(Lumeno::LumenoSettings::kResourceName,
                                     [] { return std::unique_ptr<Engine::Asset>(); });
    Engine::SceneLoader::Load("InitScene");
    Step(30);
    EXPECT_FALSE(Lumeno::Initializer::initializationComplete());
    EXPECT_EQ(Lumeno::SceneManager::Instance()->CurrentScene(), InitScene);
    EXPECT_EQ(CountLines("Load LumenoSettings"), 2) << "the synchronous retry logs a second time";
    // Comparing the whole list also proves that the failure is reported once, although thirty
    // frames have passed.
    EXPECT_EQ(LinesOf(Engine::LogType::Exception), (std::vector<std::string>{"LumenoSettings not found!"}));
}

TEST_F(StartupTest, SecondInitializerDestroysItselfWithoutCreatingServicesAgain) {
    Engine::SceneLoader::Load("InitScene");
    Step(200);
    ASSERT_TRUE(Lumeno::Initializer::initializationComplete());
    // The baseline is taken after start-up has completed, so persistent helpers added along the
    // way are already counted.
    const std::size_t persistent = Engine::SceneLoader::Persistent().RootObjects().size();
    // Going back to InitScene brings a second Initializer into a program whose start-up is already
    // complete.
    Lumeno::SceneManager::Instance()->ChangeScene(InitScene, false);
    Step(5);
    EXPECT_EQ(Engine::GameObject::Find("Initializer"), nullptr);
    EXPECT_EQ(Engine::SceneLoader::Persistent().RootObjects().size(), persistent);
    EXPECT_TRUE(Lumeno::Initializer::initializationComplete());
}

TEST_F(StartupTest, PhaseTwoStartsAllTogetherPhaseThreeOneByOneAndAnUnloadedServiceHolds) {
    std::vector<std::string> trace;
    // The label serves as both the object's name and the suffix of its trace entries. The trace is
    // captured by reference, so all four services write to one list in call order.
    auto service = [&](const char* label) {
        auto* fake = Engine::GameObject::Create(label)->AddComponent<FakeService>();
        fake->label = label;
        fake->trace = &trace;
        return fake;
    };
    FakeService* a = service("a");
    FakeService* b = service("b");
    FakeService* c = service("c");
    FakeService* d = service("d");
    auto* initializer = Engine::GameObject::Create("Initializer")->AddComponent<Lumeno::Initializer>();
    // The lists are filled after the component is added but before the first frame, so this setup
    // works only while the initializer leaves its settings unread until it is stepped.
    initializer->settings.asyncLoadableServiceTemplates = {a, b};
    initializer->settings.orderedLoadableServices = {c, d};

    Step(10);
    // Guards the begin() + 3 below, which would run past the end of a shorter trace.
    ASSERT_GE(trace.size(), 3u);
    // Both starts come before the first poll, which shows that b did not wait for a to load. Later
    // entries are repeated polls whose number depends on the frames stepped, so they are left out.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 3),
              (std::vector<std::string>{"start a", "start b", "poll a"}));
    // Counts whole entries since the beginning of the trace, so a result of 1 also means the
    // service was not started a second time later on.
    const auto started = [&](const char* entry) { return std::count(trace.begin(), trace.end(), entry); };
    EXPECT_EQ(started("start c"), 0);

    a->loaded = b->loaded = true;
    Step(30);
    EXPECT_EQ(started("start c"), 1);
    EXPECT_EQ(started("start d"), 0) << "the next ordered service waits for the one before";
    EXPECT_FALSE(Lumeno::Initializer::initializationComplete());
    EXPECT_EQ(Engine::SceneLoader::Active().Name(), "") << "no hand-over while a service loads";

    c->loaded = true;
    // Two frames are enough for the initializer to see that c has loaded and to start d.
    Step(2);
    EXPECT_EQ(started("start d"), 1);
    d->loaded = true;
    Step(2);
    EXPECT_TRUE(Lumeno::Initializer::initializationComplete());
    Step(10);
    EXPECT_EQ(Engine::SceneLoader::Active().Name(), "Game");
    // Each service has started at least once by now, so a sum of four leaves no room for a repeat,
    // even after the change of scene.
    EXPECT_EQ(started("start a") + started("start b") + started("start c") + started("start d"), 4);
}

TEST_F(StartupTest, SettingsReadBeforeStartUpLoadOnceSynchronously) {
    // No frame is stepped in this test, so the settings have to be complete when this call
    // returns.
    Lumeno::LumenoSettings& settings = Lumeno::LumenoSettings::Instance();
    EXPECT_TRUE(settings.LoadingCanvas()) << "the asset carries the overlay template";
    EXPECT_EQ(&Lumeno::LumenoSettings::Instance(), &settings);
    EXPECT_EQ(CountLines("Load LumenoSettings"), 1);
    EXPECT_EQ(CountLines("Set LumenoSettings"), 0);
}

TEST_F(StartupTest, MonoHelpersIsOneComponentThatOutlivesSceneChanges) {
    Lumeno::MonoHelpers& first = Lumeno::MonoHelpers::Instance();
    EXPECT_EQ(&Lumeno::MonoHelpers::Instance(), &first);
    // The Ref is tested after the scene change and before the plain reference is used again,
    // because the reference itself cannot tell whether its component still exists.
    Engine::Ref<Lumeno::MonoHelpers> ref = &first;
    Engine::SceneLoader::Load("Game");
    Step(2);
    ASSERT_TRUE(ref);
    EXPECT_EQ(&Lumeno::MonoHelpers::Instance(), ref.Get());
    EXPECT_EQ(first.GetGameObject().Name(), "MonoHelpers");
}
