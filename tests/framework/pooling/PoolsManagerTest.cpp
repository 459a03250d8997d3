/*
 * Checks the manager that builds pools from a list of templates and finds them by the type string
 * an object reports through ITypedElement. Get takes that string or an enum value and throws when
 * no pool is registered for it. Return and Remove read the type from the object itself and answer
 * false when nothing fits. Problems with single templates are logged and setup goes on, whereas a
 * manager whose object has children disables itself and builds nothing. Tests judge the outcome by
 * counting the top-level pool objects and their children.
 */
#include "framework/pooling/PoolsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pooling/ITypedElement.h"
#include "framework/pooling/PoolableElement.h"
#include "framework/util/EnumInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

namespace Lumeno::Pooling {
namespace {
// The namespaces are closed after this enum because the specialisation below has to stand in a
// namespace that encloses EnumInfo, and before the first use of Shape in a lookup.
enum class Shape { Line, Dot };
}  // namespace
}  // namespace Lumeno::Pooling

template <>
struct Lumeno::EnumInfo<Lumeno::Pooling::Shape> {
    // These names are the link to the pools: Shape::Dot is looked up as "Dot", so they must match
    // the type strings of the templates exactly.
    static constexpr std::array<std::pair<Lumeno::Pooling::Shape, std::string_view>, 2> members{
        {{Lumeno::Pooling::Shape::Line, "Line"}, {Lumeno::Pooling::Shape::Dot, "Dot"}}};
};

namespace Lumeno::Pooling {
namespace {

// Lets a test choose the type string freely. Copies have to carry the string over from their
// template, or the manager could not find the pool they came from.
class Typed : public Engine::Component, public ITypedElement {
    ENGINE_COMPONENT(Typed)
public:
    std::string type;
    std::string TypeAsString() const override { return type; }
};

class PoolsManagerTest : public Engine::Testing::TestWorld {
protected:
    static Engine::GameObject* Template(const std::string& name, const char* type) {
        auto* tpl = Engine::GameObject::CreateTemplate(name);
        // A null type leaves the component off, which gives a template that reports no type at
        // all.
        if (type) tpl->AddComponent<Typed>()->type = type;
        return tpl;
    }

    // The object is active, so the whole setup runs inside AddComponent and the pools and error
    // lines exist when this returns.
    PoolsManager* Manager(std::vector<Engine::Ref<Engine::GameObject>> templates, int count = 4) {
        return Engine::GameObject::Create("Manager")->AddComponent<PoolsManager>(
            PoolsManager::Settings{.objectsForPooling = std::move(templates), .initialCountPerType = count});
    }

