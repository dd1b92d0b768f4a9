/*
 * Answers remote configuration lookups from a JSON object of defaults and discards events.
 * Initialize replaces that object, and the getters go through Find, each applying its own rule for
 * missing keys and other kinds.
 */
#include "kestrel/dummy/FirebaseToolBridge.h"

#include <nlohmann/json.hpp>

#include "kestrel/common/ValueTypeError.h"

namespace Quillon::Kestrel::Dummy {

// Starts with an empty object so that lookups work before Initialize.
FirebaseToolBridge::FirebaseToolBridge()
    : defaults(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}
// Defined here because the header only forward-declares the JSON type, and unique_ptr needs it
// complete to delete it.
FirebaseToolBridge::~FirebaseToolBridge() = default;

void FirebaseToolBridge::Initialize(const nlohmann::ordered_json& defaultValues) {
    *defaults = defaultValues.is_object() ? defaultValues : nlohmann::ordered_json::object();
}

void FirebaseToolBridge::LogEvent(const std::string&, const nlohmann::ordered_json&) {}

// The pointer refers into defaults and is valid only until the next Initialize.
const nlohmann::ordered_json* FirebaseToolBridge::Find(const std::string& key) const {
    const auto it = defaults->find(key);
    return it == defaults->end() ? nullptr : &*it;
}

bool FirebaseToolBridge::GetRemoteConfigBool(const std::string& key) {
    const nlohmann::ordered_json* value = Find(key);
    if (!value) return false;
    if (!value->is_boolean()) throw Common::ValueTypeError(key, "boolean", value->type_name());
    return value->get<bool>();
}

int64_t FirebaseToolBridge::GetRemoteConfigLong(const std::string& key) {
    const nlohmann::ordered_json* value = Find(key);
    if (!value) return 0;
    // The JSON library keeps parsed non-negative integers as unsigned and negative ones as signed,
    // so both are handled.
    if (value->is_number_unsigned()) return static_cast<int64_t>(value->get<uint64_t>());
    if (value->is_number_integer()) return value->get<int64_t>();
    return 0;
}

double FirebaseToolBridge::GetRemoteConfigDouble(const std::string& key) {
    const nlohmann::ordered_json* value = Find(key);
    // Integers do not count as fractional: a stored 3 gives 0.0, a stored 3.0 gives 3.0.
    if (!value || !value->is_number_float()) return 0.0;
    return value->get<double>();
}

std::string FirebaseToolBridge::GetRemoteConfigString(const std::string& key) {
    const nlohmann::ordered_json* value = Find(key);
    // A stored null reads as an empty string, unlike in GetRemoteConfigBool, where it throws.
    if (!value || value->is_null()) return {};
    if (!value->is_string()) throw Common::ValueTypeError(key, "string", value->type_name());
    return value->get<std::string>();
}

}  // namespace Quillon::Kestrel::Dummy
