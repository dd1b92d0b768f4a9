#pragma once
// Preferences kept encrypted in the preference store: both the name and the value are AES-128-CBC
// encrypted under the build's key and vector and stored as lower-case hexadecimal. Encryption is
// deterministic, so the encrypted name is the lookup key and setting a name twice leaves one entry.
// Values written under one key and vector read back only under the same pair.
//
// A stored text that does not decrypt raises CryptoError to the caller, also from the typed getters;
// an absent or empty value gives the default. Setters do not commit: call Save().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

class SecurePrefs {
  public:
    static std::string Encrypt(std::string_view text);
    static std::string Decrypt(std::string_view text);

    static void SetSecureValue(std::string_view key, std::string_view value);
    [[nodiscard]] static std::optional<std::string> GetSecureValue(std::string_view key);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Empties the whole store, plain entries included.
    static void DeleteAll();
    [[nodiscard]] static bool Save();

    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetLong(std::string_view key, int64_t value);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // The 16 bytes of a key or vector setting: 32 hexadecimal digits (the documented form), or 16
    // characters taken as they are (the older form); empty for anything else.
    static std::vector<uint8_t> CipherSettingBytes(std::string_view text);

    // The store used; the process-wide preference store unless one is given (null goes back).
    static void SetStore(engine::PreferenceStore* store);
    static engine::PreferenceStore& Store();
};
