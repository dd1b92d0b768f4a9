#pragma once
// An "android.os.Bundle" made and filled over the bridge, by class name and method name, the way
// the native half's analytics calls take their parameters.

#include <cstdint>
#include <optional>
#include <string>

#include "java/JavaObject.h"

namespace platform::java {

class AndroidBundle {
  public:
    static constexpr const char* ClassName = "android.os.Bundle";
    static constexpr const char* Descriptor = "Landroid/os/Bundle;";

    // A new, empty bundle; throws JavaException when the class is missing.
    AndroidBundle();

    void PutLong(const std::string& key, int64_t value);
    void PutDouble(const std::string& key, double value);
    // No value stores null under the key.
    void PutString(const std::string& key, const std::optional<std::string>& value);

    const JavaObject& Object() const { return bundle_; }
    jobject Get() const { return bundle_.Get(); }

  private:
    JavaObject bundle_;
};

}  // namespace platform::java
