/*
 * On/off switches for sound, music and haptics are flipped, and the tests compare three things:
 * the switch's own state, the saved value and the label text. The fixture adds a data manager on
 * top of the preferences fixture, and Make builds a switch with its label on one object. Saved
 * values are read back through Data, which fetches the container anew on each call and so also
 * works after the preferences were closed and reopened.
 */
#include "framework/ui/SettingSwitch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../persistence/PrefsFixture.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/PointerEventData.h"

using namespace Engine;
using Lumeno::SettingSwitch;
using Setting = SettingSwitch::Setting;

namespace {

class SettingSwitchTest : public Lumeno::Testing::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        GameObject::Create("DataManager")->AddComponent<Lumeno::DataManager>();
    }
    static DataContainer& Data() { return Lumeno::DataManager::Instance()->DataContainer(); }
    SettingSwitch* Make(Setting setting, const char* caption) {
        GameObject* g = GameObject::Create(caption);
        // The member refers to the label of the newest switch, so a test has to check it before
        // making another.
        label = g->AddComponent<UIText>();
        auto* s = g->AddComponent<SettingSwitch>();
        s->settings = {.setting = setting, .caption = caption, .label = label};
        return s;
    }
    UIText* label = nullptr;
};

}  // namespace

TEST_F(SettingSwitchTest, EachSwitchFlipsItsSavedValueAndSaysSo) {
    // A partial volume counts as on, but switching off and on again writes 1 and does not bring
    // back 0.7.
    Data().SetVolumeSound(0.7f);
    Data().SetVolumeMusic(1);
    const struct {
        Setting setting;
        const char* caption;
        std::function<bool()> saved;
    } cases[] = {
        {Setting::Sound, "Sound", [] { return Data().VolumeSound() == 1.f; }},
        {Setting::Music, "Music", [] { return Data().VolumeMusic() == 1.f; }},
        {Setting::Haptics, "Haptics", [] { return Data().HapticsEnabled(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SettingSwitch* s = Make(c.setting, c.caption);
        // Make fills in the settings after the component was added to an active object.
        // Deactivating and reactivating lets the switch write its label with the settings in
        // place, before any click.
        s->GetGameObject().SetActive(false);
        s->GetGameObject().SetActive(true);
        EXPECT_TRUE(s->IsOn()) << "on: a volume above 0, haptics never switched off";
        EXPECT_EQ(label->text, std::string(c.caption) + ": on");
        s->OnClick(PointerEventData{});
        EXPECT_FALSE(s->IsOn());
        EXPECT_FALSE(c.saved());
        EXPECT_EQ(label->text, std::string(c.caption) + ": off");
        s->OnClick(PointerEventData{});
        EXPECT_TRUE(c.saved()) << "on again writes the full value";
        EXPECT_EQ(label->text, std::string(c.caption) + ": on");
    }
}

TEST_F(SettingSwitchTest, TheSwitchesAreKeptAcrossRuns) {
    // Starting from full volume ensures that a 0 found later was written by the switch.
    Data().SetVolumeSound(1);
    Data().SetVolumeMusic(1);
    for (Setting setting : {Setting::Sound, Setting::Music, Setting::Haptics}) Make(setting, "S")->SetOn(false);
    // The folder is read while the preferences are still open, and is needed to open the same file
    // again.
    const std::filesystem::path dir = Prefs::FilePath().parent_path();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 0.f);
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 0.f);
    EXPECT_FALSE(Data().HapticsEnabled());
    // A second round in the reopened file checks that a value loaded from disk can be overwritten
    // and saved again.
    Data().SetVolumeSound(1);
    Make(Setting::Sound, "S")->SetOn(false);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 0.f);
    // The fallback of -1 keeps a missing entry apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt("Haptics_d_int", -1), 0) << "under its own key";
}
