/*
 * Pins down how a pool hands out, takes back and destroys copies of a template. Copies live as
 * children of the pool's object, and their number is the count of copies the pool owned when they
 * were made. Get activates the last idle copy or makes a new one, and Return deactivates a copy
 * and makes it idle again. Remove drops a copy from the pool at once but destroys it at the end of
 * the frame, so tests call Step before expecting a reference to be empty.
 */
#include "framework/pooling/Pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pooling/PoolableElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

namespace Lumeno::Pooling {
namespace {

// Has no behaviour of its own; it marks the template so tests can see that copies carry its
// components and can ask the typed Get for one.
class LineText : public Engine::Component {
    ENGINE_COMPONENT(LineText)
};

class PoolTest : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        lineTemplate = Engine::GameObject::CreateTemplate("Line");
        lineTemplate->AddComponent<LineText>();
    }

    /// Records the copy's events as "<name> activated/deactivated (active flag)".
    void Watch(Engine::GameObject* copy) {
        // The object must come from a pool, since the element is used without a null check. The
        // listeners hold the bare pointer, so the copy has to be alive whenever they fire.
        auto* element = copy->GetComponent<PoolableElement>();
        // The flag is read when the event fires, not when Watch is called, so the entry shows that
        // the active state had already changed by then.
        element->OnActivatedEvent.Add([this, copy] { events.push_back(copy->Name() + " on " + Flag(copy)); });
        element->OnDeactivatedEvent.Add([this, copy] { events.push_back(copy->Name() + " off " + Flag(copy)); });
    }
    static std::string Flag(Engine::GameObject* g) { return g->ActiveSelf() ? "(active)" : "(inactive)"; }

    static std::vector<std::string> ChildNames(const Engine::GameObject& g) {
        std::vector<std::string> names;
        for (Engine::Transform* t : g.GetTransform().Children()) names.push_back(t->GetGameObject().Name());
        return names;
    }

    Engine::GameObject* lineTemplate = nullptr;
    std::vector<std::string> events;
};

TEST_F(PoolTest, CreateMakesIdleNamedCopiesUnderANewTopLevelObject) {
    Pool* pool = Pool::Create(*lineTemplate, 3, "Pool");
    Engine::GameObject& owner = pool->GetGameObject();
    EXPECT_EQ(owner.Name(), "Pool");
    EXPECT_EQ(owner.GetTransform().Parent(), nullptr);
    EXPECT_EQ(pool->Template(), lineTemplate);
    EXPECT_EQ(ChildNames(owner), (std::vector<std::string>{"Pooled_Line_0", "Pooled_Line_1", "Pooled_Line_2"}));
    for (Engine::Transform* t : owner.GetTransform().Children()) {
        auto& copy = t->GetGameObject();
        EXPECT_FALSE(copy.ActiveSelf()) << copy.Name();
        // SetUp adds only LineText to the template, so this element was put on the copy by the
        // pool.
        ASSERT_NE(copy.GetComponent<PoolableElement>(), nullptr);
        EXPECT_EQ(copy.GetComponent<PoolableElement>()->Pool(), pool);
        EXPECT_NE(copy.GetComponent<LineText>(), nullptr);
    }
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Line_2") << "the last idle copy goes first";
}

// The first Get uses up the one prepared copy. The second finds none idle while the pool owns one,
// hence _1, and the third finds two owned, hence _2.
TEST_F(PoolTest, GetWithoutIdleCopyMakesAnActiveOne) {
    Pool* pool = Pool::Create(*lineTemplate, 1, "Pool");
    Engine::GameObject* first = pool->Get();
    Engine::GameObject* second = pool->Get();
    EXPECT_EQ(first->Name(), "Pooled_Line_0");
    EXPECT_EQ(second->Name(), "Pooled_Line_1");
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(second->GetTransform().Parent(), &pool->GetTransform());
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Line_2");
}

TEST_F(PoolTest, GetReturnGetReusesTheCopyAndNotifiesEachTime) {
    Pool* pool = Pool::Create(*lineTemplate, 1, "Pool");
    // Taken from the hierarchy rather than from Get, so the listeners are in place before the
    // first activation.
    Engine::GameObject* copy = &pool->GetTransform().GetChild(0)->GetGameObject();
    Watch(copy);
    EXPECT_EQ(pool->Get(), copy);
    EXPECT_TRUE(pool->Return(copy));
    EXPECT_EQ(pool->Get(), copy);
    EXPECT_EQ(events, (std::vector<std::string>{"Pooled_Line_0 on (active)", "Pooled_Line_0 off (inactive)",
                                                "Pooled_Line_0 on (active)"}));
}

