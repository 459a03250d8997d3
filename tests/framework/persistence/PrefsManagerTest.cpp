// Behaviour both preference stores share: defaults for missing values, typed and generic round
// trips, key removal and clearing.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "PrefsFixture.h"
#include "TestConverters.h"
#include "framework/persistence/DefaultPrefsManager.h"
#include "framework/persistence/EncryptedPrefs.h"
#include "platform/core/Errors.h"
#include "platform/prefs/Prefs.h"

namespace Lumeno::Testing {
namespace {

using Engine::Prefs;

// Runs each test below once per store type, so the two stores are held to the same behaviour. Both
// members are built with the fixture object, before SetUp opens the preference store, so
// constructing a store must not depend on an open one.
template <class Store>
class PrefsManagerTest : public PrefsFixture {
protected:
    // Declared before the store because members are initialised in order and the store's
    // initialiser reads it. The test keeps this pointer to read the call counts afterwards.
    std::shared_ptr<CountingJsonConverter> converter = std::make_shared<CountingJsonConverter>();
    Store store{converter};
};

using Stores = ::testing::Types<DefaultPrefsManager, EncryptedPrefs>;
TYPED_TEST_SUITE(PrefsManagerTest, Stores);

// Every read comes in pairs: without a default it gives the type's zero value, with one it gives
// that default back. The suffix in a key's name does not bind the type, since VolumeMusic_d_float
// is read as text here.
TYPED_TEST(PrefsManagerTest, MissingValuesReadAsTheReadsDefaultWithoutAskingTheConverter) {
    auto& s = this->store;
    const Record fallback{"fallback", 3, {1.5f}};
    EXPECT_EQ(s.GetInt(PrefsKey::Coins_d_int), 0);
    EXPECT_EQ(s.GetInt(PrefsKey::Coins_d_int, -5), -5);
    EXPECT_EQ(s.GetFloat(PrefsKey::VolumeSound_d_float), 0.0f);
    EXPECT_EQ(s.GetFloat(PrefsKey::VolumeSound_d_float, 2.5f), 2.5f);
    EXPECT_EQ(s.GetString(PrefsKey::VolumeMusic_d_float), "");
    EXPECT_EQ(s.GetString(PrefsKey::VolumeMusic_d_float, "none"), "none");
    EXPECT_EQ(s.Get(PrefsKey::Level_d_int, fallback), fallback);
    // The store's type depends on the template parameter, so an explicit type argument needs the
    // extra template keyword to parse.
    EXPECT_EQ(s.template Get<Record>(PrefsKey::Level_d_int), Record{});
    EXPECT_FALSE(s.HasKey(PrefsKey::Level_d_int));
    EXPECT_EQ(this->converter->deserializeCalls, 0);
    EXPECT_TRUE(this->LinesOf(Engine::LogType::Error).empty());
}

TYPED_TEST(PrefsManagerTest, TypedValuesReadBackExactly) {
    auto& s = this->store;
    for (int value : {0, -7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        s.SetInt(PrefsKey::Coins_d_int, value);
        // The default 1 is not among the written values, so a write that got lost cannot pass as a
        // correct read; for 0 the read without a default could not tell.
        EXPECT_EQ(s.GetInt(PrefsKey::Coins_d_int, 1), value);
        EXPECT_EQ(s.GetInt(PrefsKey::Coins_d_int), value);
    }
    // Compared without tolerance. A store that shortened 123456.789f to six digits would read back
    // 123457 and fail.
    for (float value : {0.0f, 0.25f, -1.5f, 123456.789f}) {
        s.SetFloat(PrefsKey::VolumeSound_d_float, value);
        EXPECT_EQ(s.GetFloat(PrefsKey::VolumeSound_d_float, 9.0f), value);
        EXPECT_EQ(s.GetFloat(PrefsKey::VolumeSound_d_float), value);
    }
    // The third literal is split after \x9f because a hex escape swallows every hex digit that
    // follows, and the e would become part of it. The single space must not be treated as empty
    // text.
    for (const char* value : {"plain", "{\"braces\": [1]}",
                              "gr\xc3\xbc\xc3\x9f"
                              "e_",
                              " "}) {
        s.SetString(PrefsKey::VolumeMusic_d_float, value);
        EXPECT_EQ(s.GetString(PrefsKey::VolumeMusic_d_float, "d"), value);
        EXPECT_EQ(s.GetString(PrefsKey::VolumeMusic_d_float), value);
    }
    EXPECT_TRUE(s.HasKey(PrefsKey::Coins_d_int));
}

TYPED_TEST(PrefsManagerTest, GenericValuesTravelAsJsonText) {
    auto& s = this->store;
    const Record record{"runner", 42, {0.5f, -2.0f}};
    s.Set(PrefsKey::Level_d_int, record);
    EXPECT_EQ(this->converter->serializeCalls, 1);
    // Reads past the store under test, straight from the engine store under the key's name.
    // Comparing parsed values keeps spacing and member order out of the result.
    EXPECT_EQ(Engine::JsonValue::Parse(Prefs::GetString("Level_d_int")), record.ToJson());
    EXPECT_EQ(s.template Get<Record>(PrefsKey::Level_d_int), record);
    EXPECT_EQ(s.Get(PrefsKey::Level_d_int, Record{"other", 1, {}}), record);
    // Two reads make two conversions, so the parsed value is not cached.
    EXPECT_EQ(this->converter->deserializeCalls, 2);
}

// Empty text is a present value for HasKey but counts as missing for the generic reads, which give
// 17 and 0 without trying to parse it.
TYPED_TEST(PrefsManagerTest, EmptyTextReadsAsTheDefaultWithoutAskingTheConverter) {
    auto& s = this->store;
    s.SetString(PrefsKey::Level_d_int, "");
    EXPECT_TRUE(s.HasKey(PrefsKey::Level_d_int));
    EXPECT_EQ(s.Get(PrefsKey::Level_d_int, 17), 17);
    EXPECT_EQ(s.template Get<int>(PrefsKey::Level_d_int), 0);
    EXPECT_EQ(this->converter->deserializeCalls, 0);
}

TYPED_TEST(PrefsManagerTest, TextThatDoesNotConvertGivesTheDefaultAndOneErrorLineAndIsKept) {
    struct Case {
        const char* text;
    };
    // Three ways to fail: text that is not JSON, JSON of the wrong kind, and an object that lacks
    // score and marks.
    const Case cases[] = {{"{not json"}, {"\"a string, not a record\""}, {"{\"name\":\"x\"}"}};
    const Record fallback{"fallback", 1, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing per case keeps the count of one error line from adding up over the loop.
        this->log.clear();
        auto& s = this->store;
        s.SetString(PrefsKey::Level_d_int, c.text);
        EXPECT_EQ(s.Get(PrefsKey::Level_d_int, fallback), fallback);
        const auto errors = this->LinesOf(Engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Level_d_int"), std::string::npos) << errors[0];
        EXPECT_EQ(s.GetString(PrefsKey::Level_d_int), c.text);
    }
}

TYPED_TEST(PrefsManagerTest, DeleteKeyRemovesOnlyThatValue) {
    auto& s = this->store;
    s.SetInt(PrefsKey::Coins_d_int, 5);
    s.SetInt(PrefsKey::Level_d_int, 6);
    s.DeleteKey(PrefsKey::Coins_d_int);
    EXPECT_FALSE(s.HasKey(PrefsKey::Coins_d_int));
    EXPECT_EQ(s.GetInt(PrefsKey::Coins_d_int, -1), -1);
    EXPECT_EQ(s.GetInt(PrefsKey::Level_d_int, -1), 6);
}

TYPED_TEST(PrefsManagerTest, ClearRemovesEveryEntryOfTheEngineStore) {
    auto& s = this->store;
    s.SetInt(PrefsKey::Coins_d_int, 5);
    // Written directly to the engine store, so these entries are unknown to the manager, yet Clear
    // takes them as well.
    Prefs::SetInt("Foreign", 1);
    Prefs::SetString("Another_thing", "x");
    s.Clear();
    for (const char* key : {"Coins_d_int", "Foreign", "Another_thing"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

// The refusal comes from the constructor, not from the first generic read or write.
TYPED_TEST(PrefsManagerTest, RefusesANullConverter) { EXPECT_THROW(TypeParam{nullptr}, Engine::ArgumentError); }

}  // namespace
}  // namespace Lumeno::Testing
