#pragma once
// Text across the bridge. C++ holds UTF-8; Java strings are UTF-16. The conversion goes through
// UTF-16 on purpose: JNI's "modified UTF-8" functions mangle characters outside the basic plane
// (emoji in a player-facing message). Invalid input becomes U+FFFD instead of failing.

#include <jni.h>

#include <string>
#include <string_view>

#include "java/JavaRef.h"

namespace platform::java {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A new java.lang.String; throws JavaException when the VM cannot make it.
LocalRef NewJavaString(JNIEnv* env, std::string_view utf8);
// The text of a java.lang.String; null gives "".
std::string ToStdString(JNIEnv* env, jstring text);

}  // namespace platform::java