TEST_F(PoolTest, ReturnIsRefusedForCopiesThatAreNotHandedOut) {
    Pool* pool = Pool::Create(*lineTemplate, 1, "Pool");
    Pool* other = Pool::Create(*lineTemplate, 0, "Other");
    Engine::GameObject* copy = pool->Get();
    Watch(copy);
    EXPECT_TRUE(pool->Return(copy));
    EXPECT_FALSE(pool->Return(copy)) << "already idle";
    // This copy is also called Pooled_Line_0, being the first of its own pool, so the refusal
    // depends on ownership and not on the name.
    Engine::GameObject* foreign = other->Get();
    EXPECT_FALSE(pool->Return(foreign));
    EXPECT_FALSE(pool->Return(Engine::GameObject::Create("Stranger")));
    EXPECT_FALSE(pool->Return(nullptr));
    // Only the one accepted Return notified; the refused calls left no trace on the copy.
    EXPECT_EQ(events, (std::vector<std::string>{"Pooled_Line_0 off (inactive)"}));
    EXPECT_TRUE(foreign->ActiveSelf());
}

TEST_F(PoolTest, PoolableElementGivesItsCopyBack) {
    Pool* pool = Pool::Create(*lineTemplate, 0, "Pool");
    Engine::GameObject* copy = pool->Get();
    auto* element = copy->GetComponent<PoolableElement>();
    EXPECT_TRUE(element->Return());
    EXPECT_FALSE(copy->ActiveSelf());
    // The copy is already idle, so a second Return is refused, while Remove below still accepts an
    // idle copy.
    EXPECT_FALSE(element->Return());
    EXPECT_TRUE(element->Remove());
    // The pool has forgotten the copy, but the element can still be called because no Step has
    // destroyed its object yet.
    EXPECT_FALSE(element->Remove());
}

TEST_F(PoolTest, GetOfTypeReturnsTheComponentOfTheCopy) {
    Pool* pool = Pool::Create(*lineTemplate, 0, "Pool");
    LineText* text = pool->Get<LineText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetGameObject().Name(), "Pooled_Line_0");
    EXPECT_EQ(pool->Get<Pool>(), nullptr) << "no such component: empty, but the copy is still handed out";
    // The first copy was still handed out, so the typed Get that found no component had to make a
    // second one.
    EXPECT_EQ(pool->GetTransform().ChildCount(), 2u);
}

TEST_F(PoolTest, RemoveOfAnIdleCopyDestroysItWithoutNotifying) {
    Pool* pool = Pool::Create(*lineTemplate, 2, "Pool");
    // A reference is used because it turns empty once the object is destroyed, which a bare
    // pointer could not show.
    Engine::Ref<Engine::GameObject> idle = &pool->GetTransform().GetChild(0)->GetGameObject();
    Watch(idle.Get());
    EXPECT_TRUE(pool->Remove(idle));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(idle) << "destroyed at the end of the frame";
    // Refused although the object still exists, because its entry left the pool with the first
    // call.
    EXPECT_FALSE(pool->Remove(idle));
    Step();
    EXPECT_FALSE(idle);
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Line_1");
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Line_1") << "one copy owned before it, so it ends in _1 too";
}

TEST_F(PoolTest, RemoveOfAHandedOutCopyReturnsItFirst) {
    Pool* pool = Pool::Create(*lineTemplate, 0, "Pool");
    Engine::Ref<Engine::GameObject> copy = pool->Get();
    Watch(copy.Get());
    EXPECT_TRUE(pool->Remove(copy));
    EXPECT_EQ(events, (std::vector<std::string>{"Pooled_Line_0 off (inactive)"}));
    Step();
    EXPECT_FALSE(copy);
    // The pool owned nothing any more, so numbering starts again at 0. Names are therefore not
    // unique over a pool's lifetime.
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Line_0");
}

TEST_F(PoolTest, CopyDestroyedElsewhereStaysListedAndIsNeverReused) {
    Pool* pool = Pool::Create(*lineTemplate, 1, "Pool");
    Engine::Ref<Engine::GameObject> victim = &pool->GetTransform().GetChild(0)->GetGameObject();
    // Destroys the copy behind the pool's back, leaving an entry without an object. That entry
    // still counts as one owned copy, so the new ones get numbers 1 and 2.
    Engine::GameObject::DestroyImmediate(victim.Get());
    Engine::GameObject* a = pool->Get();
    Engine::GameObject* b = pool->Get();
    EXPECT_EQ(a->Name(), "Pooled_Line_1");
    EXPECT_EQ(b->Name(), "Pooled_Line_2") << "the dead entry is still counted and still last";
    EXPECT_TRUE(pool->Return(a));
    // The dead entry does not keep a returned copy from being found and reused.
    EXPECT_EQ(pool->Get(), a);

    pool->RemoveAll();
    Step();
    EXPECT_EQ(pool->GetTransform().ChildCount(), 0u);
    EXPECT_FALSE(pool->Remove(victim)) << "RemoveAll took the dead entry out too";
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Line_0");
}

