#pragma once
// Reading and writing the numbers of the stored JSON forms: integers arrive as 64-bit values and
// go into 32-bit fields, floats are written with their own shortest digits (0.4, not
// 0.4000000059604645).

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace progress_json {

// The member's value when it is present and an integer (no fraction, no exponent).
[[nodiscard]] std::optional<int64_t> Integer(const nlohmann::ordered_json& dic, const char* key);
// The same, brought into the 32-bit range (beyond it, the nearest end).
[[nodiscard]] std::optional<int32_t> Int32(const nlohmann::ordered_json& dic, const char* key);
[[nodiscard]] std::optional<bool> Boolean(const nlohmann::ordered_json& dic, const char* key);
// Any number.
[[nodiscard]] std::optional<double> Number(const nlohmann::ordered_json& dic, const char* key);

int32_t ClampToInt32(int64_t value);
// The JSON number a float prints as: its shortest decimal digits.
nlohmann::ordered_json FloatNumber(float value);

}  // namespace progress_json
