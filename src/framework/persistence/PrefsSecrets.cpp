/*
 * Assembles the secret texts from the built-in ones and two optional environment settings.
 * Current() calls FromSettings once; that starts from Defaults() and overwrites the private key
 * and the key list independently, so a refused list does not discard a valid private key. The
 * validation helpers only return a result, and the error lines are written in FromSettings.
 */
#include "framework/persistence/PrefsSecrets.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/core/EngineLog.h"

namespace Lumeno {
namespace {

constexpr std::string_view kDefaultPrivateKey = "q7Qc5uEg6ZjE4uZx2eOb";
constexpr std::array<std::string_view, PrefsSecrets::kKeyCount> kDefaultKeys = {
    "Xa3kP9qd", "m2Rt7WzL", "bV8nE4sy", "J5uh1QcG", "t9Df6LpA",
    "wK2xR8oe", "Hn4mZ7vi", "c6YsT3bU", "P1ejW9gk", "r8Lq5NaF",
};

bool IsPrintableAscii(std::string_view text) {
    // Bytes above 0x7e fail whether char is signed or not: as signed values those from 0x80 up are
    // negative and fall below 0x20.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool IsValidKeyText(std::string_view text, std::size_t length) {
    return text.size() == length && IsPrintableAscii(text);
}

bool IsUnset(const char* setting) { return setting == nullptr || *setting == '\0'; }

// Splits on every comma; fails unless exactly kKeyCount valid texts come out.
bool ParseKeys(std::string_view setting, std::array<std::string, PrefsSecrets::kKeyCount>& keys) {
    // Parts are collected in a local array so that a failure leaves the caller's keys untouched;
    // FromSettings relies on this to keep the built-in ones.
    std::array<std::string, PrefsSecrets::kKeyCount> parsed;
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = setting.find(',');
        // For the last part comma is npos and substr takes the rest. A trailing comma yields an
        // empty last part, which fails the length test; a key cannot itself contain a comma.
        const std::string_view part = setting.substr(0, comma);
        // The count is tested first, so an eleventh part is refused before it could be written
        // past the end of the array.
        if (count == parsed.size() || !IsValidKeyText(part, PrefsSecrets::kKeyLength)) return false;
        parsed[count++] = std::string(part);
        if (comma == std::string_view::npos) break;
        setting.remove_prefix(comma + 1);
    }
    if (count != parsed.size()) return false;
    keys = std::move(parsed);
    return true;
}

}  // namespace

PrefsSecrets PrefsSecrets::Defaults() {
    PrefsSecrets secrets;
    secrets.privateKey = std::string(kDefaultPrivateKey);
    std::copy(kDefaultKeys.begin(), kDefaultKeys.end(), secrets.keys.begin());
    return secrets;
}

PrefsSecrets PrefsSecrets::FromSettings(const char* privateKey, const char* keys) {
    PrefsSecrets secrets = Defaults();
    if (!IsUnset(privateKey)) {
        if (IsValidKeyText(privateKey, kPrivateKeyLength)) secrets.privateKey = privateKey;
        else
            Engine::EngineLog::Error(
                fmt::format("{} must be {} printable ASCII characters; the built-in private "
                            "key is used.",
                            kPrivateKeySetting, kPrivateKeyLength));
    }
    if (!IsUnset(keys) && !ParseKeys(keys, secrets.keys))
        Engine::EngineLog::Error(
            fmt::format("{} must be {} comma-separated texts of {} printable ASCII characters; "
                        "the built-in keys are used.",
                        kKeysSetting, kKeyCount, kKeyLength));
    return secrets;
}

const PrefsSecrets& PrefsSecrets::Current() {
    static const PrefsSecrets current = FromSettings(std::getenv(kPrivateKeySetting), std::getenv(kKeysSetting));
    return current;
}

}  // namespace Lumeno
