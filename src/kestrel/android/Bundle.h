#pragma once
// Turns an event's parameter dictionary into the "android.os.Bundle" the native analytics calls
// take. One bundle call per entry, in the dictionary's order, chosen by the value's type:
// integers go in with putLong, floating-point numbers with putDouble, everything else with
// putString in its text form (strings as they are, booleans "true"/"false", other values as
// compact JSON, null as a null string).

#include <nlohmann/json.hpp>

#include "java/AndroidBundle.h"

namespace Quillon::Kestrel::Android {

class Bundle {
  public:
    // For no dictionary (null, or a value that is not an object) the bundle is empty.
    static platform::java::AndroidBundle FromDictionary(const nlohmann::ordered_json& dict);
};

}  // namespace Quillon::Kestrel::Android
