#pragma once
// A real JVM for the bridge tests, started once per test program with the Java stand-ins of the
// native half on its class path and JNI checking on. Each test starts from an empty call log, a game
// service stand-in that answers, and no message from Java waiting; it fails on any warning the JVM's
// JNI checker printed while it ran (a complaint about a call, a frame over its local-reference
// capacity).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "java/JavaRef.h"
#include "support/TempDir.h"

namespace javatest {

using Json = nlohmann::ordered_json;

// Starts the JVM (first call only); false when it cannot start.
bool StartJvm();

// The stand-ins' call log: [{"class", "method", "descriptor", "thread", "args"}], oldest first.
Json Calls();
// The calls to one class, optionally of one method only.
Json CallsOf(const std::string& className, const std::string& method = "");
// From now on that stand-in method ("submitScore", "android.os.Bundle.putLong") throws
// IllegalStateException(message).
void FailOn(const std::string& method, const std::string& message);
void ClearCalls();
// A Java value as the call log writes it (a bundle as {"bundle": [{"method", "descriptor", "args"}]}).
Json Describe(jobject value);
// A call record without what varies from run to run (the thread, a proxy's generated class name).
Json Stable(Json call);

// The JNI checker's warnings among what the JVM printed, one line each.
std::vector<std::string> JniWarnings(const std::string& printed);
// A test failure for each of them.
void ExpectNoJniWarnings(const std::string& printed);

// Redirects standard output (where the JVM's JNI checker writes) while it lives.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Ends the capture (once) and returns what was written.
    std::string Finish();

  private:
    testsupport::TempDir dir_;
    int saved_ = -1;
    std::string path_;
};

class JavaTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    std::unique_ptr<StdoutCapture> capture_;
};

}  // namespace javatest
