/*
 * Stores each value in a variant under its key. The typed getters share Get, which compares the
 * kind asked for with the kind held, while GetValue returns whatever kind is there as JSON.
 */
#include "kestrel/dummy/CloudSyncClient.h"

#include "kestrel/common/ValueTypeError.h"

namespace Quillon::Kestrel::Dummy {
namespace {

// The numbers follow the order of the alternatives in Value; reordering that variant would put
// wrong names into the errors.
const char* KindName(size_t index) {
    switch (index) {
        case 0:
            return "boolean";
        case 1:
            return "64-bit integer";
        case 2:
            return "double";
        default:
            return "string";
    }
}

}  // namespace

// Drops everything set so far.
bool CloudSyncClient::Initialize() {
    dict.clear();
    return true;
}

void CloudSyncClient::SetBool(const std::string& key, bool value) {
    // Replaces an earlier value together with its kind: after SetLong and then SetBool on one key,
    // GetLong throws.
    dict[key] = value;
}
void CloudSyncClient::SetLong(const std::string& key, int64_t value) {
    dict[key] = value;
}
void CloudSyncClient::SetDouble(const std::string& key, double value) {
    dict[key] = value;
}
void CloudSyncClient::SetString(const std::string& key, const std::string& value) {
    dict[key] = value;
}

template <class T>
T CloudSyncClient::Get(const std::string& key, const char* kindName) const {
    const auto it = dict.find(key);
    // A missing key is no error: it reads as false, 0, 0.0 or "".
    if (it == dict.end()) return T{};
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    // Kinds are never converted: a 3 set with SetLong makes GetDouble throw.
    throw Common::ValueTypeError(key, kindName, KindName(it->second.index()));
}

bool CloudSyncClient::GetBool(const std::string& key) {
    return Get<bool>(key, KindName(0));
}
int64_t CloudSyncClient::GetLong(const std::string& key) {
    return Get<int64_t>(key, KindName(1));
}
double CloudSyncClient::GetDouble(const std::string& key) {
    return Get<double>(key, KindName(2));
}
std::string CloudSyncClient::GetString(const std::string& key) {
    return Get<std::string>(key, KindName(3));
}

// Unlike the typed getters, this tells a missing key from a stored zero.
std::optional<nlohmann::ordered_json> CloudSyncClient::GetValue(const std::string& key) {
    const auto it = dict.find(key);
    if (it == dict.end()) return std::nullopt;
    return std::visit([](const auto& value) { return nlohmann::ordered_json(value); }, it->second);
}

}  // namespace Quillon::Kestrel::Dummy
