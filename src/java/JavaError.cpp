/*
 * Builds the exception's what() text from the Java class name and message, leaving out whichever
 * is empty.
 */
#include "java/JavaError.h"

#include <utility>

namespace platform::java {
namespace {

std::string Describe(const std::string& className, const std::string& message) {
    if (className.empty()) return message;
    if (message.empty()) return className;
    return className + ": " + message;
}

}  // namespace

// The base is initialised first, so Describe reads both strings before they are moved.
JavaException::JavaException(std::string className, std::string message)
    : std::runtime_error(Describe(className, message)),
      className_(std::move(className)),
      message_(std::move(message)) {}

}  // namespace platform::java
