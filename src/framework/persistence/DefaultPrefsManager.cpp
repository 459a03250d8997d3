/*
 * Passes each typed read and write straight to the engine's preference store, using the PrefsKey
 * member's name as the key string. Nothing is cached or checked on the way, so a read returns what
 * the store gives. These methods leave the converter alone; it serves the generic Get and Set of
 * the base class, which turn a value into JSON text and then go through GetString and SetString.
 */
#include "framework/persistence/DefaultPrefsManager.h"

#include "platform/core/Errors.h"
#include "platform/prefs/Prefs.h"

namespace Lumeno {

using Engine::Prefs;

DefaultPrefsManager::DefaultPrefsManager(std::shared_ptr<const IJsonConverter> jsonConverter)
    : _jsonConverter(std::move(jsonConverter)) {
    // Tests the member because the parameter has already been moved from. JsonConverter()
    // dereferences the pointer without a test and relies on this.
    if (!_jsonConverter) throw Engine::ArgumentError("DefaultPrefsManager needs a JSON converter");
}

int DefaultPrefsManager::GetInt(PrefsKey prefsKey) { return Prefs::GetInt(EnumToString(prefsKey)); }
int DefaultPrefsManager::GetInt(PrefsKey prefsKey, int defaultValue) {
    return Prefs::GetInt(EnumToString(prefsKey), defaultValue);
}
void DefaultPrefsManager::SetInt(PrefsKey prefsKey, int value) { Prefs::SetInt(EnumToString(prefsKey), value); }

float DefaultPrefsManager::GetFloat(PrefsKey prefsKey) { return Prefs::GetFloat(EnumToString(prefsKey)); }
float DefaultPrefsManager::GetFloat(PrefsKey prefsKey, float defaultValue) {
    return Prefs::GetFloat(EnumToString(prefsKey), defaultValue);
}
void DefaultPrefsManager::SetFloat(PrefsKey prefsKey, float value) { Prefs::SetFloat(EnumToString(prefsKey), value); }

std::string DefaultPrefsManager::GetString(PrefsKey prefsKey) { return Prefs::GetString(EnumToString(prefsKey)); }
std::string DefaultPrefsManager::GetString(PrefsKey prefsKey, std::string_view defaultValue) {
    return Prefs::GetString(EnumToString(prefsKey), defaultValue);
}
void DefaultPrefsManager::SetString(PrefsKey prefsKey, std::string_view value) {
    Prefs::SetString(EnumToString(prefsKey), value);
}

bool DefaultPrefsManager::HasKey(PrefsKey prefsKey) { return Prefs::HasKey(EnumToString(prefsKey)); }
void DefaultPrefsManager::DeleteKey(PrefsKey prefsKey) { Prefs::DeleteKey(EnumToString(prefsKey)); }
// The checked store writes to the same preference store, so its values and digests go too.
void DefaultPrefsManager::Clear() { Prefs::DeleteAll(); }

}  // namespace Lumeno
