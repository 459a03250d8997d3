#pragma once
// The checked store. Values are kept in clear in the engine's preference store exactly like the
// plain store does; beside each value under key K it writes
//   K + "_encryption_check"  (string) MD5 of  <type>_<private key>_<key[i]>_<value text>
//   K + "_used_key"          (int)    i, picked at random among the 10 keys
// A value whose digest is missing or does not match (edited outside the game) reads as the
// caller's default. This detects tampering; it hides nothing. Floats are checked as
// floor(value * 1000), so to three decimals.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "framework/persistence/IPrefsManager.h"
#include "framework/persistence/PrefsSecrets.h"

namespace Lumeno {

class EncryptedPrefs final : public IPrefsManager {
public:
    /// Uses PrefsSecrets::Current(). Throws Engine::ArgumentError for a null converter.
    explicit EncryptedPrefs(std::shared_ptr<const IJsonConverter> jsonConverter);

    const IJsonConverter& JsonConverter() const override { return *_jsonConverter; }

    int GetInt(PrefsKey prefsKey) override;
    int GetInt(PrefsKey prefsKey, int defaultValue) override;
    void SetInt(PrefsKey prefsKey, int value) override;
    float GetFloat(PrefsKey prefsKey) override;
    float GetFloat(PrefsKey prefsKey, float defaultValue) override;
    void SetFloat(PrefsKey prefsKey, float value) override;
    std::string GetString(PrefsKey prefsKey) override;
    std::string GetString(PrefsKey prefsKey, std::string_view defaultValue) override;
    void SetString(PrefsKey prefsKey, std::string_view value) override;
    /// Whether the value entry exists; its digest is not consulted.
    bool HasKey(PrefsKey prefsKey) override;
    /// Removes the value and both digest entries.
    void DeleteKey(PrefsKey prefsKey) override;
    void Clear() override;

private:
    static const std::array<std::string, PrefsSecrets::kKeyCount>& Keys();
    std::string Digest(std::string_view type, int keyIndex, std::string_view value) const;
    void SaveEncryption(const std::string& key, std::string_view type, std::string_view value) const;
    bool CheckEncryption(const std::string& key, std::string_view type, std::string_view value) const;

    std::string _privateKey;
    std::shared_ptr<const IJsonConverter> _jsonConverter;
};

}  // namespace Lumeno
