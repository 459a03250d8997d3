/*
 * Checks how two optional setting texts, a private key and a comma-separated key list, become a
 * complete set of secrets. Each text is judged separately: a valid one replaces the built-in
 * value, while an absent or empty one is passed over silently. A malformed one keeps the built-in
 * value and logs one error naming the setting without its content. Since a refused text and a
 * missing one give the same result, the tests read the world's log to tell them apart.
 */
#include "framework/persistence/PrefsSecrets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/TestWorld.h"

namespace Lumeno::Testing {
namespace {

// Comparisons go through EXPECT_TRUE so a failure never prints a secret.
class PrefsSecretsTest : public Engine::Testing::TestWorld {};

// Ten keys of eight characters. The two lists below are built from it during start-up in order of
// definition, so it has to stay above them.
const std::string kTenKeys =
    "aaaaaaaa,bbbbbbbb,cccccccc,dddddddd,eeeeeeee,ffffffff,gggggggg,hhhhhhhh,iiiiiiii,jjjjjjjj";
const std::string kElevenKeys = kTenKeys + ",kkkkkkkk";
const std::string kTrailingComma = kTenKeys + ",";

// Writes the keys in the form FromSettings reads: commas between them, no spaces, and none before
// the first because the text is still empty then.
std::string Joined(const PrefsSecrets& secrets) {
    std::string text;
    for (const auto& key : secrets.keys) text += (text.empty() ? "" : ",") + key;
    return text;
}

TEST_F(PrefsSecretsTest, BuiltInTextsAreValidDistinctSettings) {
    const PrefsSecrets defaults = PrefsSecrets::Defaults();
    EXPECT_EQ(defaults.privateKey.size(), PrefsSecrets::kPrivateKeyLength);
    for (const auto& key : defaults.keys) EXPECT_EQ(key.size(), PrefsSecrets::kKeyLength);
    // A repeated key would collapse in the set and make it smaller than the key count.
    EXPECT_EQ(std::set<std::string>(defaults.keys.begin(), defaults.keys.end()).size(), PrefsSecrets::kKeyCount);
    EXPECT_TRUE(PrefsSecrets::FromSettings(defaults.privateKey.c_str(), Joined(defaults).c_str()) == defaults);
    // The equality above would also hold if the texts had been refused, because the fallback is
    // the same value. Only the empty log shows they were accepted.
    EXPECT_TRUE(log.empty());
}

TEST_F(PrefsSecretsTest, ValidSettingsReplaceTheBuiltInTexts) {
    // Twenty characters with a space and punctuation; a comma is allowed here because this text is
    // not split.
    const PrefsSecrets secrets = PrefsSecrets::FromSettings("ABCDEFGHIJ klmnop,.!", kTenKeys.c_str());
    EXPECT_EQ(secrets.privateKey, "ABCDEFGHIJ klmnop,.!");
    EXPECT_EQ(secrets.keys[0], "aaaaaaaa");
    EXPECT_EQ(secrets.keys[9], "jjjjjjjj");
    EXPECT_TRUE(log.empty());
    const PrefsSecrets onlyKeys = PrefsSecrets::FromSettings(nullptr, kTenKeys.c_str());
    EXPECT_TRUE(onlyKeys.privateKey == PrefsSecrets::Defaults().privateKey);
    EXPECT_EQ(onlyKeys.keys[4], "eeeeeeee");
}

TEST_F(PrefsSecretsTest, InvalidSettingsFallBackToTheBuiltInTextsWithOneLineThatHidesTheValue) {
    struct Case {
        const char* what;
        const char* privateKey;
        const char* keys;
        bool privateKeyRefused;
        bool keysRefused;
    };
    // The accented letter takes two bytes, so that text has 18 + 2 = 20 bytes, and the tab text
    // has 10 + 1 + 9 = 20. Both have the right length and are refused for their content alone.
    // Keys are not trimmed: a space after the comma makes a key of nine.
    const Case cases[] = {
        {"both unset", nullptr, nullptr, false, false},
        {"both empty", "", "", false, false},
        {"private key of 19", "0123456789012345678", nullptr, true, false},
        {"private key of 21", "012345678901234567890", nullptr, true, false},
        {"private key with a non-ASCII letter", "012345678901234567\xc3\xa9", nullptr, true, false},
        {"private key with a tab", "0123456789\t012345678", nullptr, true, false},
        {"nine keys", nullptr, "aaaaaaaa,bbbbbbbb,cccccccc,dddddddd,eeeeeeee,ffffffff,gggggggg,hhhhhhhh,iiiiiiii",
         false, true},
        {"eleven keys", nullptr, kElevenKeys.c_str(), false, true},
        {"trailing comma", nullptr, kTrailingComma.c_str(), false, true},
        {"empty key", nullptr, "aaaaaaaa,,cccccccc,dddddddd,eeeeeeee,ffffffff,gggggggg,hhhhhhhh,iiiiiiii,jjjjjjjj",
         false, true},
        {"key of 7", nullptr,
         "aaaaaaa,bbbbbbbb,cccccccc,dddddddd,eeeeeeee,ffffffff,gggggggg,hhhhhhhh,iiiiiiii,jjjjjjjj", false, true},
        {"space after comma", nullptr,
         "aaaaaaaa, bbbbbbbb,cccccccc,dddddddd,eeeeeeee,ffffffff,gggggggg,hhhhhhhh,iiiiiiii,jjjjjjjj", false, true},
        {"both invalid", "short", "short", true, true},
    };
    const PrefsSecrets defaults = PrefsSecrets::Defaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const PrefsSecrets secrets = PrefsSecrets::FromSettings(c.privateKey, c.keys);
        EXPECT_TRUE(secrets == defaults);
        const auto errors = LinesOf(Engine::LogType::Error);
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(c.privateKeyRefused) + c.keysRefused);
        // No other kind of line may be logged beside the errors.
        EXPECT_EQ(log.size(), errors.size());
        // The private key is reported before the key list, so the list's error is at index 1 when
        // both are refused and at index 0 otherwise.
        std::size_t next = 0;
        if (c.privateKeyRefused) {
            EXPECT_NE(errors[next].find("TARVEX_PREFS_PRIVATE_KEY"), std::string::npos) << errors[next];
            EXPECT_EQ(errors[next].find(c.privateKey), std::string::npos) << "the refused value is not shown";
            ++next;
        }
        if (c.keysRefused) {
            EXPECT_NE(errors[next].find("TARVEX_PREFS_KEYS"), std::string::npos) << errors[next];
            EXPECT_EQ(errors[next].find(c.keys), std::string::npos) << "the refused value is not shown";
        }
    }
}

}  // namespace
}  // namespace Lumeno::Testing
