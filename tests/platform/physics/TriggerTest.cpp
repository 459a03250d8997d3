/*
 * Checks which trigger events are delivered, to whom, in what order and when. The tests place
 * static trigger zones and bodies, move or change them, run steps, and compare the lines that
 * recorder components wrote into the shared list heard. Enters and stays come with steps, as do
 * the exits of pairs that drift apart, while switching off or destroying a side can send its exits
 * at once. Take() empties the list and gives its lines in alphabetical order, so tests about the
 * order of delivery read heard directly and clear it themselves. Table tests reset the runtime
 * before each row and build their scene anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

// The references let a test ask about an object after its end: a Ref to a destroyed object tests
// false, where a plain pointer would dangle.
struct TriggerScene {
    Ref<GameObject> zone;
    Ref<GameObject> mover;
    Ref<Rigidbody> body;
};

class TriggerTest : public PhysicsTest {
protected:
    /// A static trigger zone at the origin and a kinematic box that the test moves through it.
    TriggerScene MakeScene() {
        // The zone is created first, so its collider is the older one of the pair. It spans -1 to
        // 1 and the mover is a unit box, so the two overlap while the mover's x lies between -1.5
        // and 1.5.
        GameObject* zone = GameObject::Create("Zone");
        zone->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(2), .isTrigger = true});
        zone->AddComponent<CallbackRecorder>(&heard);
        GameObject* mover = GameObject::Create("Mover");
        mover->GetTransform().SetPosition({-5, 0, 0});
        mover->AddComponent<BoxCollider>();
        auto* body = mover->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
        mover->AddComponent<CallbackRecorder>(&heard);
        return {zone, mover, body};
    }
};

TEST_F(TriggerTest, EnterStayEveryStepAndExitOnBothSides) {
    TriggerScene s = MakeScene();
    Steps(2);
    EXPECT_TRUE(Take().empty());
    s.mover->GetTransform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Mover: enter Zone", "Zone: enter Mover"}));
    // Three steps give three stays on each side. They appear grouped by receiver because of
    // Take()'s sorting, they did not arrive that way.
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Mover: stay Zone", "Mover: stay Zone", "Mover: stay Zone", "Zone: stay Mover",
                             "Zone: stay Mover", "Zone: stay Mover"}));
    s.mover->GetTransform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Mover: exit Zone", "Zone: exit Mover"}));
    Steps(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, StaticTriggersMovedOrAddedOverASleepingBodyStillSeeIt) {
    Physics::SetGravity({0, -9.81f, 0});
    Ground();
    GameObject* sleeper = Box("Sleeper", {0, 0.6f, 0}, {});
    sleeper->AddComponent<CallbackRecorder>(&heard);
    GameObject* zone = StaticBox("Zone", {10, 0.5f, 0}, Vector3(2), true);
    zone->AddComponent<CallbackRecorder>(&heard);
    Steps(200);
    ASSERT_TRUE(sleeper->GetComponent<Rigidbody>()->IsSleeping());
    // Drops what was recorded while the box fell and settled, such as its contact with the ground.
    Take();
    // The zone is static and the body asleep, so neither side is being simulated. The overlap must
    // still be found, and the check further down asserts that finding it does not wake the body.
    zone->GetTransform().SetPosition({0, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Sleeper: enter Zone", "Zone: enter Sleeper"}));
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Sleeper: stay Zone", "Sleeper: stay Zone", "Zone: stay Sleeper", "Zone: stay Sleeper"}));
    zone->GetTransform().SetPosition({10, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Sleeper: exit Zone", "Zone: exit Sleeper"}));
    EXPECT_TRUE(sleeper->GetComponent<Rigidbody>()->IsSleeping());

    GameObject* late = StaticBox("Late", {0, 0.5f, 0}, Vector3(2), true);
    late->AddComponent<CallbackRecorder>(&heard);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Late: enter Sleeper", "Sleeper: enter Late"}));
}

TEST_F(TriggerTest, FramesWithoutAStepDeliverNothing) {
    TriggerScene s = MakeScene();
    s.mover->GetTransform().SetPosition({0, 0, 0});
    // Four frames of 0.005 add up to 0.02 seconds. If events came with frames, stays would follow
    // the enter, but one step gives just the enter.
    Step(4, 0.005f);  // one step in four frames
    EXPECT_EQ(Take(), (Lines{"Mover: enter Zone", "Zone: enter Mover"}));
}

TEST_F(TriggerTest, DisablingOrDestroyingEitherSideMidOverlapEndsTheOverlap) {
    struct Case {
        const char* name;
        std::function<void(TriggerScene&)> end;
        // The lines heard by the end of the frame in which the change was made, before another
        // step. A side that was destroyed or deactivated is missing from them, while one whose
        // collider was merely disabled still hears the exit.
        Lines atOnce;
        Lines later;  // over the next steps
    };
    const Case cases[] = {
        {"zone collider disabled",
         [](TriggerScene& s) { s.zone->GetComponent<BoxCollider>()->SetEnabled(false); },
         {"Mover: exit Zone", "Zone: exit Mover"},
         {}},
        {"mover deactivated", [](TriggerScene& s) { s.mover->SetActive(false); }, {"Zone: exit Mover"}, {}},
        {"mover destroyed now",
         [](TriggerScene& s) { GameObject::DestroyImmediate(s.mover.Get()); },
         {"Zone: exit Mover"},
         {}},
        {"zone destroyed at the end of the frame",
         [](TriggerScene& s) { GameObject::Destroy(s.zone.Get()); },
         {"Mover: exit Zone"},
         {}},
        // A kinematic collider without its body is static, and static pairs never overlap.
        {"mover body disabled",
         [](TriggerScene& s) { s.body->SetEnabled(false); },
         {},
         {"Mover: exit Zone", "Zone: exit Mover"}},
        {"zone stops being a trigger",
         [](TriggerScene& s) { s.zone->GetComponent<BoxCollider>()->SetIsTrigger(false); },
         {"Mover: exit Zone", "Zone: exit Mover"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row may have left a side destroyed, disabled or no longer a trigger, so the
        // world and the list start afresh.
        Runtime::Reset();
        heard.clear();
        TriggerScene s = MakeScene();
        s.mover->GetTransform().SetPosition({0, 0, 0});
        Steps(2);
        // Two steps make an enter and a stay, each heard on both sides, which is four lines.
        ASSERT_EQ(Take().size(), 4u);
        c.end(s);
        // The frame has to end because one row destroys the zone through Destroy, which takes
        // effect then. Time this short keeps a step from running and mixing its events into the
        // check.
        Step(1, 0.001f);  // to the end of the frame, without a step
        EXPECT_EQ(Take(), c.atOnce);
        Steps(3);
        EXPECT_EQ(Take(), c.later);
    }
}

/// Ends its overlap from inside a stay callback, by disabling the other side's collider.
class StayEnder : public Component {
    ENGINE_COMPONENT(StayEnder)
public:
    // Disabling the collider ends the pair while its stay is still being handed out, so receivers
    // whose turn comes later must be skipped.
    void OnTriggerStay(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(TriggerTest, AReceiverThatEndsThePairSilencesTheReceiversAfterIt) {
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>(BoxCollider::Settings{.size = Vector3(2), .isTrigger = true});
    zone->AddComponent<StayEnder>();
    zone->AddComponent<CallbackRecorder>(&heard);  // after the ender: hears the exit, not the stay
    // The mover's collider is the younger, so the zone's receivers get their turn first. In the
    // second step the ender acts before the zone's recorder and the mover's have heard the stay,
    // and both hear the exit alone.
    GameObject* mover = Box("Mover", {0, 0, 0}, {.isKinematic = true});
    mover->AddComponent<CallbackRecorder>(&heard);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Mover: enter Zone", "Zone: enter Mover"}));
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Mover: exit Zone", "Zone: exit Mover"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

/// Destroys its own object, and deactivates another, from inside a trigger callback.
class Destroyer : public Component {
    ENGINE_COMPONENT(Destroyer)
public:
    Ref<GameObject> alsoDeactivate;
    void OnTriggerEnter(Collider&) override {
        // The other object is dealt with first because destroying its own object ends this
        // component as well, and alsoDeactivate is one of its members. Nothing may touch the
        // component after the last call.
        if (auto* g = alsoDeactivate.Get()) g->SetActive(false);
        GameObject::DestroyImmediate(&GetGameObject());
    }
};

TEST_F(TriggerTest, CallbacksMayDestroyAndDeactivateObjects) {
    TriggerScene s = MakeScene();
    // This second trigger overlaps the mover at the origin too, so the destroyer's callback ends a
    // pair other than the one it is called for.
    Ref<GameObject> other = StaticBox("Other", {0, 0, 0.5f}, Vector3(1), true);
    other->AddComponent<CallbackRecorder>(&heard);
    s.zone->AddComponent<Destroyer>()->alsoDeactivate = other;
    s.mover->GetTransform().SetPosition({0, 0, 0});
    Steps(4);
    // The destroyed zone's reference is now empty, whereas the other object lives on and is merely
    // inactive, so it can still be asked.
    EXPECT_FALSE(s.zone);
    EXPECT_FALSE(other->ActiveSelf());
    // The mover hears an exit for every enter it heard; the objects that went away hear nothing
    // more, and nobody hears of a pair after it ended.
    const Lines lines = Take();
    for (const char* side : {"Mover: ", "Zone: ", "Other: "})
        for (const char* name : {"Zone", "Mover", "Other"}) {
            const auto count = [&](const char* event) {
                return std::count(lines.begin(), lines.end(), std::string(side) + event + " " + name);
            };
            // Equal counts also hold if the mover heard neither event, as when a pair ended before
            // its turn came. The side that went away may have heard its enter but must not hear an
            // exit, and no pair lasted long enough for a stay.
            if (std::string(side) == "Mover: ") EXPECT_EQ(count("enter"), count("exit")) << name;
            else EXPECT_EQ(count("exit"), 0) << side << name;
            EXPECT_EQ(count("stay"), 0) << side << name;
        }
}

TEST_F(TriggerTest, TriggerOnAChildOfABodyReportsToBothObjectsAndMovesWithTheBody) {
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
    runner->AddComponent<CallbackRecorder>(&heard);
    GameObject* fist = GameObject::Create("Fist", runner->GetTransform());
    fist->GetTransform().SetLocalPosition({1, 0, 0});
    // The trigger has no body on its own object, so it belongs to the runner's body and moves with
    // it. The attached body is checked below before the move.
    auto* zone = fist->AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.25f, .isTrigger = true});
    fist->AddComponent<CallbackRecorder>(&heard);
    StaticBox("Target", {5, 0, 0});
    Steps(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(zone->AttachedRigidbody(), runner->GetComponent<Rigidbody>());
    // The fist is 1 ahead of the runner, at x 4.8 with a reach of 0.25. That puts it into the
    // target, which starts at 4.5, while the runner itself has no collider to touch anything.
    runner->GetTransform().SetPosition({3.8f, 0, 0});
    Steps(1);
    EXPECT_EQ(heard, (Lines{"Fist: enter Target", "Runner: enter Target"})) << "the collider's object first";
}

/// Appends "<label>: <event> <other object>" for every trigger callback, in the order they come.
class Listener : public Component {
    ENGINE_COMPONENT(Listener)
public:
    // In the initializers label means the parameter, which is moved into the member of the same
    // name. The list is not owned and has to outlive the component, because exits may still be
    // written while objects are destroyed.
    Listener(std::string label, std::vector<std::string>* out) : label(std::move(label)), out(out) {}
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }

    std::string label;
    std::vector<std::string>* out;

private:
    void Add(const char* event, Collider& other) {
        // Names the object that carries the other collider, not the one that carries its body. A
        // box on a child called Hull is reported as Hull even though the body belongs to its
        // parent.
        out->push_back(label + ": " + event + " " + other.GetGameObject().Name());
    }
};

TEST_F(TriggerTest, EveryReceiverOfBothSidesHearsInOrderAndExitsComeAfterTheStepsOtherEvents) {
    // Side a is the older collider; on each side the collider's object comes first, then its
    // body's; pairs go in the order of their colliders, exits after every enter and stay.
    GameObject* first = StaticBox("First", {0, 0, 0}, Vector3(2), true);
    first->AddComponent<Listener>("First 1", &heard);
    first->AddComponent<Listener>("First 2", &heard);
    GameObject* mover = GameObject::Create("Mover");
    mover->GetTransform().SetPosition({-5, 0, 0});
    mover->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
    mover->AddComponent<Listener>("Mover", &heard);
    GameObject* hull = GameObject::Create("Hull", mover->GetTransform());
    hull->AddComponent<BoxCollider>();
    hull->AddComponent<Listener>("Hull", &heard);
    // This zone is created after the hull, so in their pair the hull is the older side and speaks
    // first, while in the pair with the first zone it comes second. The two zones overlap between
    // x 0.5 and 1, but both are static, so no event arises between them.
    GameObject* second = StaticBox("Second", {1.5f, 0, 0}, Vector3(2), true);
    second->AddComponent<Listener>("Second", &heard);
    Steps(1);
    EXPECT_TRUE(heard.empty());

    // The hull now spans 0.3 to 1.3 and reaches into the first zone, which ends at 1, and the
    // second, which starts at 0.5. At x 2.5 it spans 2 to 3 and has left the first alone.
    mover->GetTransform().SetPosition({0.8f, 0, 0});
    Steps(1);
    EXPECT_EQ(heard, (Lines{"First 1: enter Hull", "First 2: enter Hull", "Hull: enter First", "Mover: enter First",
                            "Hull: enter Second", "Mover: enter Second", "Second: enter Hull"}));
    heard.clear();
    mover->GetTransform().SetPosition({2.5f, 0, 0});
    Steps(1);
    // The first pair sorts ahead of the second, yet its exits are written after the second pair's
    // stays, which shows that exits wait for the rest of the step.
    EXPECT_EQ(heard, (Lines{"Hull: stay Second", "Mover: stay Second", "Second: stay Hull", "First 1: exit Hull",
                            "First 2: exit Hull", "Hull: exit First", "Mover: exit First"}));
}

TEST_F(TriggerTest, EachChildOfACompoundBodyPairsOnItsOwn) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, Vector3(2), true);
    zone->AddComponent<CallbackRecorder>(&heard);
    GameObject* mover = GameObject::Create("Mover");
    mover->GetTransform().SetPosition({-5, 0, 0});
    mover->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
    for (const char* name : {"Left", "Right"}) {
        GameObject* part = GameObject::Create(name, mover->GetTransform());
        // The parts sit 1.2 to either side, so there is a gap between them and the zone, from -1
        // to 1, can hold one part or both.
        part->GetTransform().SetLocalPosition({std::string(name) == "Left" ? -1.2f : 1.2f, 0, 0});
        part->AddComponent<BoxCollider>();
    }
    Steps(1);
    // The left part is at 1.3 and spans 0.8 to 1.8, inside the zone's edge at 1. The right one, at
    // 3.7, is far out.
    mover->GetTransform().SetPosition({2.5f, 0, 0});  // the left part only
    Steps(1);
    EXPECT_EQ(heard, (Lines{"Zone: enter Left"}));
    heard.clear();
    // The parts at -1.2 and 1.2 each reach 0.3 into the zone. The left pair goes on as a stay
    // although the body moved, and the right one begins beside it.
    mover->GetTransform().SetPosition({0, 0, 0});  // both
    Steps(1);
    EXPECT_EQ(heard, (Lines{"Zone: stay Left", "Zone: enter Right"}));
    heard.clear();
    // Now the right part is at -1.3 and still touches, while the left one at -3.7 has gone. The
    // exit of the left pair comes after the stay of the right one, although the left collider is
    // the older.
    mover->GetTransform().SetPosition({-2.5f, 0, 0});  // the right part only
    Steps(1);
    EXPECT_EQ(heard, (Lines{"Zone: stay Right", "Zone: exit Left"}));
}

TEST_F(TriggerTest, ReceiversAddedSwitchedOrDestroyedWhileAPairLastsAreHeardAsTheyAreAtEachStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& zone)> change;
        Lines next;  // the step after the change
    };
    const Case cases[] = {
        {"a receiver added",
         [this](GameObject& zone) { zone.AddComponent<Listener>("Late", &heard); },
         {"Early: stay Mover", "Late: stay Mover"}},
        {"a receiver disabled", [](GameObject& zone) { zone.GetComponent<Listener>()->SetEnabled(false); }, {}},
        {"a receiver destroyed",
         [](GameObject& zone) { GameObject::DestroyImmediate(zone.GetComponent<Listener>()); },
         {}},
        {"a receiver destroyed at the end of the frame",
         [](GameObject& zone) { GameObject::Destroy(zone.GetComponent<Listener>()); },
         {"Early: stay Mover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        heard.clear();
        Ref<GameObject> zone = StaticBox("Zone", {0, 0, 0}, Vector3(2), true);
        zone->AddComponent<Listener>("Early", &heard);
        Box("Mover", {0, 0, 0}, {.isKinematic = true});
        Steps(2);
        ASSERT_EQ(heard, (Lines{"Early: enter Mover", "Early: stay Mover"}));
        heard.clear();
        c.change(*zone);
        Steps(1);
        EXPECT_EQ(heard, c.next);
        heard.clear();
        // The disabled one hears again once enabled; every live one hears the exit.
        if (auto* early = zone->GetComponent<Listener>()) early->SetEnabled(true);
        Steps(1);
        // The expected lines come from the receivers that exist now, in component order, so the
        // same check serves rows with two, one or no receivers left.
        Lines again;
        for (const Listener* l : zone->GetComponents<Listener>()) again.push_back(l->label + ": stay Mover");
        EXPECT_EQ(heard, again);
        heard.clear();
        // Destroying the mover ends the pair without a step. Every listener still on the zone
        // hears it, even one that was disabled for part of the pair's life.
        GameObject::DestroyImmediate(GameObject::Find("Mover"));
        Lines exits;
        for (const Listener* l : zone->GetComponents<Listener>()) exits.push_back(l->label + ": exit Mover");
        EXPECT_EQ(heard, exits);
    }
}

// Stays come every step to the same receivers, until one goes or comes on either side of the pair:
// on the collider's object or on its body's, many or none, or the collider moves to another body.
TEST_F(TriggerTest, EachStayReachesTheReceiversOfBothSidesAsTheyAreAtThatStep) {
    struct Scene {
        Ref<GameObject> zone, mover, hull, other;
    };
    struct Case {
        const char* name;
        // How many listeners the zone gets, named Zone 0, Zone 1 and so on.
        int zoneListeners;
        std::function<void(Scene&)> change;
        Lines next;  // the stay after the change
    };
    auto labels = [](int n) {
        Lines out;
        for (int i = 0; i < n; ++i) out.push_back("Zone " + std::to_string(i) + ": stay Hull");
        return out;
    };
    // Two lines go in ahead of the six, so the list reads Hull, Mover, Zone 0, Zone 1, Zone 2 and
    // on. Erasing index 4 drops Zone 2, which is the listener at index 2 that the matching row
    // disables.
    Lines crowd = labels(6);
    crowd.insert(crowd.begin(), {"Hull: stay Zone", "Mover: stay Zone"});
    Lines thinned = crowd;
    thinned.erase(thinned.begin() + 4);
    const Case cases[] = {
        {"nothing changes", 1, [](Scene&) {}, {"Hull: stay Zone", "Mover: stay Zone", "Zone 0: stay Hull"}},
        {"a receiver added to the body's object",
         1,
         [this](Scene& s) { s.mover->AddComponent<Listener>("Mover 2", &heard); },
         {"Hull: stay Zone", "Mover: stay Zone", "Mover 2: stay Zone", "Zone 0: stay Hull"}},
        {"the body's receiver disabled",
         1,
         [](Scene& s) { s.mover->GetComponent<Listener>()->SetEnabled(false); },
         {"Hull: stay Zone", "Zone 0: stay Hull"}},
        {"more receivers than a pair keeps at hand, one of them disabled", 6,
         [](Scene& s) { s.zone->GetComponents<Listener>()[2]->SetEnabled(false); }, thinned},
        {"the receivers of both sides gone",
         1,
         [](Scene& s) {
             GameObject::DestroyImmediate(s.zone->GetComponent<Listener>());
             // The hull carries the collider and the mover the body, and both have a listener, so
             // both must lose theirs to leave that side without a receiver.
             for (GameObject* g : {s.hull.Get(), s.mover.Get()})
                 GameObject::DestroyImmediate(g->GetComponent<Listener>());
         },
         {}},
        {"the collider moved to another body",
         1,
         [](Scene& s) { s.hull->GetTransform().SetParent(&s.other->GetTransform()); },
         {"Hull: stay Zone", "Other: stay Zone", "Zone 0: stay Hull"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        heard.clear();
        Scene s;
        s.zone = StaticBox("Zone", {0, 0, 0}, Vector3(2), true);
        for (int i = 0; i < c.zoneListeners; ++i) s.zone->AddComponent<Listener>("Zone " + std::to_string(i), &heard);
        s.mover = GameObject::Create("Mover");
        s.mover->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
        s.mover->AddComponent<Listener>("Mover", &heard);
        s.hull = GameObject::Create("Hull", s.mover->GetTransform());
        s.hull->AddComponent<BoxCollider>();
        s.hull->AddComponent<Listener>("Hull", &heard);
        s.other = GameObject::Create("Other");
        s.other->GetTransform().SetPosition({0, 0, 3});
        // This body has no collider at first and so takes no part in the pair. It is there for the
        // row that hangs the hull under it.
        s.other->AddComponent<Rigidbody>(Rigidbody::Settings{.isKinematic = true});
        s.other->AddComponent<Listener>("Other", &heard);
        Steps(3);
        heard.clear();
        c.change(s);
        Steps(1);
        // Both lists are sorted because the question here is who hears the stay, the order having
        // a test of its own.
        std::sort(heard.begin(), heard.end());
        Lines expected = c.next;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected);
        // And the step after, once more the same.
        heard.clear();
        // A second step catches a set of receivers that was right just once, straight after the
        // change, and then fell back to the old one.
        Steps(1);
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, expected);
    }
}

/// A component with no contact hook, and two that hear one kind of trigger event each.
class Deaf : public Component {
    ENGINE_COMPONENT(Deaf)
public:
    // Overriding this is enough to make the component declare the frame hook, though the body is
    // empty. It gives the tests a receiver that no trigger event concerns.
    void OnFrame() override {}
};
class StayOnly final : public Component {
    ENGINE_COMPONENT(StayOnly)
public:
    explicit StayOnly(std::vector<std::string>* out) : out(out) {}
    void OnTriggerStay(Collider& other) override { out->push_back("stay " + other.GetGameObject().Name()); }
    std::vector<std::string>* out;
};
class ExitOnly final : public Component {
    ENGINE_COMPONENT(ExitOnly)
public:
    explicit ExitOnly(std::vector<std::string>* out) : out(out) {}
    void OnTriggerExit(Collider& other) override { out->push_back("exit " + other.GetGameObject().Name()); }
    std::vector<std::string>* out;
};

TEST_F(TriggerTest, ComponentsDeclareTheContactHooksTheyHave) {
    // Hooks() reports as bits which callbacks a component's type has. No callback runs here, so
    // the null list is not touched.
    EXPECT_EQ(StayOnly(nullptr).Hooks(), Component::kTriggerStayHook);
    EXPECT_EQ(ExitOnly(nullptr).Hooks(), Component::kTriggerExitHook);
    EXPECT_EQ(Deaf().Hooks(), Component::kFrameHook);
    EXPECT_EQ(CallbackRecorder().Hooks(), Component::kCollisionEnterHook | Component::kTriggerEnterHook |
                                              Component::kTriggerStayHook | Component::kTriggerExitHook);
}

TEST_F(TriggerTest, ReceiversWithTheHookAddedWhileAPairLastsHearItsNextEvents) {
    // The zone has no receiver when the pair begins: those added later still hear what they hook.
    Ref<GameObject> zone = StaticBox("Zone", {0, 0, 0}, Vector3(2), true);
    // The pair begins with a component on the zone that hooks no contact and with no receiver on
    // the mover. Nothing is delivered, yet the pair must be kept, or the later receivers would
    // have no stay or exit to hear.
    zone->AddComponent<Deaf>();
    Box("Mover", {0, 0, 0}, {.isKinematic = true});
    Steps(2);
    ASSERT_TRUE(heard.empty());
    zone->AddComponent<StayOnly>(&heard);
    zone->AddComponent<ExitOnly>(&heard);
    Steps(1);
    // Each late receiver gets the events it hooks and no others: the stay reaches one, and the
    // exit sent by the mover's destruction reaches the other. No enter is made up for them.
    EXPECT_EQ(heard, (Lines{"stay Mover"}));
    heard.clear();
    GameObject::DestroyImmediate(GameObject::Find("Mover"));
    EXPECT_EQ(heard, (Lines{"exit Mover"}));
}

/// When it hears a stay: destroys itself, or destroys or disables the next receiver of its object.
class StayBreaker : public Listener {
    ENGINE_COMPONENT(StayBreaker)
public:
    enum class Act { DestroySelf, DestroyNext, DisableNext };
    StayBreaker(std::string label, std::vector<std::string>* out, Act act)
        : Listener(std::move(label), out), act(act) {}
    Act act;
    void OnTriggerStay(Collider& other) override {
        // Records the stay before acting, so the breaker's own line is there even in the step in
        // which it destroys itself.
        Listener::OnTriggerStay(other);
        if (act == Act::DestroySelf) {
            // The component is gone after this call, so the function has to return without
            // touching a member.
            GameObject::DestroyImmediate(this);
            return;
        }
        // Asking for Listener also finds the derived types, so the breaker is in the list itself,
        // and the one after it is the next to be called. The check for the end keeps the last one
        // in the list from reaching past it.
        const auto listeners = GetGameObject().GetComponents<Listener>();
        const auto self = std::find(listeners.begin(), listeners.end(), this);
        if (self + 1 == listeners.end()) return;
        if (act == Act::DestroyNext) GameObject::DestroyImmediate(*(self + 1));
        else (*(self + 1))->SetEnabled(false);
    }
};

TEST_F(TriggerTest, AReceiverDestroyedOrDisabledInACallbackHearsNothingMoreAndTheOthersGoOn) {
    using Act = StayBreaker::Act;
    struct Case {
        const char* name;
        Act act;
        // The zone's receivers are Breaker, Victim and After, in that order. With DestroyNext, the
        // first stay removes Victim before its turn, and the second removes After, which has moved
        // up to be next. With DisableNext, Victim remains in the list and is disabled a second
        // time, so After is heard in both.
        Lines first, second;  // the first two stays
    };
    const Case cases[] = {
        {"destroys itself",
         Act::DestroySelf,
         {"Breaker: stay Mover", "Victim: stay Mover", "After: stay Mover", "Mover: stay Zone"},
         {"Victim: stay Mover", "After: stay Mover", "Mover: stay Zone"}},
        {"destroys the next",
         Act::DestroyNext,
         {"Breaker: stay Mover", "After: stay Mover", "Mover: stay Zone"},
         {"Breaker: stay Mover", "Mover: stay Zone"}},
        {"disables the next",
         Act::DisableNext,
         {"Breaker: stay Mover", "After: stay Mover", "Mover: stay Zone"},
         {"Breaker: stay Mover", "After: stay Mover", "Mover: stay Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        heard.clear();
        GameObject* zone = StaticBox("Zone", {0, 0, 0}, Vector3(2), true);
        zone->AddComponent<StayBreaker>("Breaker", &heard, c.act);
        zone->AddComponent<Listener>("Victim", &heard);
        zone->AddComponent<Listener>("After", &heard);
        GameObject* mover = Box("Mover", {0, 0, 0}, {.isKinematic = true});
        mover->AddComponent<Listener>("Mover", &heard);
        Steps(1);
        // The first step gave the enters, which the breaker does not act on. Clearing them leaves
        // the stays alone for the two comparisons.
        heard.clear();
        Steps(1);
        EXPECT_EQ(heard, c.first);
        heard.clear();
        Steps(1);
        EXPECT_EQ(heard, c.second);
    }
}

/// Destroys another object when it hears a stay.
class StayKiller : public Listener {
    ENGINE_COMPONENT(StayKiller)
public:
    using Listener::Listener;
    Ref<GameObject> victim;
    void OnTriggerStay(Collider& other) override {
        Listener::OnTriggerStay(other);
        // Called in the middle of delivering a stay, so the victim's own pairs end while the step
        // still has events to hand out.
        GameObject::DestroyImmediate(victim.Get());
    }
};

TEST_F(TriggerTest, APairEndedByAnotherPairsCallbackHearsItsExitAndNothingElseOfTheStep) {
    GameObject* first = StaticBox("First", {0, 0, 0}, Vector3(2), true);
    auto* killer = first->AddComponent<StayKiller>("First", &heard);
    GameObject* mover = Box("Mover", {0, 0, 0}, {.isKinematic = true});
    mover->AddComponent<Listener>("Mover", &heard);
    GameObject* second = StaticBox("Second", {0.5f, 0, 0}, Vector3(2), true);
    second->AddComponent<Listener>("Second", &heard);
    Steps(1);
    ASSERT_EQ(heard, (Lines{"First: enter Mover", "Mover: enter First", "Mover: enter Second", "Second: enter Mover"}));
    heard.clear();
    // The victim is named after the enters, so the killer first strikes in the step whose events
    // are checked next.
    killer->victim = second;
    Steps(1);
    // Second is destroyed during the first pair's stay. The mover's exit from it comes at once,
    // between the two halves of that stay, and the stay due for the ended pair is not delivered.
    EXPECT_EQ(heard, (Lines{"First: stay Mover", "Mover: exit Second", "Mover: stay First"}));
    heard.clear();
    Steps(1);
    EXPECT_EQ(heard, (Lines{"First: stay Mover", "Mover: stay First"}));
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichLayersOverlap) {
    TriggerScene s = MakeScene();
    Layers::SetLayerName(8, "Bots");
    s.mover->SetLayer(8);
    Layers::IgnoreLayerCollision(8, Layers::kDefault);
    s.mover->GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_TRUE(Take().empty());
    // The mover is not touched again, so the enter in the next step shows that a change of the
    // matrix alone makes a standing overlap count.
    Layers::IgnoreLayerCollision(8, Layers::kDefault, false);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Mover: enter Zone", "Zone: enter Mover"}));
}

// In one step pairs begin ahead of, among and after the ones that last or end: each event still
// reaches its own pair, in key order, exits last.
TEST_F(TriggerTest, PairsBegunAndEndedInOneStepEachHearTheirOwnEvents) {
    // The zones are older than the mover and keep the order Near, Far, Wide, which is the order of
    // their pairs. Near ends at x 1, Far spans 3 to 5 and Wide spans -10 to 10, so x 2 lies in the
    // gap between the small ones and x 30 outside them all.
    GameObject* near = StaticBox("Near", {0, 0, 0}, Vector3(2), true);
    GameObject* far = StaticBox("Far", {4, 0, 0}, Vector3(2), true);
    GameObject* wide = StaticBox("Wide", {0, 0, 0}, Vector3(20), true);
    for (GameObject* zone : {near, far, wide}) zone->AddComponent<Listener>(zone->Name(), &heard);
    GameObject* mover = Box("Mover", {30, 0, 0}, {.isKinematic = true});
    mover->AddComponent<Listener>("Mover", &heard);
    struct Move {
        float x;
        Lines heard;  // in the order they come
    };
    // Going from 0 to 4 begins Far's pair ahead of the lasting Wide and ends Near's, whose exit
    // comes last although Near is the oldest. The final row repeats x 4, so the same two pairs
    // turn from enter to stay.
    const Move moves[] = {
        {0, {"Near: enter Mover", "Mover: enter Near", "Wide: enter Mover", "Mover: enter Wide"}},
        {4,
         {"Far: enter Mover", "Mover: enter Far", "Wide: stay Mover", "Mover: stay Wide", "Near: exit Mover",
          "Mover: exit Near"}},
        {2, {"Wide: stay Mover", "Mover: stay Wide", "Far: exit Mover", "Mover: exit Far"}},
        {0, {"Near: enter Mover", "Mover: enter Near", "Wide: stay Mover", "Mover: stay Wide"}},
        {30, {"Near: exit Mover", "Mover: exit Near", "Wide: exit Mover", "Mover: exit Wide"}},
        {4, {"Far: enter Mover", "Mover: enter Far", "Wide: enter Mover", "Mover: enter Wide"}},
        {4, {"Far: stay Mover", "Mover: stay Far", "Wide: stay Mover", "Mover: stay Wide"}},
    };
    Steps(1);
    ASSERT_TRUE(heard.empty());
    for (const Move& m : moves) {
        SCOPED_TRACE(m.x);
        mover->GetTransform().SetPosition({m.x, 0, 0});
        Steps(1);
        EXPECT_EQ(heard, m.heard);
        heard.clear();
    }
}

// What Bullet does to a pair's manifold within a step (keeps it untouched while the body sleeps,
// or drops it and makes a new one) does not break a pair whose shapes still overlap.
TEST_F(TriggerTest, APairLastsThroughItsManifoldBeingKeptAsleepOrMadeAnew) {
    struct Case {
        const char* name;
        bool sleep;  // left to fall asleep first
        std::function<void(GameObject& body)> change;
    };
    const Case cases[] = {
        {"nothing changes", false, [](GameObject&) {}},
        {"the body falls asleep", true, [](GameObject&) {}},
        {"the body is woken", true, [](GameObject& body) { body.GetComponent<Rigidbody>()->WakeUp(); }},
        {"the body goes to another layer", false, [](GameObject& body) { body.SetLayer(3); }},
        {"the body turns kinematic", false,
         [](GameObject& body) { body.GetComponent<Rigidbody>()->SetIsKinematic(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        heard.clear();
        // Gravity is set inside the loop because each row starts from a reset runtime.
        Physics::SetGravity({0, -9.81f, 0});
        Ground();
        // The zone reaches from y -1 to 3, so the box stays well inside it while it falls a little
        // and comes to rest on the ground.
        GameObject* zone = StaticBox("Zone", {0, 1, 0}, Vector3(4), true);
        zone->AddComponent<Listener>("Zone", &heard);
        GameObject* body = Box("Body", {0, 0.6f, 0}, {});
        body->AddComponent<Listener>("Body", &heard);
        Steps(1);
        ASSERT_EQ(heard, (Lines{"Zone: enter Body", "Body: enter Zone"}));
        // The stay is required in every one of these steps, which covers the moment the body falls
        // asleep in the rows that wait 200 steps. A break in the pair would show as an exit or a
        // missing line.
        for (int step = 0; step < (c.sleep ? 200 : 3); ++step) {
            heard.clear();
            Steps(1);
            ASSERT_EQ(heard, (Lines{"Zone: stay Body", "Body: stay Zone"})) << "step " << step;
        }
        ASSERT_EQ(body->GetComponent<Rigidbody>()->IsSleeping(), c.sleep);
        c.change(*body);
        // Three steps are watched because a pair that was dropped and made anew would give an exit
        // and an enter in one of them, in place of the stays.
        for (int step = 0; step < 3; ++step) {
            heard.clear();
            Steps(1);
            EXPECT_EQ(heard, (Lines{"Zone: stay Body", "Body: stay Zone"})) << "step " << step << " after";
        }
        heard.clear();
        // The zone moves and not the body, so in the row where the body sleeps the exit has to be
        // noticed without the body being simulated.
        zone->GetTransform().SetPosition({10, 1, 0});
        Steps(1);
        EXPECT_EQ(heard, (Lines{"Zone: exit Body", "Body: exit Zone"}));
    }
}

// A collider switched off and on again between two steps ends its pairs at once and begins them
// anew at the next step, while the pairs of the other colliders it touched go on.
TEST_F(TriggerTest, AColliderSwitchedOffAndOnBetweenStepsEntersAgainBesideThePairsThatLast) {
    struct Case {
        const char* name;
        bool switchedFirst;  // its collider older than the mover's and the other zone's
    };
    const Case cases[] = {{"the older zone", true}, {"the younger zone", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        heard.clear();
        GameObject* switched = nullptr;
        auto zone = [&](const char* name) {
            GameObject* g = StaticBox(name, {0, 0, 0}, Vector3(2), true);
            g->AddComponent<Listener>(name, &heard);
            return g;
        };
        // Creation order decides the order of the pairs. The switched zone is made either before
        // or after the mover and the other zone, so its pair is taken out and put back on either
        // side of the one that lasts.
        if (c.switchedFirst) switched = zone("Switched");
        GameObject* mover = Box("Mover", {0, 0, 0}, {.isKinematic = true});
        mover->AddComponent<Listener>("Mover", &heard);
        zone("Other");
        if (!c.switchedFirst) switched = zone("Switched");
        Steps(2);
        heard.clear();
        auto* collider = switched->GetComponent<BoxCollider>();
        collider->SetEnabled(false);
        // No step has run since the collider was disabled, so these exits were sent by the switch
        // itself.
        EXPECT_EQ(Take(), (Lines{"Mover: exit Switched", "Switched: exit Mover"}));
        collider->SetEnabled(true);
        // In the first step after the switch the pair enters anew beside the other zone's unbroken
        // stay, and in the second both stay. The same lines fit both rows because Take() sorts
        // them.
        for (const Lines& expected :
             {Lines{"Mover: enter Switched", "Mover: stay Other", "Other: stay Mover", "Switched: enter Mover"},
              Lines{"Mover: stay Other", "Mover: stay Switched", "Other: stay Mover", "Switched: stay Mover"}}) {
            Steps(1);
            EXPECT_EQ(Take(), expected);
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
