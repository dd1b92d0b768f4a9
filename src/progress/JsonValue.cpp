/*
 * Looks up typed members in a JSON object and gives an empty optional when the key is absent or
 * the value is of another kind, so callers can keep their present value. Int32 builds on Integer,
 * and all the readers go through Member.
 */
#include "progress/JsonValue.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace progress_json {
namespace {

// The pointer leads into dic and is valid only while dic lives unchanged.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& dic, const char* key) {
    if (!dic.is_object()) return nullptr;
    const auto it = dic.find(key);
    return it == dic.end() ? nullptr : &*it;
}

}  // namespace

std::optional<int64_t> Integer(const nlohmann::ordered_json& dic, const char* key) {
    const nlohmann::ordered_json* value = Member(dic, key);
    if (!value) return std::nullopt;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this case has to come first.
    if (value->is_number_unsigned()) {
        const uint64_t u = value->get<uint64_t>();
        // Past the signed range the bits are still a packed date; keep them.
        return static_cast<int64_t>(u);
    }
    if (value->is_number_integer()) return value->get<int64_t>();
    return std::nullopt;
}

std::optional<int32_t> Int32(const nlohmann::ordered_json& dic, const char* key) {
    const std::optional<int64_t> value = Integer(dic, key);
    if (!value) return std::nullopt;
    const nlohmann::ordered_json* raw = Member(dic, key);
    // A negative result from an unsigned value means it wrapped. Without this test 2^63 would
    // arrive as the lowest int64 and clamp to the 32-bit minimum instead of the maximum.
    if (raw->is_number_unsigned() && *value < 0) return std::numeric_limits<int32_t>::max();
    return ClampToInt32(*value);
}

std::optional<bool> Boolean(const nlohmann::ordered_json& dic, const char* key) {
    const nlohmann::ordered_json* value = Member(dic, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<double> Number(const nlohmann::ordered_json& dic, const char* key) {
    const nlohmann::ordered_json* value = Member(dic, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

nlohmann::ordered_json FloatNumber(float value) {
    char buffer[32];
    // to_chars writes the shortest digits that identify the float, "0.4" for 0.4f, and strtod
    // reads them as the double 0.4. It adds no terminating zero, hence the string built up to
    // result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

}  // namespace progress_json
