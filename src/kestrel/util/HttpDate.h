#pragma once
// The three forms of an HTTP date a server may send ("Last-Modified"):
//   Sun, 06 Nov 1994 08:49:37 GMT    (the preferred form)
//   Sunday, 06-Nov-94 08:49:37 GMT   (the obsolete RFC 850 form; a two-digit year is 1970-2069)
//   Sun Nov  6 08:49:37 1994         (the C library's asctime form)
// The web build reads Last-Modified with it (the desktop's libcurl has its own reader).

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quillon::Kestrel::Util {

// Seconds since 1970 UTC, or nothing when the text is not an HTTP date.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace Quillon::Kestrel::Util
