#pragma once
#include <memory>

#include "framework/persistence/IPrefsManager.h"

namespace Lumeno {

/// The plain store: each value goes straight into the engine's preference store under its key
/// string. Holds nothing but its converter.
class DefaultPrefsManager final : public IPrefsManager {
public:
    /// Throws Engine::ArgumentError for a null converter.
    explicit DefaultPrefsManager(std::shared_ptr<const IJsonConverter> jsonConverter);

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
    bool HasKey(PrefsKey prefsKey) override;
    void DeleteKey(PrefsKey prefsKey) override;
    void Clear() override;

private:
    std::shared_ptr<const IJsonConverter> _jsonConverter;
};

}  // namespace Lumeno
