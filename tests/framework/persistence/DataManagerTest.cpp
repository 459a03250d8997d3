/*
 * Checks the service that turns key names into stores and saved entries into display text. A key
 * name carries a property, an optional store hint and a type word; parsing it picks the plain or
 * the encrypted store for that key. The service keeps one store of each kind around a shared
 * converter, and the data container reads and writes through the service without caching. Many
 * checks go past both and read Prefs directly, since that is where the values end up.
 */
#include "framework/persistence/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DefaultPrefsManager.h"
#include "framework/persistence/EncryptedPrefs.h"
#include "framework/util/EngineJsonConverter.h"
#include "platform/core/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"

namespace Lumeno::Testing {
namespace {

using Engine::GameObject;
using Engine::Prefs;

constexpr std::string_view kDefault = DataManager::kDefaultPrefsManagerName;
constexpr std::string_view kEncrypted = DataManager::kEncryptedPrefsManagerName;

// A null store counts as a mismatch, because dynamic_cast on a null pointer gives null.
template <class T>
bool IsA(const std::shared_ptr<IPrefsManager>& store) {
    return dynamic_cast<T*>(store.get()) != nullptr;
}

class DataManagerTest : public PrefsFixture {
protected:
    // Adding the component to an active object starts the service during the call, so callers can
    // use its stores straight away.
    DataManager* CreateService() { return GameObject::Create("DataManager")->AddComponent<DataManager>(); }
};

// ---- key names ----

struct ParseCase {
    // The key name under test; the other members are the return value and the three outputs it
    // must give, failures included.
    const char* name;
    bool parses;
    const char* propertyName;
    const char* type;
    std::string_view manager;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class ParseKeyStringTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyStringTest, SplitsTheNameByTheKeyGrammar) {
    const ParseCase& c = GetParam();
    // Filled with junk so that an output the parser leaves alone shows up, also when it returns
    // false.
    std::string propertyName = "stale", type = "stale", manager = "stale";
    EXPECT_EQ(DataManager::ParseKeyString(c.name, propertyName, type, manager), c.parses);
    EXPECT_EQ(propertyName, c.propertyName);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(manager, c.manager);
}

// In these cases the part after the last underscore is the type word and must not be empty. A
// middle part selects the encrypted store if it starts with e or E, as in Gems_enc_int, and the
// default store otherwise. With a single underscore there is no middle part, so Gems_e has type e
// in the default store. The property may be empty, as in _d_int. Too many parts fail, and A_b_c_d
// still leaves A in the property, so outputs mean nothing after a false return.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseKeyStringTest,
    ::testing::Values(
        ParseCase{"Level_d_int", true, "Level", "int", kDefault},
        ParseCase{"VolumeSound_d_float", true, "VolumeSound", "float", kDefault},
        ParseCase{"Gems_e_int", true, "Gems", "int", kEncrypted},
        ParseCase{"Gems_E_int", true, "Gems", "int", kEncrypted},
        ParseCase{"Gems_enc_int", true, "Gems", "int", kEncrypted},
        ParseCase{"Gems_de_int", true, "Gems", "int", kDefault}, ParseCase{"Gems_int", true, "Gems", "int", kDefault},
        ParseCase{"Gems_e", true, "Gems", "e", kDefault}, ParseCase{"Gems__int", true, "Gems", "int", kDefault},
        ParseCase{"_d_int", true, "", "int", kDefault}, ParseCase{"_e_x", true, "", "x", kEncrypted},
        ParseCase{"__int", true, "", "int", kDefault}, ParseCase{"Skin_d_Vector3", true, "Skin", "Vector3", kDefault},
        ParseCase{"Gems", false, "", "", ""}, ParseCase{"", false, "", "", ""}, ParseCase{"_", false, "", "", ""},
        ParseCase{"Gems_", false, "", "", ""}, ParseCase{"Gems_d_", false, "", "", ""},
        ParseCase{"A_b_c_d", false, "A", "", ""}, ParseCase{"A_b__", false, "", "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "Case" + std::to_string(info.index); });

TEST(KeyManagersTest, EveryMemberWhoseNameParsesGetsAStoreOfItsKindAndTheOthersAreReported) {
    // Extra numbers are listed beside one real key, so the table can hold names that the enum does
    // not have. Three of the five parse; Gems has no type part and A_b_c_d has one part too many.
    const std::vector<DataManager::KeyMember> members = {
        {PrefsKey::Level_d_int, "Level_d_int"},    {static_cast<PrefsKey>(10), "Gems"},
        {static_cast<PrefsKey>(11), "Gems_e_int"}, {static_cast<PrefsKey>(12), "A_b_c_d"},
        {static_cast<PrefsKey>(13), "Gems_int"},
    };
    std::vector<std::string> errors;
    // Errors go to the callback and building carries on, so a bad name costs only its own entry.
    const auto managers =
        DataManager::BuildKeyManagers(members, [&](std::string_view error) { errors.emplace_back(error); });
    EXPECT_EQ(errors, (std::vector<std::string>{"Failed to parse key Gems!", "Failed to parse key A_b_c_d!"}));
    ASSERT_EQ(managers.size(), 3u);
    EXPECT_TRUE(IsA<DefaultPrefsManager>(managers.at(PrefsKey::Level_d_int)));
    EXPECT_TRUE(IsA<EncryptedPrefs>(managers.at(static_cast<PrefsKey>(11))));
    EXPECT_TRUE(IsA<DefaultPrefsManager>(managers.at(static_cast<PrefsKey>(13))));
}

// ---- the service ----

TEST_F(DataManagerTest, CreatesItsStoresAndBecomesThePersistentInstance) {
    EXPECT_EQ(DataManager::Instance(), nullptr);
    DataManager* service = CreateService();
    EXPECT_EQ(DataManager::Instance(), service);
    EXPECT_TRUE(service->GetGameObject().IsPersistent());
    ASSERT_NE(service->DefaultJsonConverter(), nullptr);
    EXPECT_TRUE(IsA<EncryptedPrefs>(service->EncryptedPrefsManager()));
    EXPECT_TRUE(IsA<DefaultPrefsManager>(service->DefaultPrefsManager()));
    // Same address, not just an equal converter: both stores share the one the service exposes.
    EXPECT_EQ(&service->EncryptedPrefsManager()->JsonConverter(), service->DefaultJsonConverter().get());
    EXPECT_EQ(&service->DefaultPrefsManager()->JsonConverter(), service->DefaultJsonConverter().get());
    for (const auto& [key, name] : EnumInfo<PrefsKey>::members)
        EXPECT_TRUE(IsA<DefaultPrefsManager>(service->GetManager(key))) << name;
    EXPECT_EQ(service->GetManager(static_cast<PrefsKey>(99)), nullptr);
}

TEST_F(DataManagerTest, ASecondServiceDestroysItsOwnObjectAndChangesNothing) {
    DataManager* first = CreateService();
    const auto store = first->DefaultPrefsManager();
    Engine::Ref<GameObject> second = GameObject::Create("DataManager");
    second->AddComponent<DataManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_EQ(first->DefaultPrefsManager(), store);
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << "destroyed silently";
}

TEST_F(DataManagerTest, NothingIsSetBeforeTheServiceIsCreated) {
    GameObject* object = GameObject::Create("DataManager");
    // Must come before the component is added, because on an active object the service would start
    // inside AddComponent.
    object->SetActive(false);
    DataManager* service = object->AddComponent<DataManager>();
    EXPECT_EQ(DataManager::Instance(), nullptr);
    EXPECT_EQ(service->DefaultPrefsManager(), nullptr);
    EXPECT_EQ(service->EncryptedPrefsManager(), nullptr);
    // The stores answer null before the start, but the container accessor throws.
    EXPECT_THROW(service->DataContainer(), Engine::NullReferenceError);
    object->SetActive(true);
    EXPECT_EQ(DataManager::Instance(), service);
    EXPECT_NO_THROW(service->DataContainer());
}

TEST_F(DataManagerTest, GetManagerByNameUsesTheInstanceStoresOrMakesNewOnes) {
    for (std::string_view name : {kDefault, kEncrypted}) {
        SCOPED_TRACE(name);
        const auto made = DataManager::GetManager(name);
        ASSERT_NE(made, nullptr);
        // The first store is still held here, so the new one cannot reuse its address and the
        // comparison is sound.
        EXPECT_NE(DataManager::GetManager(name), made) << "a new store each time while there is no instance";
    }
    EXPECT_TRUE(IsA<DefaultPrefsManager>(DataManager::GetManager(kDefault)));
    EXPECT_TRUE(IsA<EncryptedPrefs>(DataManager::GetManager(kEncrypted)));

    DataManager* service = CreateService();
    EXPECT_EQ(DataManager::GetManager(kDefault), service->DefaultPrefsManager());
    EXPECT_EQ(DataManager::GetManager(kEncrypted), service->EncryptedPrefsManager());
    // The name has to match exactly, prefix and letter case included.
    for (std::string_view name : {"", "DefaultPrefsManager", "_dataManager.defaultprefsmanager"})
        EXPECT_EQ(DataManager::GetManager(name), nullptr) << name;
}

// ---- the saved values ----

TEST_F(DataManagerTest, AFreshInstallationReadsZeroEverywhere) {
    const ::DataContainer& data = CreateService()->DataContainer();
    EXPECT_EQ(data.Level(), 0);
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_EQ(data.VolumeSound(), 0.0f);
    EXPECT_EQ(data.VolumeMusic(), 0.0f);
}

TEST_F(DataManagerTest, PropertiesLiveInThePlainStoreUnderTheirKeyStrings) {
    ::DataContainer& data = CreateService()->DataContainer();
    data.SetCoins(12);
    data.SetLevel(7);
    data.SetVolumeSound(0.5f);
    data.SetVolumeMusic(0.75f);
    // A default of -1 keeps a missing entry apart from a saved one.
    EXPECT_EQ(Prefs::GetInt("Coins_d_int", -1), 12);
    EXPECT_EQ(Prefs::GetInt("Level_d_int", -1), 7);
    EXPECT_EQ(Prefs::GetFloat("VolumeSound_d_float", -1.0f), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("VolumeMusic_d_float", -1.0f), 0.75f);
    EXPECT_FALSE(Prefs::HasKey("Coins_d_int_encryption_check"));

    // No caching: a change made behind the container's back is seen at once.
    Prefs::SetInt("Coins_d_int", 13);
    Prefs::SetFloat("VolumeMusic_d_float", 0.25f);
    EXPECT_EQ(data.Coins(), 13);
    EXPECT_EQ(data.VolumeMusic(), 0.25f);
    EXPECT_EQ(data.Level(), 7);
    EXPECT_EQ(data.VolumeSound(), 0.5f);
}

TEST_F(DataManagerTest, AContainerWhoseManagerIsGoneThrowsInsteadOfTouchingFreedMemory) {
    DataManager* service = CreateService();
    ::DataContainer data{Engine::Ref<IDataManager>(service)};
    data.SetCoins(3);
    EXPECT_EQ(data.Coins(), 3);
    // The container holds a Ref to the service, so after this call it can detect that the target
    // is gone.
    GameObject::DestroyImmediate(&service->GetGameObject());
    EXPECT_THROW(data.Coins(), Engine::NullReferenceError);
    EXPECT_EQ(DataManager::Instance(), nullptr);
}

// ---- display text of saved values ----

TEST_F(DataManagerTest, GetKeyValueShowsTheSavedValuesOfTheRealKeys) {
    std::string value = "stale";
    bool json = true;
    // No service exists yet, and the missing entry reads as 0.
    ASSERT_TRUE(DataManager::GetKeyValue(PrefsKey::Level_d_int, value, json));
    EXPECT_EQ(value, "0");
    EXPECT_FALSE(json);

    ::DataContainer& data = CreateService()->DataContainer();
    data.SetLevel(17);
    data.SetVolumeSound(0.25f);
    ASSERT_TRUE(DataManager::GetKeyValue(PrefsKey::Level_d_int, value, json));
    EXPECT_EQ(value, "17");
    ASSERT_TRUE(DataManager::GetKeyValue(PrefsKey::VolumeSound_d_float, value, json));
    EXPECT_EQ(value, "0.25");
    EXPECT_FALSE(json);
}

TEST_F(DataManagerTest, GetKeyValueFailsForAValueWithoutAMember) {
    std::string value = "stale";
    bool json = true;
    EXPECT_FALSE(DataManager::GetKeyValue(static_cast<PrefsKey>(99), value, json));
    // Both outputs are reset even on failure.
    EXPECT_EQ(value, "");
    EXPECT_FALSE(json);
}

TEST_F(DataManagerTest, TheTypeWordDecidesHowAValueIsShown) {
    struct Case {
        const char* type;
        std::function<void(IPrefsManager&)> write;
        const char* expected;
        bool json;
    };
    // One key serves all cases: the type word is passed separately, so the int in the key's own
    // name plays no part.
    const PrefsKey key = PrefsKey::Coins_d_int;
    // Type words work with a small or capital first letter. A bool is stored as an int and only 1
    // reads as true, so 2 shows false. Words outside the basic types, here Vector3 and record,
    // show the saved text as it is and mark it as JSON, even when nothing is saved.
    const Case cases[] = {
        {"int", [&](IPrefsManager& s) { s.SetInt(key, -42); }, "-42", false},
        {"Int", [&](IPrefsManager& s) { s.SetInt(key, 42); }, "42", false},
        {"int", [](IPrefsManager&) {}, "0", false},
        {"float", [&](IPrefsManager& s) { s.SetFloat(key, 0.5f); }, "0.5", false},
        {"Float", [&](IPrefsManager& s) { s.SetFloat(key, -2.0f); }, "-2", false},
        {"bool", [&](IPrefsManager& s) { s.SetInt(key, 1); }, "true", false},
        {"Bool", [&](IPrefsManager& s) { s.SetInt(key, 2); }, "false", false},
        {"bool", [&](IPrefsManager& s) { s.SetInt(key, 0); }, "false", false},
        {"bool", [](IPrefsManager&) {}, "false", false},
        {"string", [&](IPrefsManager& s) { s.SetString(key, "hello"); }, "hello", false},
        {"String", [&](IPrefsManager& s) { s.SetString(key, "{not json"); }, "{not json", false},
        {"Vector3",
         [&](IPrefsManager& s) {
             s.Set(key, std::vector<int>{1, 2});
         },
         "[1,2]", true},
        {"record", [](IPrefsManager&) {}, "", true},
    };
    DefaultPrefsManager plain{std::make_shared<EngineJsonConverter>()};
    EncryptedPrefs checked{std::make_shared<EngineJsonConverter>()};
    // The encrypted store checks the type word too, so its pass shows that each value is read back
    // as the type it was written with.
    for (IPrefsManager* store : {static_cast<IPrefsManager*>(&plain), static_cast<IPrefsManager*>(&checked)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.type) + " -> " + c.expected);
            // The cases share one key, and those that write nothing depend on an empty store.
            Prefs::DeleteAll();
            c.write(*store);
            std::string value = "stale";
            // Starts as the opposite of the expected flag, so an unset output fails.
            bool json = !c.json;
            DataManager::ReadKeyValue(*store, key, c.type, value, json);
            EXPECT_EQ(value, c.expected);
            EXPECT_EQ(json, c.json);
        }
    }
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Lumeno::Testing
