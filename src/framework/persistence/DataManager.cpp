/*
 * Chooses a preference store for each key from the spelling of the key's name, and holds the
 * shared stores. ParseKeyString splits the name and GetManager turns the resulting store name into
 * a store object. Two paths build on them: GetKeyValue reads one value as text, and
 * BuildKeyManagers maps keys to stores at start-up. OnCreated claims the instance slot, fills that
 * map, then makes the shared stores and last the typed container. The lookup by store name also
 * works with no live manager, by making a store on the spot.
 */
#include "framework/persistence/DataManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/core/SingleInstance.h"
#include "framework/core/Log.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DefaultPrefsManager.h"
#include "framework/persistence/EncryptedPrefs.h"
#include "framework/util/EngineJsonConverter.h"
#include "platform/core/Errors.h"

namespace Lumeno {

// SingleInstance has one slot per type argument, so this must name the same type as the Claim in
// OnCreated.
IDataManager* DataManager::Instance() { return SingleInstance<IDataManager>::Get(); }

::DataContainer& DataManager::DataContainer() const {
    // Null until OnCreated has run to its end, and for good in a duplicate that lost the claim.
    if (!_dataContainer) throw Engine::NullReferenceError("the data manager is not created yet");
    return *_dataContainer;
}

// Splits names of the form property_type or property_tag_type. "Coins_d_int" gives "Coins", "int"
// and the default store, "Coins_int" gives the same, and "Name_e_string" gives the encrypted
// store.
bool DataManager::ParseKeyString(std::string_view keyEnumName, std::string& propertyName, std::string& type,
                                 std::string& prefsManagerName) {
    propertyName.clear();
    type.clear();
    prefsManagerName.clear();
    const std::size_t first = keyEnumName.find('_');
    if (first == std::string_view::npos) return false;
    const std::size_t last = keyEnumName.rfind('_');
    // A trailing underscore leaves no type, so the name is refused.
    if (last == keyEnumName.size() - 1) return false;
    propertyName = keyEnumName.substr(0, first);
    if (first == last) {
        type = keyEnumName.substr(first + 1);
        prefsManagerName = kDefaultPrefsManagerName;
        return true;
    }
    // The property part may not contain underscores itself: "Volume_Sound_d_float" has three and
    // fails. propertyName is already filled at this point, so callers must go by the return value.
    if (std::count(keyEnumName.begin(), keyEnumName.end(), '_') > 2) return false;
    type = keyEnumName.substr(last + 1);
    // Just the first letter of the middle part counts, so "Name_extra_string" also selects the
    // encrypted store.
    const char tag = keyEnumName[first + 1];
    prefsManagerName = (tag == 'e' || tag == 'E') ? kEncryptedPrefsManagerName : kDefaultPrefsManagerName;
    return true;
}

std::shared_ptr<IPrefsManager> DataManager::GetManager(std::string_view prefsManager) {
    IDataManager* instance = Instance();
    if (prefsManager == kEncryptedPrefsManagerName) {
        // Without a manager, or before its store is made, each call returns a new store object, so
        // callers cannot count on getting the same one twice.
        if (instance && instance->EncryptedPrefsManager()) return instance->EncryptedPrefsManager();
        return std::make_shared<EncryptedPrefs>(std::make_shared<EngineJsonConverter>());
    }
    if (prefsManager == kDefaultPrefsManagerName) {
        if (instance && instance->DefaultPrefsManager()) return instance->DefaultPrefsManager();
        return std::make_shared<Lumeno::DefaultPrefsManager>(std::make_shared<EngineJsonConverter>());
    }
    return nullptr;
}

std::shared_ptr<IPrefsManager> DataManager::GetManager(PrefsKey prefsKey) const {
    // Keys that BuildKeyManagers skipped are absent from the map and give null.
    const auto it = _keyManagers.find(prefsKey);
    return it == _keyManagers.end() ? nullptr : it->second;
}

bool DataManager::GetKeyValue(PrefsKey prefsKey, std::string& value, bool& json) {
    value.clear();
    json = false;
    std::string propertyName, type, prefsManagerName;
    // On failure value stays empty and json false, as cleared above.
    if (!ParseKeyString(EnumToString(prefsKey), propertyName, type, prefsManagerName)) return false;
    const std::shared_ptr<IPrefsManager> store = GetManager(prefsManagerName);
    if (!store) return false;
    ReadKeyValue(*store, prefsKey, type, value, json);
    return true;
}

void DataManager::ReadKeyValue(IPrefsManager& store, PrefsKey prefsKey, std::string_view type, std::string& value,
                               bool& json) {
    json = false;
    // Each type is matched in two spellings only; "INT" would reach the last branch and come back
    // as stored text marked as JSON.
    if (type == "int" || type == "Int") {
        value = std::to_string(store.GetInt(prefsKey, 0));
    } else if (type == "float" || type == "Float") {
        // fmt writes the shortest text that reads back to the same float, so 0.1f becomes "0.1",
        // where std::to_string would give "0.100000".
        value = fmt::format("{}", store.GetFloat(prefsKey, 0.0f));
    } else if (type == "bool" || type == "Bool") {
        // Bools are stored as ints, and exactly 1 reads as true here; a stored 2 gives "false".
        value = store.GetInt(prefsKey, 0) == 1 ? "true" : "false";
    } else {
        // The stored text itself: decoding it as a JSON string would fail for a plain string and
        // for every JSON value that is not a string.
        json = type != "string" && type != "String";
        value = store.GetString(prefsKey, "");
    }
}

DataManager::KeyManagers DataManager::BuildKeyManagers(std::span<const KeyMember> members,
                                                       const std::function<void(std::string_view)>& reportError) {
    KeyManagers managers;
    for (const auto& [key, name] : members) {
        std::string propertyName, type, prefsManagerName;
        if (!ParseKeyString(name, propertyName, type, prefsManagerName)) {
            reportError("Failed to parse key " + std::string(name) + "!");
            // A bad name costs only its own key; the remaining members are still mapped.
            continue;
        }
        std::shared_ptr<IPrefsManager> manager = GetManager(prefsManagerName);
        if (!manager) {
            reportError("Key's manager not found!");
            continue;
        }
        // emplace keeps the first entry if a key occurs twice.
        managers.emplace(key, std::move(manager));
    }
    return managers;
}

void DataManager::OnCreated() {
    // A duplicate must stop here: its object is already due for destruction, and going on would
    // build stores nobody reaches through Instance.
    if (!SingleInstance<IDataManager>::Claim(*this, this)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());

    // Runs before the stores below exist, so each key gets a store object of its own kind.
    _keyManagers = BuildKeyManagers(EnumInfo<PrefsKey>::members, [](std::string_view error) { Log::Error(error); });

    // One converter serves both stores and is kept as the default converter.
    auto converter = std::make_shared<EngineJsonConverter>();
    _defaultJsonConverter = converter;
    _encryptedPrefsManager = std::make_shared<EncryptedPrefs>(converter);
    _defaultPrefsManager = std::make_shared<Lumeno::DefaultPrefsManager>(converter);
    // The container gets a reference back to this manager, not ownership, so the two do not keep
    // each other alive.
    _dataContainer = std::make_shared<::DataContainer>(Engine::Ref<IDataManager>(this));
}

}  // namespace Lumeno
