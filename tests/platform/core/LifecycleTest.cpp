/*
 * Checks when components come alive, run, sleep and die, and how templates and scene loads build
 * objects. Probe components append a tag and the hook's name to one global list; tests clear it,
 * step the world and compare the calls in order. The passes run live components in the order they
 * went live, so the tests also watch that order as components leave, return or are woken. Others
 * cover deferred and immediate destruction, references remapped by Instantiate, and loads that
 * spread over several frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// Shared by the components of this file. SetUp empties it, and tests clear it again before the
// stretch they want to compare.
std::vector<std::string> g_calls;

class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    // The tag is read when a hook runs. AddComponent on an active object has already run the first
    // two hooks before a caller can set the tag, so those two are logged as "p".
    std::string tag = "p";
    void OnCreated() override { g_calls.push_back(tag + ".created"); }
    void OnEnabled() override { g_calls.push_back(tag + ".enabled"); }
    void OnStart() override { g_calls.push_back(tag + ".start"); }
    void OnPhysicsStep() override { g_calls.push_back(tag + ".physics"); }
    void OnFrame() override { g_calls.push_back(tag + ".frame"); }
    void OnAfterFrame() override { g_calls.push_back(tag + ".after"); }
    void OnDisabled() override { g_calls.push_back(tag + ".disabled"); }
    void OnDestroyed() override { g_calls.push_back(tag + ".destroyed"); }
};

class LifecycleTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_calls.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, AddingToActiveObjectCreatesAndEnablesAtOnceStartsBeforeFirstFrame) {
    auto* g = GameObject::Create("A");
    auto* p = g->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.created", "p.enabled"}));
    g_calls.clear();
    // One frame of 0.02 is long enough for a physics step, so the physics hook appears once, after
    // the start hook and before the frame hook.
    Step(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.start", "p.physics", "p.frame", "p.after"}));
    EXPECT_TRUE(p->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    auto* g = GameObject::Create("A");
    g->SetActive(false);
    g->AddComponent<Probe>();
    // A whole frame passes while the object is inactive, which shows that stepping does not bring
    // the component to life either.
    Step();
    EXPECT_TRUE(g_calls.empty());
    g->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.created", "p.enabled"}));
    g->SetActive(false);
    EXPECT_EQ(g_calls.back(), "p.disabled");
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
    auto* g = GameObject::Create("A");
    auto* child = GameObject::Create("B", g->GetTransform());
    Ref<Probe> p = child->AddComponent<Probe>();
    Ref<GameObject> ref = g;
    GameObject::Destroy(g);
    // The references still hold right after Destroy, because the object is only marked until the
    // frame ends. The child's probe goes along with its parent.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(p);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(p);
    EXPECT_EQ(g_calls.back(), "p.destroyed");
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksAtOnce) {
    auto* g = GameObject::Create("A");
    Ref<Probe> p = g->AddComponent<Probe>();
    g_calls.clear();
    GameObject::DestroyImmediate(g);
    EXPECT_FALSE(p);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.disabled", "p.destroyed"}));
}

namespace {
class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    // Instantiate finds the references to remap through this visitor. A Ref left out here would
    // not be offered for remapping, so a new Ref field must be added to the list.
    void VisitRefs(RefVisitor& v) override {
        v(target);
        v(probe);
    }
};
}  // namespace

TEST_F(LifecycleTest, AnImmediateLoadCancelsBackgroundLoadsStillUnderWay) {
    SceneLoader::Register(
        "Slow", {[] { GameObject::Create("SlowA")->AddComponent<Probe>(); }, [] { GameObject::Create("SlowB"); }});
    SceneLoader::Register("Now", {[] { GameObject::Create("NowA"); }});
    auto op = SceneLoader::LoadAsync("Slow");
    Step();  // the first step has built SlowA, not yet alive
    SceneLoader::Load("Now");
    // The extra frames would give the first load time to go on building if it were still
    // scheduled.
    Step(5);
    EXPECT_TRUE(op->IsCancelled());
    // A cancelled load does not count as done, so code that waits for IsDone alone would wait
    // forever on it.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneLoader::Active().Name(), "Now");
    EXPECT_NE(GameObject::Find("NowA"), nullptr);
    EXPECT_EQ(GameObject::Find("SlowA"), nullptr);
    EXPECT_TRUE(g_calls.empty()) << "the half-built scene never came alive";
}

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopy) {
    auto* tpl = GameObject::CreateTemplate("Runner");
    auto* fist = GameObject::Create("Fist", tpl->GetTransform());
    auto* outside = GameObject::Create("Outside");
    auto* h = tpl->AddComponent<Holder>();
    h->probe = fist->AddComponent<Probe>();
    h->target = outside;
    EXPECT_TRUE(g_calls.empty()) << "templates never come alive";

    GameObject* copy = GameObject::Instantiate(*tpl);
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    // The reference pointed at the template's own child, so in the copy it must point at the
    // copied child's probe. The target lies outside the template and is kept as it was.
    EXPECT_EQ(ch->probe.Get(), copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<Probe>());
    EXPECT_NE(ch->probe.Get(), h->probe.Get());
    EXPECT_EQ(ch->target.Get(), outside);
    // The copy is a live object, so its probe is created and enabled at once; the template's probe
    // adds no calls.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.created", "p.enabled"}));
}

// Many objects, so that each reference is looked up among hundreds of copied ones.
TEST_F(LifecycleTest, InstantiateRemapsEveryReferenceOfALargeTree) {
    constexpr int kCount = 120;
    auto* tpl = GameObject::CreateTemplate("Track");
    auto* outside = GameObject::Create("Outside");
    std::vector<Holder*> holders;
    for (int i = 0; i < kCount; ++i) {
        auto* g = GameObject::Create("Piece" + std::to_string(i), tpl->GetTransform());
        g->AddComponent<Probe>();
        holders.push_back(g->AddComponent<Holder>());
    }
    // Each piece points at another piece's object and probe; every seventh at the outside object.
    for (int i = 0; i < kCount; ++i) {
        Holder& h = *holders[static_cast<std::size_t>(i)];
        // 37 shares no factor with 120, so the formula reaches each piece exactly once: piece 0
        // points at piece 11, and piece 3 at 122 % 120 = 2. References thus run both forwards and
        // backwards through the tree.
        const Holder& other = *holders[static_cast<std::size_t>((i * 37 + 11) % kCount)];
        h.target = i % 7 == 0 ? outside : &other.GetGameObject();
        h.probe = other.GetComponent<Probe>();
    }
    GameObject* copy = GameObject::Instantiate(*tpl);
    ASSERT_EQ(copy->ChildCount(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const GameObject& piece = copy->ChildAt(static_cast<std::size_t>(i));
        // The same formula, applied to the copy's children, gives the partner that the remapped
        // references must name.
        const GameObject& other = copy->ChildAt(static_cast<std::size_t>((i * 37 + 11) % kCount));
        const auto* h = piece.GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->target.Get(), i % 7 == 0 ? outside : &other);
        EXPECT_EQ(h->probe.Get(), other.GetComponent<Probe>());
    }
}

TEST_F(LifecycleTest, AsyncSceneLoadSpansFramesAndReportsProgress) {
    SceneLoader::Register("Two",
                          {[] { GameObject::Create("X")->AddComponent<Probe>(); }, [] { GameObject::Create("Y"); }});
    auto* old = GameObject::Create("Old");
    Ref<GameObject> oldRef = old;
    auto op = SceneLoader::LoadAsync("Two");
    std::vector<float> progress{op->Progress()};
    int frames = 0;
    // The limit of ten frames turns a load that does not finish into a failed test instead of a
    // hang.
    while (!op->IsDone() && frames < 10) {
        Step();
        ++frames;
        progress.push_back(op->Progress());
    }
    EXPECT_GE(frames, 2);
    EXPECT_EQ(progress.front(), 0.f);
    EXPECT_EQ(progress.back(), 1.f);
    // Progress may stand still between frames but must not go backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(SceneLoader::Active().Name(), "Two");
    EXPECT_NE(GameObject::Find("X"), nullptr);
}

namespace {
// Adds one probe tagged "n" from inside the chosen pass of its first frame.
class SpawnDuringPass : public Component {
    ENGINE_COMPONENT(SpawnDuringPass)
public:
    Lifecycle::Pass pass = Lifecycle::Pass::Frame;
    bool spawned = false;
    void OnPhysicsStep() override { SpawnIf(Lifecycle::Pass::PhysicsStep); }
    void OnFrame() override { SpawnIf(Lifecycle::Pass::Frame); }
    void OnAfterFrame() override { SpawnIf(Lifecycle::Pass::AfterFrame); }

private:
    void SpawnIf(Lifecycle::Pass now) {
        // The three hooks share this check. It lets through the chosen pass, and the flag keeps
        // later frames from adding a second probe.
        if (now != pass || spawned) return;
        spawned = true;
        GameObject::Create("N")->AddComponent<Probe>()->tag = "n";
    }
};
}  // namespace

// A component made during a pass waits for the next pass, and its start hook runs before its
// first frame hook.
TEST_F(LifecycleTest, ComponentMadeDuringAPassJoinsFromTheNextPass) {
    struct Case {
        Lifecycle::Pass pass;
        std::vector<std::string> calls;  // the new probe's hooks over the spawning frame and the next
    };
    // Spawned in the physics step, the probe starts in the same frame, before the frame pass.
    // Spawned in the frame pass, it joins the after-frame pass at once, and its start hook follows
    // in the next frame. Spawned in the last pass, it has no calls until the next frame.
    const std::vector<Case> cases = {
        {Lifecycle::Pass::PhysicsStep, {"n.start", "n.frame", "n.after", "n.physics", "n.frame", "n.after"}},
        {Lifecycle::Pass::Frame, {"n.after", "n.start", "n.physics", "n.frame", "n.after"}},
        {Lifecycle::Pass::AfterFrame, {"n.start", "n.physics", "n.frame", "n.after"}},
    };
    for (const Case& c : cases) {
        // A reset world keeps the spawner of the previous case from adding calls to this one.
        Runtime::Reset();
        GameObject::Create("S")->AddComponent<SpawnDuringPass>()->pass = c.pass;
        g_calls.clear();
        Step(2, 0.02f);
        std::vector<std::string> calls;
        for (const std::string& call : g_calls)
            if (call.starts_with("n.") && call != "n.created" && call != "n.enabled") calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << "spawned in pass " << static_cast<int>(c.pass);
    }
}

namespace {
/// The tags of the probes whose frame hook ran, in call order.
std::vector<std::string> FrameCalls() {
    std::vector<std::string> tags;
    // The suffix has six characters, so "12.frame" gives "12".
    for (const std::string& call : g_calls)
        if (call.ends_with(".frame")) tags.push_back(call.substr(0, call.size() - 6));
    return tags;
}
}  // namespace

// Leaving the update list must find the component wherever earlier departures moved it.
TEST_F(LifecycleTest, ComponentsThatLeaveAfterTheUpdateListShrankStopUpdatingAndTheRestKeepTheirOrder) {
    // Of the 60 probes, the 40 whose number is not a multiple of three leave first. Five of the
    // remaining 20 leave later, so 15 are expected in their old order.
    constexpr int kCount = 60;
    std::vector<Probe*> probes;
    for (int i = 0; i < kCount; ++i) {
        auto* p = GameObject::Create("P" + std::to_string(i))->AddComponent<Probe>();
        p->tag = std::to_string(i);
        probes.push_back(p);
    }
    // Two thirds leave, enough that the list drops its holes at the end of the frame.
    for (int i = 0; i < kCount; ++i)
        if (i % 3 != 0) probes[static_cast<std::size_t>(i)]->SetEnabled(false);
    Step();
    // Now the survivors sit at new places; take out some from the middle and the ends.
    for (int i : {0, 27, 30, 57}) probes[static_cast<std::size_t>(i)]->GetGameObject().SetActive(false);
    GameObject::DestroyImmediate(&probes[12]->GetGameObject());
    g_calls.clear();
    Step();
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; i += 3)
        if (i != 0 && i != 27 && i != 30 && i != 57 && i != 12) expected.push_back(std::to_string(i));
    EXPECT_EQ(FrameCalls(), expected);
    // One that left comes back at the end of the order.
    probes[27]->GetGameObject().SetActive(true);
    g_calls.clear();
    Step();
    // Number 27 went live last, so it follows 57's former neighbours instead of returning between
    // 24 and 33. The live count is then 16, without the disabled and inactive ones.
    expected.push_back("27");
    EXPECT_EQ(FrameCalls(), expected);
    EXPECT_EQ(Lifecycle::LiveCount(), expected.size());
}

// A sleeping component sits out a pass in its place, also through the holes that others leave
// and the list dropping them; woken it runs there again. Leaving and going live again wakes it, at
// the end of the order like any newcomer.
TEST_F(LifecycleTest, ASleepingComponentSitsOutThePassInItsPlaceUntilWokenOrLiveAgain) {
    std::vector<Probe*> probes;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        auto* p = GameObject::Create(tag)->AddComponent<Probe>();
        p->tag = tag;
        probes.push_back(p);
    }
    // A first frame gets the start hooks out of the way before anything sleeps.
    Step();
    auto frames = [&] {
        g_calls.clear();
        Step();
        return FrameCalls();
    };
    Lifecycle::Sleep(*probes[1], Lifecycle::Pass::Frame);
    Lifecycle::Sleep(*probes[3], Lifecycle::Pass::Frame);
    EXPECT_EQ(frames(), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.after"), 1) << "its other passes go on";
    // Others leave and the list drops its holes: the sleepers keep their order among the rest.
    for (std::size_t i = 0; i < 40; ++i) GameObject::Create("x")->AddComponent<Probe>()->SetEnabled(false);
    probes[0]->SetEnabled(false);
    Step();
    // Woken in the reverse of their order: the result still has b before d, so the place comes
    // from going live and not from waking.
    Lifecycle::Wake(*probes[3], Lifecycle::Pass::Frame);
    Lifecycle::Wake(*probes[1], Lifecycle::Pass::Frame);
    EXPECT_EQ(frames(), (std::vector<std::string>{"b", "c", "d", "e"}));
    Lifecycle::Sleep(*probes[2], Lifecycle::Pass::Frame);
    // Leaving and returning ends c's sleep without a Wake, and puts it behind e.
    probes[2]->GetGameObject().SetActive(false);
    probes[2]->GetGameObject().SetActive(true);
    EXPECT_EQ(frames(), (std::vector<std::string>{"b", "d", "e", "c"}));
    Lifecycle::Wake(*probes[0], Lifecycle::Pass::Frame);
    EXPECT_EQ(frames(), (std::vector<std::string>{"b", "d", "e", "c"})) << "waking does not make one live";
}

namespace {
// Destroys `other` at once from its own destruction, as a callback may.
class DestroysOnDestroyed : public Component {
    ENGINE_COMPONENT(DestroysOnDestroyed)
public:
    Ref<GameObject> other;
    // This runs while the tree that holds this component is being taken down, so the scene changes
    // in the middle of its own removal work.
    void OnDestroyed() override { GameObject::DestroyImmediate(other.Get()); }
    void VisitRefs(RefVisitor& v) override { v(other); }
};
}  // namespace

TEST_F(LifecycleTest, DestroyingATreeTakesExactlyItsObjectsOutOfTheScene) {
    Scene& scene = SceneLoader::Active();
    const std::size_t before = scene.ObjectCount();
    auto* keepA = GameObject::Create("KeepA");
    auto* root = GameObject::Create("Root");
    for (int i = 0; i < 5; ++i) GameObject::Create("Child", root->GetTransform())->AddComponent<Probe>();
    auto* grandchild =
        GameObject::Create("Grandchild", root->GetTransform().GetChild(2)->GetGameObject().GetTransform());
    auto* elsewhere = GameObject::Create("Elsewhere");
    GameObject::Create("Under", elsewhere->GetTransform());
    auto* keepB = GameObject::Create("KeepB");
    grandchild->AddComponent<DestroysOnDestroyed>()->other = elsewhere;
    // Eleven objects were made: KeepA, Root, five children, Grandchild, Elsewhere, Under and
    // KeepB. Two of them are left after the destruction.
    ASSERT_EQ(scene.ObjectCount(), before + 11);

    // References are used to watch the objects, since the raw pointer to Elsewhere dangles once it
    // is destroyed.
    Ref<GameObject> a = keepA, b = keepB, gone = elsewhere;
    GameObject::Destroy(root);
    Step();
    EXPECT_FALSE(gone) << "destroyed by a callback of the tree";
    EXPECT_EQ(scene.ObjectCount(), before + 2) << "the tree and what its callback destroyed are out";
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(GameObject::Find("KeepA"), keepA);
    EXPECT_EQ(GameObject::Find("KeepB"), keepB);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Under"), nullptr);
}

namespace {
// Overrides the physics-step hook only; the class derived from it adds the frame hook.
class StepOnly : public Component {
    ENGINE_COMPONENT(StepOnly)
public:
    std::string tag = "s";
    void OnPhysicsStep() override { g_calls.push_back(tag + ".physics"); }
};
class StepAndFrame : public StepOnly {
    ENGINE_COMPONENT(StepAndFrame)
public:
    void OnFrame() override { g_calls.push_back(tag + ".frame"); }
};
// Written without the declaration macro, so nothing says which hooks it has.
class HandWritten : public Component {
public:
    const char* TypeName() const override { return "HandWritten"; }
    // The clone is made by the copy constructor, so a field added to this class would be copied
    // along.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<HandWritten>(*this); }
    void OnAfterFrame() override { g_calls.push_back("h.after"); }
};
class NoHooks : public Component {
    ENGINE_COMPONENT(NoHooks)
};
}  // namespace

TEST_F(LifecycleTest, EachPassRunsTheHooksOfBaseAndDerivedClassesInTheOrderTheyWentLive) {
    auto* first = GameObject::Create("First");
    first->AddComponent<StepAndFrame>()->tag = "a";
    first->AddComponent<NoHooks>();
    auto* second = GameObject::Create("Second");
    auto* probe = second->AddComponent<Probe>();
    second->AddComponent<StepOnly>()->tag = "b";
    second->AddComponent<HandWritten>();
    EXPECT_EQ(Lifecycle::LiveCount(), 5u) << "components without frame hooks are live all the same";
    g_calls.clear();
    Step(1, 0.02f);
    // The order holds across objects: a went live before the probe, and the probe before b. Only
    // the probe has a start hook here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.start", "a.physics", "p.physics", "b.physics", "a.frame", "p.frame",
                                                 "p.after", "h.after"}));

    // Going live again puts a component at the end of every pass it takes part in.
    first->GetComponent<StepAndFrame>()->SetEnabled(false);
    first->GetComponent<StepAndFrame>()->SetEnabled(true);
    probe->SetEnabled(false);
    // Five were live; a left and came back, and the probe left for good, which makes four. In the
    // physics pass a now stands behind b.
    EXPECT_EQ(Lifecycle::LiveCount(), 4u);
    g_calls.clear();
    Step(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.physics", "a.physics", "a.frame", "h.after"}));
}

namespace {
// Sealed classes: the passes call their hooks by name, which must still find the nearest override.
class SealedProbe final : public Probe {
    ENGINE_COMPONENT(SealedProbe)
public:
    // Its own suffix tells this override apart from the ".frame" that Probe would log.
    void OnFrame() override { g_calls.push_back(tag + ".own-frame"); }
};
// Adds no hooks itself: the frame hook comes from its base and the physics hook from the class
// above that.
class SealedStepAndFrame final : public StepAndFrame {
    ENGINE_COMPONENT(SealedStepAndFrame)
};
}  // namespace

TEST_F(LifecycleTest, EachPassRunsTheNearestOverrideOfSealedAndOpenClasses) {
    struct Case {
        const char* what;
        // Each case adds its component by its concrete type, which a shared Component pointer
        // would hide.
        std::function<void(GameObject&)> add;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"sealed, own frame hook",
         [](GameObject& g) { g.AddComponent<SealedProbe>()->tag = "x"; },
         {"x.start", "x.physics", "x.own-frame", "x.after"}},
        {"sealed, every hook inherited",
         [](GameObject& g) { g.AddComponent<SealedStepAndFrame>()->tag = "x"; },
         {"x.physics", "x.frame"}},
        {"open, derived", [](GameObject& g) { g.AddComponent<StepAndFrame>()->tag = "x"; }, {"x.physics", "x.frame"}},
        {"open, seen as its base", [](GameObject& g) { g.AddComponent<StepOnly>()->tag = "x"; }, {"x.physics"}},
        {"hand-written", [](GameObject& g) { g.AddComponent<HandWritten>(); }, {"h.after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* g = GameObject::Create("G");
        c.add(*g);
        // Drops the creation and enabling calls, which were logged before the tag was set.
        g_calls.clear();
        Step(1, 0.02f);
        EXPECT_EQ(g_calls, c.calls);
        GameObject::DestroyImmediate(g);
    }
}

namespace {
// Does something to another component from inside its own frame hook.
class ActsInFrame : public Probe {
    ENGINE_COMPONENT(ActsInFrame)
public:
    std::function<void()> act;
    void OnFrame() override {
        // Logs its own call before acting, so "a" is in the list whatever the action does.
        Probe::OnFrame();
        // The action is taken out of the field before it is called, so it runs in one frame and
        // not again in the next.
        if (act) std::exchange(act, nullptr)();
    }
};
}  // namespace

// A component that leaves while the frame walk is under way is not run by it once it has left,
// whichever way it leaves; one that comes back at once joins from the next walk.
TEST_F(LifecycleTest, AComponentLeavingDuringTheWalkIsNotRunByItAfterwards) {
    struct Case {
        const char* what;
        std::function<void(Probe&)> leave;
        std::vector<std::string> sameFrame;
        std::vector<std::string> nextFrame;
    };
    // Since a runs before b, the walk has not reached b when it leaves, and the same frame gives a
    // and c. Where b is enabled again at once, it waits for the next frame and then runs behind c.
    const Case cases[] = {
        {"disabled", [](Probe& p) { p.SetEnabled(false); }, {"a", "c"}, {"a", "c"}},
        {"its object deactivated", [](Probe& p) { p.GetGameObject().SetActive(false); }, {"a", "c"}, {"a", "c"}},
        {"destroyed at once", [](Probe& p) { GameObject::DestroyImmediate(&p); }, {"a", "c"}, {"a", "c"}},
        {"its object destroyed at once",
         [](Probe& p) { GameObject::DestroyImmediate(&p.GetGameObject()); },
         {"a", "c"},
         {"a", "c"}},
        {"disabled and enabled again",
         [](Probe& p) {
             p.SetEnabled(false);
             p.SetEnabled(true);
         },
         {"a", "c"},
         {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = GameObject::Create("A")->AddComponent<ActsInFrame>();
        a->tag = "a";
        auto* b = GameObject::Create("B")->AddComponent<Probe>();
        b->tag = "b";
        auto* third = GameObject::Create("C")->AddComponent<Probe>();
        third->tag = "c";
        Step();
        // The pointer is captured by value and used once, in the next frame. Some cases destroy b
        // there, so it must not be touched afterwards.
        a->act = [&c, b] { c.leave(*b); };
        g_calls.clear();
        Step();
        EXPECT_EQ(FrameCalls(), c.sameFrame);
        g_calls.clear();
        Step();
        EXPECT_EQ(FrameCalls(), c.nextFrame);
        // Objects are looked up by name because B is already gone in one of the cases.
        for (const char* name : {"A", "B", "C"})
            if (GameObject* g = GameObject::Find(name)) GameObject::DestroyImmediate(g);
        Step();
    }
}
