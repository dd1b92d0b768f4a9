// How the bridge comes by its JVM when nobody started one: on first use, from the default class
// path; and what it says when no libjvm can be loaded. Each needs a process without a JVM yet
// (CTest runs every test in a process of its own).

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/Log.h"
#include "java/JavaError.h"
#include "java/Jvm.h"
#include "kestrel/android/FacebookToolBridge.h"

namespace {

using platform::java::Jvm;

TEST(JvmStart, FirstUseStartsTheVmFromTheDefaultClassPath) {
    if (Jvm::IsRunning()) GTEST_SKIP() << "a JVM runs already in this process";
    setenv("TORELLO_JAVA_CLASS_PATH", TORELLO_JAVA_DOUBLES_DIR, 1);
    Quillon::Kestrel::Android::FacebookToolBridge facebook;
    EXPECT_TRUE(Jvm::IsRunning());
    EXPECT_NO_THROW(facebook.Initialize());
}

TEST(JvmStart, MissingLibjvmIsReportedNotFatal) {
    if (Jvm::IsRunning()) GTEST_SKIP() << "a JVM runs already in this process";
    engine::LogCapture log;
    platform::java::JvmOptions options;
    options.library = "/nonexistent/jdk/lib/server/libjvm.so";
    EXPECT_FALSE(Jvm::Start(options));
    EXPECT_FALSE(Jvm::IsRunning());
    EXPECT_TRUE(log.Contains("libjvm.so not found"));
}

}  // namespace
