/*
 * Turns each getter and setter into a single read or write on the plain preference store, which
 * Store looks up anew on each call. Values pass through unchecked, so ranges are up to the
 * callers. The defaults for unwritten keys live in the getters.
 */
#include "framework/persistence/DataContainer.h"

#include "platform/core/Errors.h"

DataContainer::DataContainer(Engine::Ref<Lumeno::IDataManager> dataManager) : _dataManager(dataManager) {}

std::shared_ptr<Lumeno::IPrefsManager> DataContainer::Store() const {
    // The local shared pointer keeps the store alive for the whole call, even if the manager lets
    // go of it meanwhile.
    std::shared_ptr<Lumeno::IPrefsManager> store = _dataManager->DefaultPrefsManager();
    if (!store) throw Engine::NullReferenceError("the data manager has no plain preference store");
    return store;
}

int DataContainer::Level() const { return Store()->GetInt(PrefsKey::Level_d_int, 0); }
void DataContainer::SetLevel(int value) { Store()->SetInt(PrefsKey::Level_d_int, value); }
float DataContainer::VolumeSound() const { return Store()->GetFloat(PrefsKey::VolumeSound_d_float, 0.0f); }
void DataContainer::SetVolumeSound(float value) { Store()->SetFloat(PrefsKey::VolumeSound_d_float, value); }
float DataContainer::VolumeMusic() const { return Store()->GetFloat(PrefsKey::VolumeMusic_d_float, 0.0f); }
void DataContainer::SetVolumeMusic(float value) { Store()->SetFloat(PrefsKey::VolumeMusic_d_float, value); }
int DataContainer::Coins() const { return Store()->GetInt(PrefsKey::Coins_d_int, 0); }
void DataContainer::SetCoins(int value) { Store()->SetInt(PrefsKey::Coins_d_int, value); }
// Kept as an int: the default 1 makes an unwritten switch read as on, and any number but 0 does
// too.
bool DataContainer::HapticsEnabled() const { return Store()->GetInt(PrefsKey::Haptics_d_int, 1) != 0; }
void DataContainer::SetHapticsEnabled(bool enabled) { Store()->SetInt(PrefsKey::Haptics_d_int, enabled ? 1 : 0); }
