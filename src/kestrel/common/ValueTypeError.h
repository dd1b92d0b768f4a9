#pragma once
// Raised by an in-memory store when a value is read as another kind than it was stored with
// (a boolean getter on a stored integer). The message names the key and both kinds.

#include <stdexcept>
#include <string>

namespace Quillon::Kestrel::Common {

class ValueTypeError : public std::runtime_error {
  public:
    ValueTypeError(const std::string& key, const std::string& wanted, const std::string& stored)
        : std::runtime_error("value '" + key + "' is a " + stored + ", not a " + wanted) {}
};

}  // namespace Quillon::Kestrel::Common
