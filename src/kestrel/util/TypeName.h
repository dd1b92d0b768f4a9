#pragma once
// The class name of a type without its namespace ("CloudSync" for Quillon::Kestrel::Api::CloudSync).

#include <string>
#include <string_view>

namespace Quillon::Kestrel::Util {

template <class T>
std::string TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    const size_t start = f.find("T = ");
    if (start == std::string_view::npos) return "Object";
    f = f.substr(start + 4);
    const size_t end = f.find_first_of(";]");
    f = f.substr(0, end);
    const size_t colon = f.rfind("::");
    if (colon != std::string_view::npos) f = f.substr(colon + 2);
    return std::string(f);
}

}  // namespace Quillon::Kestrel::Util
