/*
 * Checks that the plain store is a thin layer over Prefs: values go in under the key's member name
 * without companion entries, and changes made directly in Prefs are seen on the next read.
 */
#include "framework/persistence/DefaultPrefsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "PrefsFixture.h"
#include "framework/util/EngineJsonConverter.h"
#include "platform/prefs/Prefs.h"

namespace Lumeno::Testing {
namespace {

using Engine::Prefs;

class DefaultPrefsManagerTest : public PrefsFixture {
protected:
    DefaultPrefsManager store{std::make_shared<EngineJsonConverter>()};
};

TEST_F(DefaultPrefsManagerTest, WritesEachValueUnderTheMemberNameAndNothingElse) {
    store.SetInt(PrefsKey::Coins_d_int, 12);
    store.SetFloat(PrefsKey::VolumeSound_d_float, 0.5f);
    // The type word in a key name is not enforced; a string goes under a float key just as well.
    store.SetString(PrefsKey::VolumeMusic_d_float, "loud");
    EXPECT_EQ(Prefs::GetInt("Coins_d_int", -1), 12);
    EXPECT_EQ(Prefs::GetFloat("VolumeSound_d_float", -1.0f), 0.5f);
    EXPECT_EQ(Prefs::GetString("VolumeMusic_d_float", "none"), "loud");
    for (const char* companion : {"Coins_d_int_encryption_check", "Coins_d_int_used_key"})
        EXPECT_FALSE(Prefs::HasKey(companion)) << companion;
}

TEST_F(DefaultPrefsManagerTest, ReadsEntriesWrittenOutsideIt) {
    Prefs::SetInt("Level_d_int", 7);
    Prefs::SetFloat("VolumeMusic_d_float", 0.75f);
    EXPECT_EQ(store.GetInt(PrefsKey::Level_d_int, -1), 7);
    EXPECT_EQ(store.GetFloat(PrefsKey::VolumeMusic_d_float), 0.75f);
    Prefs::SetInt("Level_d_int", 8);
    EXPECT_EQ(store.GetInt(PrefsKey::Level_d_int), 8);
}

TEST_F(DefaultPrefsManagerTest, AnEntryOfAnotherTypeReadsAsTheDefault) {
    // The text 7 is not converted to a number: an entry counts only when read as the type it was
    // saved with.
    Prefs::SetString("Level_d_int", "7");
    EXPECT_EQ(store.GetInt(PrefsKey::Level_d_int, -1), -1);
    EXPECT_EQ(store.GetFloat(PrefsKey::Level_d_int, -1.0f), -1.0f);
}

}  // namespace
}  // namespace Lumeno::Testing
