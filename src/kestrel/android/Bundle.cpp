/*
 * Converts a JSON dictionary into an Android bundle, one put call per entry, chosen by the value's
 * type. Input that is not an object gives an empty bundle, with a warning unless it is null.
 */
#include "kestrel/android/Bundle.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/io/Log.h"

namespace Quillon::Kestrel::Android {
namespace {

std::string TextForm(const nlohmann::ordered_json& value) {
    // Dumping a string would add quotes and escapes.
    if (value.is_string()) return value.get<std::string>();
    // With the replace handler, invalid UTF-8 is substituted instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

platform::java::AndroidBundle Bundle::FromDictionary(const nlohmann::ordered_json& dict) {
    platform::java::AndroidBundle bundle;
    if (dict.is_null()) return bundle;
    if (!dict.is_object()) {
        engine::Log::Warning("Bundle: parameters are not a dictionary and are left out: " + TextForm(dict));
        return bundle;
    }
    for (const auto& [key, value] : dict.items()) {
        // is_number_integer is also true for unsigned values, so these are picked out first.
        // 9223372036854775807 still fits a long; one more goes in as text.
        if (value.is_number_integer() && value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                bundle.PutLong(key, static_cast<int64_t>(u));
            } else {
                bundle.PutString(key, TextForm(value));  // beyond a Java long: kept exact as text
            }
        } else if (value.is_number_integer()) {
            bundle.PutLong(key, value.get<int64_t>());
        } else if (value.is_number_float()) {
            bundle.PutDouble(key, value.get<double>());
        } else if (value.is_null()) {
            // Without this branch a null would become the text "null".
            bundle.PutString(key, std::nullopt);
        } else {
            bundle.PutString(key, TextForm(value));
        }
    }
    return bundle;
}

}  // namespace Quillon::Kestrel::Android
