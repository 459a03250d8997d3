#pragma once
// Secret texts mixed into the checked preference store's digests. They are settings with built-in
// defaults: TARVEX_PREFS_PRIVATE_KEY (20 characters) and TARVEX_PREFS_KEYS (10 comma-separated texts
// of 8 characters), printable ASCII. Changing them makes every value checked before the change read
// as its default. They are never logged or shown, not even when a setting is refused.
#include <array>
#include <cstddef>
#include <string>

namespace Lumeno {

struct PrefsSecrets {
    static constexpr std::size_t kPrivateKeyLength = 20;
    static constexpr std::size_t kKeyCount = 10;
    static constexpr std::size_t kKeyLength = 8;
    static constexpr const char* kPrivateKeySetting = "TARVEX_PREFS_PRIVATE_KEY";
    static constexpr const char* kKeysSetting = "TARVEX_PREFS_KEYS";

    std::string privateKey;
    std::array<std::string, kKeyCount> keys;

    /// The built-in texts.
    static PrefsSecrets Defaults();
    /// The secrets given by the two setting texts; null or empty means unset. Each invalid setting
    /// is reported in one error line (naming the setting, never its value) and replaced by its
    /// built-in texts.
    static PrefsSecrets FromSettings(const char* privateKey, const char* keys);
    /// FromSettings of the environment, read on first use and kept for the rest of the process.
    static const PrefsSecrets& Current();

    bool operator==(const PrefsSecrets&) const = default;
};

}  // namespace Lumeno