    /// Top-level objects named "Pool", with their number of children.
    static std::vector<std::size_t> PoolObjects() {
        // Counts idle and handed-out copies alike, since both are children, and includes pools
        // that the manager built but did not register. A removed copy is counted until the next
        // Step.
        std::vector<std::size_t> sizes;
        for (Engine::GameObject* g : Engine::SceneLoader::Active().RootObjects())
            if (g->Name() == "Pool") sizes.push_back(g->ChildCount());
        return sizes;
    }
};

TEST_F(PoolsManagerTest, BuildsOnePoolPerTemplateKeyedByType) {
    auto* line = Template("Line", "Line");
    // Name and type differ on purpose: lookups use "Dot", while the copies are named after the
    // template.
    auto* dot = Template("DotTemplate", "Dot");
    PoolsManager* manager = Manager({line, dot});
    EXPECT_EQ(manager->AvailableTypeStrings(), (std::vector<std::string>{"Line", "Dot"}));
    EXPECT_EQ(PoolObjects(), (std::vector<std::size_t>{4, 4}));
    EXPECT_EQ(manager->GetTemplate("Dot"), dot);
    // Four copies are numbered 0 to 3 and the last idle one goes first. The enum lookup further
    // down gets number 2 because this one is still out.
    EXPECT_EQ(manager->Get("Dot")->Name(), "Pooled_DotTemplate_3");
    Typed* typed = manager->Get<Typed>("Line");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetGameObject().Name(), "Pooled_Line_3");
    // The additional parentheses keep the macro from splitting its arguments at the comma between
    // the template arguments.
    EXPECT_EQ((manager->Get<Typed, Shape>(Shape::Dot)->GetGameObject().Name()), "Pooled_DotTemplate_2");
    EXPECT_TRUE(log.empty());
}

TEST_F(PoolsManagerTest, CountPerTypeDefaultsToFour) {
    // Goes around the Manager helper, which passes a count of its own, so that the setting is
    // really left at its default.
    Engine::GameObject::Create("Manager")->AddComponent<PoolsManager>(
        PoolsManager::Settings{.objectsForPooling = {Template("Line", "Line")}});
    EXPECT_EQ(PoolObjects(), (std::vector<std::size_t>{4}));
    Manager({Template("Dot", "Dot")}, 1);
    EXPECT_EQ(PoolObjects(), (std::vector<std::size_t>{4, 1}));
}

TEST_F(PoolsManagerTest, UnknownTypeIsAKeyNotFoundError) {
    PoolsManager* manager = Manager({Template("Line", "Line")});
    // The lookup is case-sensitive. "Dot" below is a valid enum name, but this manager has no pool
    // for it.
    EXPECT_THROW(manager->Get("line"), Engine::KeyNotFoundError);
    EXPECT_THROW(manager->Get<Typed>("Dot"), Engine::KeyNotFoundError);
    EXPECT_THROW((manager->Get<Typed, Shape>(Shape::Dot)), Engine::KeyNotFoundError);
    EXPECT_THROW(manager->GetTemplate(""), Engine::KeyNotFoundError);
}

TEST_F(PoolsManagerTest, ReturnAndRemoveFindThePoolThroughTheObjectsType) {
    PoolsManager* manager = Manager({Template("Line", "Line"), Template("Dot", "Dot")});
    Engine::Ref<Engine::GameObject> line = manager->Get("Line");
    Engine::GameObject* dot = manager->Get("Dot");
    EXPECT_TRUE(manager->Return(line));
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_FALSE(manager->Return(line));
    // An idle copy can still be removed, and its pool is found through the type it carries.
    EXPECT_TRUE(manager->Remove(line));
    Step();
    EXPECT_FALSE(line);
    // The removed copy is gone from the first pool. Handing out a Dot copy changes nothing,
    // because it stays a child of its pool.
    EXPECT_EQ(PoolObjects(), (std::vector<std::size_t>{3, 4}));

    auto* untyped = Engine::GameObject::Create("Untyped");
    auto* otherType = Engine::GameObject::Create("Other");
    otherType->AddComponent<Typed>()->type = "Square";
    // An object without a type, one whose type has no pool, and null. The cast gives the list a
    // single element type, which a bare nullptr would prevent.
    for (Engine::GameObject* g : {untyped, otherType, static_cast<Engine::GameObject*>(nullptr)}) {
        EXPECT_FALSE(manager->Return(g));
        EXPECT_FALSE(manager->Remove(g));
    }
    EXPECT_TRUE(dot->ActiveSelf());
}

TEST_F(PoolsManagerTest, ReturnAllAndRemoveAllCoverEveryPool) {
    PoolsManager* manager = Manager({Template("Line", "Line"), Template("Dot", "Dot")}, 1);
    Engine::GameObject* line = manager->Get("Line");
    Engine::GameObject* dot = manager->Get("Dot");
    manager->ReturnAll();
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_FALSE(dot->ActiveSelf());
    manager->RemoveAll();
    Step();
    // Both pool objects stay in place; only their copies are destroyed, and only after the Step.
    EXPECT_EQ(PoolObjects(), (std::vector<std::size_t>{0, 0}));
}

TEST_F(PoolsManagerTest, PoolDestroyedElsewhereIsSkippedByTheAllOperations) {
    PoolsManager* manager = Manager({Template("Line", "Line"), Template("Dot", "Dot")}, 1);
    Engine::GameObject* dot = manager->Get("Dot");
    // Reaches the pool's object as the parent of one of its copies and destroys it without telling
    // the manager.
    Engine::GameObject::DestroyImmediate(&manager->Get("Line")->GetTransform().Parent()->GetGameObject());
    manager->ReturnAll();
    EXPECT_FALSE(dot->ActiveSelf());
    // The type is still registered but its pool is gone, hence a different error from the one for
    // an unknown type. The list of type strings keeps it too.
    EXPECT_THROW(manager->Get("Line"), Engine::NullReferenceError);
    EXPECT_EQ(manager->AvailableTypeStrings(), (std::vector<std::string>{"Line", "Dot"}));
}

TEST_F(PoolsManagerTest, ObjectWithChildrenRefusesToBuildPools) {
    auto* owner = Engine::GameObject::Create("Manager");
    // The child has to exist before the component is added, because the check is made during
    // setup.
    Engine::GameObject::Create("Child", owner->GetTransform());
    auto* manager =
        owner->AddComponent<PoolsManager>(PoolsManager::Settings{.objectsForPooling = {Template("Line", "Line")}});
    EXPECT_FALSE(manager->Enabled());
    EXPECT_EQ(LinesOf(Engine::LogType::Error),
              (std::vector<std::string>{"Remove all children from this game object: Manager"}));
    EXPECT_TRUE(PoolObjects().empty());
    // With no pools built there is nothing to look in, so even a known type string ends in this
    // error and not in KeyNotFoundError.
    EXPECT_THROW(manager->AvailableTypeStrings(), Engine::NullReferenceError);
    EXPECT_THROW(manager->Get("Line"), Engine::NullReferenceError);
    EXPECT_THROW(manager->GetTemplate("Line"), Engine::NullReferenceError);
    EXPECT_THROW(manager->ReturnAll(), Engine::NullReferenceError);
    EXPECT_THROW(manager->RemoveAll(), Engine::NullReferenceError);
    auto* stray = Engine::GameObject::Create("Stray");
    stray->AddComponent<Typed>()->type = "Line";
    // Return and Remove keep their promise of answering false here, even for an object whose type
    // matches a listed template.
    EXPECT_FALSE(manager->Return(stray));
    EXPECT_FALSE(manager->Remove(stray));
}

// One table row: the templates to pass in and what must come out. The expected errors are
// fragments matched in order, and their number must be exact. The pool sizes cover unregistered
// pools too, so there can be more of them than types.
struct SetUpErrorCase {
    const char* label;
    std::vector<std::pair<std::string, const char*>> templates;  // name, type (null: none)
    std::vector<std::string> types;
    std::vector<std::size_t> poolObjects;
    std::vector<std::string> errorsContaining;
};

class PoolsManagerSetUpErrors : public PoolsManagerTest, public ::testing::WithParamInterface<SetUpErrorCase> {};

TEST_P(PoolsManagerSetUpErrors, AreLoggedAndSkipped) {
    std::vector<Engine::Ref<Engine::GameObject>> templates;
    for (const auto& [name, type] : GetParam().templates) templates.emplace_back(Template(name, type));
    // Each pool that gets made holds two copies, which is the 2 repeated in the expected sizes.
    PoolsManager* manager = Manager(templates, 2);
    EXPECT_EQ(manager->AvailableTypeStrings(), GetParam().types);
    EXPECT_EQ(PoolObjects(), GetParam().poolObjects);
    const auto errors = LinesOf(Engine::LogType::Error);
    // Stops the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(errors.size(), GetParam().errorsContaining.size());
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find(GetParam().errorsContaining[i]), std::string::npos) << errors[i];
}