TEST_F(PoolTest, ReturnAllAndRemoveAllVisitEveryCopyInOrder) {
    Pool* pool = Pool::Create(*lineTemplate, 0, "Pool");
    std::vector<Engine::Ref<Engine::GameObject>> copies;
    for (int i = 0; i < 3; ++i) {
        // Made one at a time, each while the others are handed out, which gives the numbers 0 to
        // 2.
        copies.emplace_back(pool->Get());
        Watch(copies.back().Get());
    }
    pool->ReturnAll();
    EXPECT_EQ(events, (std::vector<std::string>{"Pooled_Line_0 off (inactive)", "Pooled_Line_1 off (inactive)",
                                                "Pooled_Line_2 off (inactive)"}));
    // ReturnAll gave the copies back in creation order, so number 2 became idle last and leaves
    // first.
    EXPECT_EQ(pool->Get(), copies[2].Get());
    events.clear();
    pool->RemoveAll();
    // Only copy 2 was handed out at this point. The two idle ones are removed without an event.
    EXPECT_EQ(events, (std::vector<std::string>{"Pooled_Line_2 off (inactive)"}));
    Step();
    for (const auto& c : copies) EXPECT_FALSE(c);
}

TEST_F(PoolTest, CopiesKeepTheTemplatesLocalPoseAndActiveFlagIsForced) {
    lineTemplate->GetTransform().SetLocalPosition({1, 2, 3});
    lineTemplate->GetTransform().SetLocalScale({2, 2, 2});
    lineTemplate->SetActive(false);
    Pool* pool = Pool::Create(*lineTemplate, 1, "Pool");
    // The copy already exists as a child when the pool moves, so its world position becomes (10,
    // 0, 0) + (1, 2, 3) = (11, 2, 3) while its local pose stays as the template's.
    pool->GetTransform().SetPosition({10, 0, 0});
    Engine::GameObject* copy = pool->Get();
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(copy->GetTransform().LocalScale(), (Engine::Vector3{2, 2, 2}));
    EXPECT_EQ(copy->GetTransform().Position(), (Engine::Vector3{11, 2, 3}));
    EXPECT_FALSE(lineTemplate->ActiveSelf());
}

TEST_F(PoolTest, SettingsFillThePoolWhenItComesAlive) {
    auto* owner = Engine::GameObject::Create("Lines");
    // Must come before the component is added: on an active object the pool would fill itself
    // within AddComponent.
    owner->SetActive(false);
    Pool* pool = owner->AddComponent<Pool>(Pool::Settings{.template_ = lineTemplate, .initialCount = 2});
    EXPECT_EQ(owner->ChildCount(), 0u) << "not created while its object is inactive";
    owner->SetActive(true);
    EXPECT_EQ(ChildNames(*owner), (std::vector<std::string>{"Pooled_Line_0", "Pooled_Line_1"}));
    EXPECT_EQ(pool->Template(), lineTemplate);
}

TEST_F(PoolTest, MissingTemplateIsReportedWhenCopiesAreNeeded) {
    auto* owner = Engine::GameObject::Create("Broken");
    Pool* pool = owner->AddComponent<Pool>(Pool::Settings{.initialCount = 2});
    // The failure while filling ends up in the log and does not escape AddComponent, so the
    // component still exists. A direct Get throws to its caller instead.
    ASSERT_EQ(LinesOf(Engine::LogType::Exception),
              (std::vector<std::string>{"Pool on 'Broken' has no template to copy"}));
    EXPECT_EQ(owner->ChildCount(), 0u);
    EXPECT_THROW(pool->Get(), Engine::NullReferenceError);
}

TEST_F(PoolTest, DestroyingThePoolsObjectTakesItsCopies) {
    Pool* pool = Pool::Create(*lineTemplate, 2, "Pool");
    Engine::Ref<Engine::GameObject> handedOut = pool->Get();
    // Get took the last copy, so the first child is still the idle one. Both are children of the
    // pool's object and go with it.
    Engine::Ref<Engine::GameObject> idle = &pool->GetTransform().GetChild(0)->GetGameObject();
    Engine::GameObject::Destroy(&pool->GetGameObject());
    Step();
    EXPECT_FALSE(handedOut);
    EXPECT_FALSE(idle);
}

TEST_F(PoolTest, CopyOfAPoolObjectOwnsItsOwnCopies) {
    Pool* pool = Pool::Create(*lineTemplate, 2, "Pool");
    Engine::GameObject* twin = Engine::GameObject::Instantiate(pool->GetGameObject());
    Pool* twinPool = twin->GetComponent<Pool>();
    ASSERT_NE(twinPool, nullptr);
    // Two children and not four: the twin arrives with its copies listed and does not fill itself
    // a second time.
    EXPECT_EQ(twin->ChildCount(), 2u) << "the copied lists already cover the initial count";
    Engine::GameObject* copy = twinPool->Get();
    EXPECT_EQ(copy->GetTransform().Parent(), &twin->GetTransform());
    // References inside the copied hierarchy point to the twin's own objects, while the template,
    // which lies outside it, stays shared.
    EXPECT_EQ(copy->GetComponent<PoolableElement>()->Pool(), twinPool);
    EXPECT_EQ(twinPool->Template(), lineTemplate);
    EXPECT_FALSE(pool->Return(copy));
    EXPECT_TRUE(twinPool->Return(copy));
}

}  // namespace
}  // namespace Lumeno::Pooling
