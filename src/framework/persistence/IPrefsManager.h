#pragma once
// A preference store whose values are named by PrefsKey members; the key string is the member's
// name. Reading a value that was never written gives the read's default, never an error.
//
// The generic Get/Set are templates (which cannot be virtual): they keep a value as its JSON text
// through the typed string operations, so every store checks or plainly stores JSON the same way
// it stores any string.
#include <memory>
#include <string>
#include <string_view>

#include "framework/persistence/PrefsKey.h"
#include "framework/util/IJsonConverter.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Json.h"

namespace Lumeno {

class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    virtual const IJsonConverter& JsonConverter() const = 0;

    virtual int GetInt(PrefsKey prefsKey) = 0;
    virtual int GetInt(PrefsKey prefsKey, int defaultValue) = 0;
    virtual void SetInt(PrefsKey prefsKey, int value) = 0;
    virtual float GetFloat(PrefsKey prefsKey) = 0;
    virtual float GetFloat(PrefsKey prefsKey, float defaultValue) = 0;
    virtual void SetFloat(PrefsKey prefsKey, float value) = 0;
    virtual std::string GetString(PrefsKey prefsKey) = 0;
    virtual std::string GetString(PrefsKey prefsKey, std::string_view defaultValue) = 0;
    virtual void SetString(PrefsKey prefsKey, std::string_view value) = 0;

    /// The value, or a value-initialised T when nothing (or nothing valid) is saved.
    template <class T>
    T Get(PrefsKey prefsKey) {
        return Get(prefsKey, T{});
    }

    /// The value, or `defaultValue` when nothing is saved (the converter is not asked then). Text
    /// that does not convert to T (edited by hand, or saved as another type) is reported in one
    /// error line and also gives `defaultValue`; the entry itself is kept.
    template <class T>
    T Get(PrefsKey prefsKey, T defaultValue) {
        const std::string text = GetString(prefsKey, "");
        if (text.empty()) return defaultValue;
        try {
            return JsonConverter().Deserialize<T>(text);
        } catch (const Engine::JsonError& error) {
            Engine::EngineLog::Error("Saved value " + EnumToString(prefsKey) + " could not be read (" + error.what() +
                                     "); its default is used.");
            return defaultValue;
        }
    }

    template <class T>
    void Set(PrefsKey prefsKey, const T& value) {
        SetString(prefsKey, JsonConverter().Serialize(value));
    }

    virtual bool HasKey(PrefsKey prefsKey) = 0;
    virtual void DeleteKey(PrefsKey prefsKey) = 0;
    /// Removes every entry of the engine's preference store, including those no PrefsKey names.
    virtual void Clear() = 0;
};

}  // namespace Lumeno
