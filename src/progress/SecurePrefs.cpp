/*
 * Stores typed preferences by turning each value into text and passing it, with its name, through
 * SetSecureValue, and reads it back through GetSecureValue. Those two encrypt the name to find the
 * entry and then work on whichever store Store() returns at that moment. The number getters parse
 * the decrypted text and fall back to their default when it is not wholly a number of their type.
 * The cipher key and vector are converted from the build settings on first use and then shared by
 * all calls.
 */
#include "progress/SecurePrefs.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "engine/io/PreferenceStore.h"
#include "progress/Crypto.h"

#ifndef TORELLO_PREFS_KEY
#error "TORELLO_PREFS_KEY must be defined by the build"
#endif
#ifndef TORELLO_PREFS_IV
#error "TORELLO_PREFS_IV must be defined by the build"
#endif

namespace {

// A build setting is either 32 hexadecimal digits or 16 bytes taken as they are.
constexpr bool IsHexDigits(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Accepts the same two forms as CipherSettingBytes and is constexpr, so the assertions below stop
// the build before a setting could turn into an empty key or vector.
constexpr bool IsCipherSetting(std::string_view text) {
    return (text.size() == 32 && IsHexDigits(text)) || text.size() == 16;
}

static_assert(IsCipherSetting(TORELLO_PREFS_KEY),
              "TORELLO_PREFS_KEY must be 32 hexadecimal digits or 16 bytes");
static_assert(IsCipherSetting(TORELLO_PREFS_IV),
              "TORELLO_PREFS_IV must be 32 hexadecimal digits or 16 bytes");

// Converted once, on the first call. A parameter named key hides this function, so methods that
// have one reach the cipher through Encrypt and Decrypt.
const Crypto::Bytes& key() {
    static const Crypto::Bytes bytes = SecurePrefs::CipherSettingBytes(TORELLO_PREFS_KEY);
    return bytes;
}

const Crypto::Bytes& iv() {
    static const Crypto::Bytes bytes = SecurePrefs::CipherSettingBytes(TORELLO_PREFS_IV);
    return bytes;
}

// Returns the pointer by reference so that SetStore can replace it. Only the pointer is held, so a
// store given there must outlive its use here.
engine::PreferenceStore*& StoreSlot() {
    static engine::PreferenceStore* store = nullptr;
    return store;
}

// The whole text must be the number; anything else reads as absent.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12abc" parses as 12 but stops before the end, while "3000000000"
    // read as int32_t consumes every digit and reports out of range. Both give nullopt.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// The length decides first, so 16 characters that all happen to be hexadecimal digits are still
// taken as raw bytes, not as 8 decoded ones.
std::vector<uint8_t> SecurePrefs::CipherSettingBytes(std::string_view text) {
    if (text.size() == 32 && IsHexDigits(text)) return Crypto::HexStringToBytes(text);
    if (text.size() == 16) return Crypto::ToBytes(text);
    return {};
}

void SecurePrefs::SetStore(engine::PreferenceStore* store) {
    StoreSlot() = store;
}

engine::PreferenceStore& SecurePrefs::Store() {
    engine::PreferenceStore* store = StoreSlot();
    return store ? *store : engine::Prefs();
}

std::string SecurePrefs::Encrypt(std::string_view text) {
    return Crypto::BytesToHexString(Crypto::EncryptAes128Cbc(Crypto::ToBytes(text), key(), iv()));
}

std::string SecurePrefs::Decrypt(std::string_view text) {
    const Crypto::Bytes plain = Crypto::DecryptAes128Cbc(Crypto::HexStringToBytes(text), key(), iv());
    return std::string(plain.begin(), plain.end());
}

void SecurePrefs::SetSecureValue(std::string_view key, std::string_view value) {
    Store().SetString(Encrypt(key), Encrypt(value));
}

std::optional<std::string> SecurePrefs::GetSecureValue(std::string_view key) {
    const std::string stored = Store().GetString(Encrypt(key), "");
    // A missing entry and an empty stored text look alike here, and both return before Decrypt is
    // tried.
    if (stored.empty()) return std::nullopt;
    return Decrypt(stored);
}

bool SecurePrefs::HasKey(std::string_view key) {
    // Looks at the name alone, so a key holding "abc" is present here although GetInt gives its
    // default for it.
    return Store().HasKey(Encrypt(key));
}

void SecurePrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(Encrypt(key));
}

void SecurePrefs::DeleteAll() {
    Store().DeleteAll();
}

bool SecurePrefs::Save() {
    return Store().Save();
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    SetSecureValue(key, value);
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::optional<std::string> value = GetSecureValue(key);
    // An empty decrypted text counts as absent.
    if (!value || value->empty()) return std::string(defaultValue);
    return *value;
}

void SecurePrefs::SetInt(std::string_view key, int32_t value) {
    SetSecureValue(key, std::to_string(value));
}

int32_t SecurePrefs::GetInt(std::string_view key, int32_t defaultValue) {
    const std::optional<std::string> value = GetSecureValue(key);
    if (!value || value->empty()) return defaultValue;
    // A number outside int32_t also gives the default: after SetLong with 5000000000, GetInt does
    // not return a truncated value.
    return ParseWhole<int32_t>(*value).value_or(defaultValue);
}

void SecurePrefs::SetLong(std::string_view key, int64_t value) {
    SetSecureValue(key, std::to_string(value));
}

int64_t SecurePrefs::GetLong(std::string_view key, int64_t defaultValue) {
    const std::optional<std::string> value = GetSecureValue(key);
    if (!value || value->empty()) return defaultValue;
    return ParseWhole<int64_t>(*value).value_or(defaultValue);
}

void SecurePrefs::SetFloat(std::string_view key, float value) {
    // Keeps seven significant digits, so 123456.789 is stored as 123456.8.
    SetSecureValue(key, fmt::format("{:.7g}", value));
}

float SecurePrefs::GetFloat(std::string_view key, float defaultValue) {
    const std::optional<std::string> value = GetSecureValue(key);
    if (!value || value->empty()) return defaultValue;
    return ParseWhole<float>(*value).value_or(defaultValue);
}

void SecurePrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool SecurePrefs::GetBool(std::string_view key, bool defaultValue) {
    // The default travels as 1 or 0, and a stored number other than 0 reads as true.
    return GetInt(key, defaultValue ? 1 : 0) != 0;
}
