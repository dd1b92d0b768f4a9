#pragma once
// A Java exception raised by a call over the bridge, as the C++ caller sees it. The pending
// exception is cleared on the Java side before this is thrown, so the thread can go on calling.

#include <stdexcept>
#include <string>

namespace platform::java {

class JavaException : public std::runtime_error {
  public:
    // className: the Java class of the exception ("java.lang.IllegalStateException"), empty when the
    // failure is the bridge's own (no JVM); message: its message, empty when it has none.
    JavaException(std::string className, std::string message);

    const std::string& ClassName() const { return className_; }
    const std::string& Message() const { return message_; }

  private:
    std::string className_;
    std::string message_;
};

}  // namespace platform::java
