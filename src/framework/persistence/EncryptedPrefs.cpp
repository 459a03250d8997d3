/*
 * Pairs each write of a value with a digest and each read with a check of that digest. A setter
 * stores the value and then calls SaveEncryption; a getter reads the value, turns it into text
 * again and returns it only if CheckEncryption finds the same digest. Both sides must therefore
 * use the same type word and the same value text, or values already saved will read as defaults.
 */
#include "framework/persistence/EncryptedPrefs.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/core/Md5.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"

namespace Lumeno {
namespace {

using Engine::Prefs;

constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kUsedKeySuffix = "_used_key";
// The type words are part of the hashed text, so an entry saved with SetInt does not pass the
// check in GetFloat. Changing a word invalidates the digests saved with it.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

// Used by both SetFloat and GetFloat so that their texts agree. 0.7504 and 0.7509 both become 750;
// floor goes downwards for negatives too, so -0.0005 becomes -1.
std::string FloatText(float value) { return fmt::format("{}", std::floor(value * 1000.0f)); }

}  // namespace

EncryptedPrefs::EncryptedPrefs(std::shared_ptr<const IJsonConverter> jsonConverter)
    : _privateKey(PrefsSecrets::Current().privateKey), _jsonConverter(std::move(jsonConverter)) {
    if (!_jsonConverter) throw Engine::ArgumentError("EncryptedPrefs needs a JSON converter");
}

const std::array<std::string, PrefsSecrets::kKeyCount>& EncryptedPrefs::Keys() { return PrefsSecrets::Current().keys; }

int EncryptedPrefs::GetInt(PrefsKey prefsKey) { return GetInt(prefsKey, 0); }
int EncryptedPrefs::GetInt(PrefsKey prefsKey, int defaultValue) {
    const std::string key = EnumToString(prefsKey);
    const int value = Prefs::GetInt(key);
    // A key that was never written has no check entry, so the caller's default is returned
    // whatever the read above gave.
    return CheckEncryption(key, kIntType, std::to_string(value)) ? value : defaultValue;
}
void EncryptedPrefs::SetInt(PrefsKey prefsKey, int value) {
    const std::string key = EnumToString(prefsKey);
    Prefs::SetInt(key, value);
    SaveEncryption(key, kIntType, std::to_string(value));
}

float EncryptedPrefs::GetFloat(PrefsKey prefsKey) { return GetFloat(prefsKey, 0.0f); }
float EncryptedPrefs::GetFloat(PrefsKey prefsKey, float defaultValue) {
    const std::string key = EnumToString(prefsKey);
    const float value = Prefs::GetFloat(key);
    return CheckEncryption(key, kFloatType, FloatText(value)) ? value : defaultValue;
}
void EncryptedPrefs::SetFloat(PrefsKey prefsKey, float value) {
    const std::string key = EnumToString(prefsKey);
    Prefs::SetFloat(key, value);
    SaveEncryption(key, kFloatType, FloatText(value));
}

std::string EncryptedPrefs::GetString(PrefsKey prefsKey) { return GetString(prefsKey, ""); }
std::string EncryptedPrefs::GetString(PrefsKey prefsKey, std::string_view defaultValue) {
    const std::string key = EnumToString(prefsKey);
    std::string value = Prefs::GetString(key);
    return CheckEncryption(key, kStringType, value) ? value : std::string(defaultValue);
}
void EncryptedPrefs::SetString(PrefsKey prefsKey, std::string_view value) {
    const std::string key = EnumToString(prefsKey);
    Prefs::SetString(key, value);
    SaveEncryption(key, kStringType, value);
}

bool EncryptedPrefs::HasKey(PrefsKey prefsKey) { return Prefs::HasKey(EnumToString(prefsKey)); }

void EncryptedPrefs::DeleteKey(PrefsKey prefsKey) {
    const std::string key = EnumToString(prefsKey);
    Prefs::DeleteKey(key);
    Prefs::DeleteKey(key + std::string(kCheckSuffix));
    Prefs::DeleteKey(key + std::string(kUsedKeySuffix));
}

void EncryptedPrefs::Clear() { Prefs::DeleteAll(); }

std::string EncryptedPrefs::Digest(std::string_view type, int keyIndex, std::string_view value) const {
    // The index is used without a range test: SaveEncryption clamps it and CheckEncryption refuses
    // one outside 0 to 9 before calling.
    const std::string& secret = Keys()[static_cast<std::size_t>(keyIndex)];
    return Engine::Md5Hex(fmt::format("{}_{}_{}_{}", type, _privateKey, secret, value));
}

void EncryptedPrefs::SaveEncryption(const std::string& key, std::string_view type, std::string_view value) const {
    // Value() includes 1.0, which would pick index 10.
    const int count = static_cast<int>(PrefsSecrets::kKeyCount);
    // The cast drops the fraction: 0.37 gives 3.7 and so index 3, while 1.0 gives 10, which the
    // clamp brings back to 9.
    const int keyIndex =
        std::clamp(static_cast<int>(Engine::Random::Value() * static_cast<float>(count)), 0, count - 1);
    Prefs::SetString(key + std::string(kCheckSuffix), Digest(type, keyIndex, value));
    // The index has to be saved with the digest, since the check cannot otherwise tell which of
    // the keys was mixed in.
    Prefs::SetInt(key + std::string(kUsedKeySuffix), keyIndex);
}

bool EncryptedPrefs::CheckEncryption(const std::string& key, std::string_view type, std::string_view value) const {
    const int keyIndex = Prefs::GetInt(key + std::string(kUsedKeySuffix));
    // The index comes from the preference store and can hold any int, so it is tested before
    // Digest uses it as an array index.
    if (keyIndex < 0 || keyIndex >= static_cast<int>(Keys().size())) return false;
    const std::string checkKey = key + std::string(kCheckSuffix);
    // A key written only through the plain store has no digest and ends here, so its value reads
    // as the default.
    if (!Prefs::HasKey(checkKey)) return false;
    return Prefs::GetString(checkKey) == Digest(type, keyIndex, value);
}

}  // namespace Lumeno
