/*
 * Checks a store that saves each value readable in Prefs, beside a digest and the index of the key
 * used for it. On reading, the digest has to match again, and a mismatch gives the caller's
 * default without logging an error. Tests write through the store, alter the raw entries through
 * Prefs and read back through the store. The digest covers the type word, the secrets and a text
 * form of the value, so a change in one of these makes the read fail.
 */
#include "framework/persistence/EncryptedPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "PrefsFixture.h"
#include "TestConverters.h"
#include "framework/persistence/DefaultPrefsManager.h"
#include "framework/persistence/PrefsSecrets.h"
#include "framework/util/EngineJsonConverter.h"
#include "platform/core/Md5.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"

namespace Lumeno::Testing {
namespace {

using Engine::Prefs;

class EncryptedPrefsTest : public PrefsFixture {
protected:
    // Shared with the store so that a test can count how often it deserializes.
    std::shared_ptr<CountingJsonConverter> converter = std::make_shared<CountingJsonConverter>();
    EncryptedPrefs store{converter};

    // Rebuilds the digest apart from the store: type word, private key, the secret chosen by index
    // and the value text, joined by underscores and run through MD5. An index outside the list
    // throws in at().
    static std::string ExpectedDigest(const std::string& type, int index, const std::string& value) {
        const PrefsSecrets& secrets = PrefsSecrets::Current();
        return Engine::Md5Hex(type + "_" + secrets.privateKey + "_" + secrets.keys.at(static_cast<std::size_t>(index)) +
                              "_" + value);
    }
};

TEST_F(EncryptedPrefsTest, WritesTheValueInClearWithItsDigestAndKeyIndex) {
    store.SetInt(PrefsKey::Coins_d_int, 120);
    EXPECT_EQ(Prefs::GetInt("Coins_d_int"), 120);
    // A result of -1 means a missing entry and stops the test below, before it is used as an
    // index.
    const int index = Prefs::GetInt("Coins_d_int_used_key", -1);
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 9);
    const std::string digest = Prefs::GetString("Coins_d_int_encryption_check");
    // MD5 gives 16 bytes, two hex digits each.
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(digest == ExpectedDigest("int", index, "120"));
    EXPECT_EQ(store.GetInt(PrefsKey::Coins_d_int, -1), 120);
}

TEST_F(EncryptedPrefsTest, DigestsCoverTypeWordAndValueText) {
    store.SetFloat(PrefsKey::VolumeSound_d_float, 0.25f);
    store.SetString(PrefsKey::VolumeMusic_d_float, "hello");
    store.Set(PrefsKey::Level_d_int, Record{"r", 1, {}});
    const auto check = [](const char* key, const std::string& type, const std::string& valueText) {
        const int index = Prefs::GetInt(std::string(key) + "_used_key");
        EXPECT_TRUE(Prefs::GetString(std::string(key) + "_encryption_check") == ExpectedDigest(type, index, valueText))
            << key;
    };
    // A float enters the digest as thousandths: 0.25 * 1000 = 250.
    check("VolumeSound_d_float", "float", "250");
    check("VolumeMusic_d_float", "string", "hello");
    // A generic value is digested as a string, with its saved JSON as the text.
    check("Level_d_int", "string", Prefs::GetString("Level_d_int"));
}

TEST_F(EncryptedPrefsTest, TamperedRecordsReadAsTheDefault) {
    struct Case {
        const char* what;
        std::function<void()> tamper;
        int expected;
    };
    const Case cases[] = {
        {"untouched", [] {}, 120},
        {"value changed", [] { Prefs::SetInt("Coins_d_int", 121); }, -1},
        {"value deleted", [] { Prefs::DeleteKey("Coins_d_int"); }, -1},
        {"value rewritten as text", [] { Prefs::SetString("Coins_d_int", "120"); }, -1},
        {"digest deleted", [] { Prefs::DeleteKey("Coins_d_int_encryption_check"); }, -1},
        {"digest altered",
         [] {
             std::string digest = Prefs::GetString("Coins_d_int_encryption_check");
             // Picks a digit that surely differs, so the digest cannot stay unchanged.
             digest[0] = digest[0] == '0' ? '1' : '0';
             Prefs::SetString("Coins_d_int_encryption_check", digest);
         },
         -1},
        {"other key index",
         [] { Prefs::SetInt("Coins_d_int_used_key", (Prefs::GetInt("Coins_d_int_used_key") + 1) % 10); }, -1},
        {"key index 10", [] { Prefs::SetInt("Coins_d_int_used_key", 10); }, -1},
        {"key index -1", [] { Prefs::SetInt("Coins_d_int_used_key", -1); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes value, digest and index anew, which undoes the tampering of the case before.
        store.SetInt(PrefsKey::Coins_d_int, 120);
        c.tamper();
        EXPECT_EQ(store.GetInt(PrefsKey::Coins_d_int, -1), c.expected);
        // Without a given default a failed check yields 0.
        EXPECT_EQ(store.GetInt(PrefsKey::Coins_d_int), c.expected == -1 ? 0 : c.expected);
    }
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << "failed checks are silent";
}

TEST_F(EncryptedPrefsTest, FloatsAreCheckedToThreeDecimals) {
    struct Case {
        float storedOutside;
        bool passes;
    };
    // The thousandths are cut, not rounded: 0.2509 gives 250 and passes, 0.2499 gives 249 and
    // fails.
    const Case cases[] = {{0.25f, true},    {0.2505f, true}, {0.2509f, true},
                          {0.2499f, false}, {0.3f, false},   {-0.25f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedOutside);
        store.SetFloat(PrefsKey::VolumeSound_d_float, 0.25f);
        EXPECT_EQ(store.GetFloat(PrefsKey::VolumeSound_d_float), 0.25f);
        Prefs::SetFloat("VolumeSound_d_float", c.storedOutside);
        // A passing read returns what Prefs holds now, so 0.2505 comes back rather than the 0.25
        // saved through the store.
        EXPECT_EQ(store.GetFloat(PrefsKey::VolumeSound_d_float, -1.0f), c.passes ? c.storedOutside : -1.0f);
    }
}

TEST_F(EncryptedPrefsTest, TamperedStringsReadAsTheDefault) {
    store.SetString(PrefsKey::VolumeMusic_d_float, "gold");
    EXPECT_EQ(store.GetString(PrefsKey::VolumeMusic_d_float, "none"), "gold");
    Prefs::SetString("VolumeMusic_d_float", "gold!");
    EXPECT_EQ(store.GetString(PrefsKey::VolumeMusic_d_float, "none"), "none");
    EXPECT_EQ(store.GetString(PrefsKey::VolumeMusic_d_float), "");
}

TEST_F(EncryptedPrefsTest, AValueCheckedAsOneTypeDoesNotPassAsAnother) {
    // Zero has the text 0 both as an int and as thousandths, so the value text alone could not
    // tell the two apart; the digest also covers the type word.
    store.SetInt(PrefsKey::Coins_d_int, 0);
    EXPECT_EQ(store.GetInt(PrefsKey::Coins_d_int, -1), 0);
    EXPECT_EQ(store.GetFloat(PrefsKey::Coins_d_int, -1.0f), -1.0f);
    EXPECT_EQ(store.GetString(PrefsKey::Coins_d_int, "none"), "none");
}

TEST_F(EncryptedPrefsTest, ValuesWrittenByThePlainStoreReadAsTheDefaultUntilRewritten) {
    DefaultPrefsManager plain{std::make_shared<EngineJsonConverter>()};
    plain.SetInt(PrefsKey::Coins_d_int, 50);
    // HasKey looks for the value without checking its digest, so it can be true while reads give
    // the default.
    EXPECT_TRUE(store.HasKey(PrefsKey::Coins_d_int));
    EXPECT_EQ(store.GetInt(PrefsKey::Coins_d_int, -1), -1);
    store.SetInt(PrefsKey::Coins_d_int, 50);
    EXPECT_EQ(store.GetInt(PrefsKey::Coins_d_int, -1), 50);
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesTheValueAndBothCompanions) {
    store.SetInt(PrefsKey::Coins_d_int, 120);
    store.SetInt(PrefsKey::Level_d_int, 3);
    store.DeleteKey(PrefsKey::Coins_d_int);
    for (const char* key : {"Coins_d_int", "Coins_d_int_encryption_check", "Coins_d_int_used_key"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_FALSE(store.HasKey(PrefsKey::Coins_d_int));
    EXPECT_EQ(store.GetInt(PrefsKey::Level_d_int, -1), 3);
}

TEST_F(EncryptedPrefsTest, FailedCheckOnAGenericValueNeverReachesTheConverter) {
    const Record record{"runner", 7, {1.0f}};
    store.Set(PrefsKey::Level_d_int, record);
    EXPECT_EQ(store.Get<Record>(PrefsKey::Level_d_int), record);
    // Still well-formed JSON for a Record, so only the digest can reject it.
    Prefs::SetString("Level_d_int", Record{"runner", 9999, {1.0f}}.ToJson().Dump());
    // Taken after the successful read above, so that only the failing reads are counted.
    const int before = converter->deserializeCalls;
    const Record fallback{"fallback", 0, {}};
    EXPECT_EQ(store.Get(PrefsKey::Level_d_int, fallback), fallback);
    EXPECT_EQ(store.Get<Record>(PrefsKey::Level_d_int), Record{});
    EXPECT_EQ(converter->deserializeCalls, before);
}

TEST_F(EncryptedPrefsTest, RewritesPickVariousKeysAndEachReadsBack) {
    // A fixed seed makes the choice of keys repeatable, so the count of different indices does not
    // vary from run to run.
    Engine::Random::InitState(7);
    std::set<std::string> digests;
    std::set<int> indices;
    for (int i = 0; i < 20; ++i) {
        store.SetInt(PrefsKey::Coins_d_int, 33);
        ASSERT_EQ(store.GetInt(PrefsKey::Coins_d_int, -1), 33);
        indices.insert(Prefs::GetInt("Coins_d_int_used_key", -1));
        digests.insert(Prefs::GetString("Coins_d_int_encryption_check"));
    }
    EXPECT_GT(indices.size(), 3u);
    // The type and value stay the same, so the digest changes only with the index.
    EXPECT_EQ(digests.size(), indices.size()) << "one digest per key index";
    EXPECT_GE(*indices.begin(), 0);
    EXPECT_LE(*indices.rbegin(), 9);
}

TEST_F(EncryptedPrefsTest, AnotherInstanceAndARestartReadTheSameRecords) {
    store.SetInt(PrefsKey::Coins_d_int, 120);
    store.SetFloat(PrefsKey::VolumeSound_d_float, 0.5f);
    // Read before closing, since the directory is needed to open the same file again.
    const auto dir = Prefs::FilePath().parent_path();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    // A new object with its own converter: reading needs the saved entries and the secrets,
    // nothing kept in the first store.
    EncryptedPrefs other{std::make_shared<EngineJsonConverter>()};
    EXPECT_EQ(other.GetInt(PrefsKey::Coins_d_int, -1), 120);
    EXPECT_EQ(other.GetFloat(PrefsKey::VolumeSound_d_float, -1.0f), 0.5f);
}

}  // namespace
}  // namespace Lumeno::Testing
