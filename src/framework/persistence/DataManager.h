#pragma once
// The persistence service: owns the plain and the checked preference store and the typed view of
// the game's saved values. A single instance lives on a persistent object for the whole run.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "framework/persistence/IDataManager.h"
#include "framework/persistence/PrefsKey.h"
#include "framework/util/IJsonConverter.h"
#include "platform/core/Component.h"

namespace Lumeno {

class DataManager final : public Engine::Component, public IDataManager {
    ENGINE_COMPONENT(DataManager)
public:
    using KeyManagers = std::map<PrefsKey, std::shared_ptr<IPrefsManager>>;
    using KeyMember = std::pair<PrefsKey, std::string_view>;

    static constexpr std::string_view kDefaultPrefsManagerName = "_dataManager.DefaultPrefsManager";
    static constexpr std::string_view kEncryptedPrefsManagerName = "_dataManager.EncryptedPrefsManager";

    /// The live data manager, or null.
    static IDataManager* Instance();

    /// The converter both stores share; null until created.
    std::shared_ptr<const IJsonConverter> DefaultJsonConverter() const { return _defaultJsonConverter; }
    std::shared_ptr<IPrefsManager> EncryptedPrefsManager() const override { return _encryptedPrefsManager; }
    std::shared_ptr<IPrefsManager> DefaultPrefsManager() const override { return _defaultPrefsManager; }
    ::DataContainer& DataContainer() const override;

    /// Splits a key name <property>_<store tag>_<type> or <property>_<type>. Only the tag's first
    /// character counts: "e"/"E" selects the checked store, anything else (or no tag) the plain one.
    /// Fails for no underscore, more than two, or a trailing one. The outputs are cleared first;
    /// after a failure they hold at most the property name.
    static bool ParseKeyString(std::string_view keyEnumName, std::string& propertyName, std::string& type,
                               std::string& prefsManagerName);
    /// The live instance's store of that name, else a new one on a new converter; null for a name
    /// that is neither of the two manager names.
    static std::shared_ptr<IPrefsManager> GetManager(std::string_view prefsManager);
    /// The store chosen for the key at creation, or null when its name did not parse.
    std::shared_ptr<IPrefsManager> GetManager(PrefsKey prefsKey) const;
    /// The key's saved value as display text (an inspection aid); false when the key's name does
    /// not parse.
    static bool GetKeyValue(PrefsKey prefsKey, std::string& value, bool& json);

    /// The store of every member whose name parses; each other member is reported through
    /// `reportError` and left out.
    static KeyManagers BuildKeyManagers(std::span<const KeyMember> members,
                                        const std::function<void(std::string_view)>& reportError);
    /// The display text of the key's value in `store`, read as the type word says: int and float
    /// as numbers, bool as "true" exactly when the int entry is 1, anything else as the stored text
    /// (`json` tells whether the type word is other than string).
    static void ReadKeyValue(IPrefsManager& store, PrefsKey prefsKey, std::string_view type, std::string& value,
                             bool& json);

    void OnCreated() override;

private:
    std::shared_ptr<const IJsonConverter> _defaultJsonConverter;
    std::shared_ptr<IPrefsManager> _encryptedPrefsManager;
    std::shared_ptr<IPrefsManager> _defaultPrefsManager;
    std::shared_ptr<::DataContainer> _dataContainer;
    KeyManagers _keyManagers;
};

}  // namespace Lumeno