// In NameIsAnEarlierType the second template is refused for its name although its type "Square" is
// new, so one pool remains. In ListedTwiceUnderAnotherType the name "LineTemplate" is no type
// string, so the repeat passes the name check and gets a pool before its type turns out to be
// taken. NoType also leaves an unregistered pool. The labels become test names, so they may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, PoolsManagerSetUpErrors,
                         ::testing::Values(SetUpErrorCase{"SameNameTwice",
                                                          {{"Line", "Line"}, {"Line", "Line"}, {"Dot", "Dot"}},
                                                          {"Line", "Dot"},
                                                          {2, 2},
                                                          {"Duplicate template 'Line'"}},
                                           // Only a name that is already a type string counts as a duplicate; a taken
                                           // type string still gets its pool made, left unregistered.
                                           SetUpErrorCase{"SameTypeUnderAnotherName",
                                                          {{"Line", "Line"}, {"Thin", "Line"}},
                                                          {"Line"},
                                                          {2, 2},
                                                          {"No type found on template 'Thin'"}},
                                           SetUpErrorCase{"ListedTwiceUnderAnotherType",
                                                          {{"LineTemplate", "Line"}, {"LineTemplate", "Line"}},
                                                          {"Line"},
                                                          {2, 2},
                                                          {"No type found on template 'LineTemplate'"}},
                                           SetUpErrorCase{"NameIsAnEarlierType",
                                                          {{"DotTemplate", "Dot"}, {"Dot", "Square"}},
                                                          {"Dot"},
                                                          {2},
                                                          {"Duplicate template 'Dot'"}},
                                           SetUpErrorCase{"NoType",
                                                          {{"Plain", nullptr}, {"Dot", "Dot"}},
                                                          {"Dot"},
                                                          {2, 2},
                                                          {"No type found on template 'Plain'"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PoolsManagerTest, EmptyTemplateEntryIsLoggedAndSkipped) {
    Engine::Ref<Engine::GameObject> gone = Template("Gone", "Gone");
    // The reference stays in the list but points to nothing, so the entry has no name to report.
    // The error gives its index instead, and the template after it still gets its pool.
    Engine::GameObject::DestroyImmediate(gone.Get());
    PoolsManager* manager = Manager({gone, Template("Dot", "Dot")});
    EXPECT_EQ(manager->AvailableTypeStrings(), (std::vector<std::string>{"Dot"}));
    EXPECT_EQ(LinesOf(Engine::LogType::Error),
              (std::vector<std::string>{"Pools manager 'Manager' has an empty template entry at index 0"}));
}

}  // namespace
}  // namespace Lumeno::Pooling
