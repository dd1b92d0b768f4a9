#include "JavaTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "java/JavaClass.h"
#include "java/Jvm.h"
#include "java/NativeMessages.h"

namespace javatest {

using platform::java::JavaClass;

bool StartJvm() {
    // The static local runs the start once and keeps its result, so a failed start is reported to
    // every later caller and not retried.
    static const bool started = [] {
        platform::java::JvmOptions options = platform::java::Jvm::DefaultOptions();
        options.classPath.push_back(TORELLO_JAVA_DOUBLES_DIR);
        options.options = {"-Xcheck:jni", "-Xmx128m", "-XX:+UseSerialGC"};
        return platform::java::Jvm::Start(options);
    }();
    return started;
}

Json Calls() {
    return Json::parse(
        JavaClass("torello.doubles.CallLog").CallStatic<std::string>("json", "()Ljava/lang/String;"));
}

Json CallsOf(const std::string& className, const std::string& method) {
    // Starting from an array keeps the result an empty list when nothing matches. An empty method
    // name selects all calls of the class.
    Json out = Json::array();
    for (const Json& call : Calls()) {
        if (call["class"] == className && (method.empty() || call["method"] == method)) out.push_back(call);
    }
    return out;
}

void FailOn(const std::string& method, const std::string& message) {
    JavaClass("torello.doubles.CallLog")
        .CallStatic<void>("failOn", "(Ljava/lang/String;Ljava/lang/String;)V", method, message);
}

void ClearCalls() {
    JavaClass("torello.doubles.CallLog").CallStatic<void>("clear", "()V");
    JavaClass("com.quillon.kestrel.FirebaseTool").CallStatic<void>("reset", "()V");
    // Answers still on their way from an earlier test are handed over, then dropped.
    JavaClass("com.quillon.kestrel.GameCenter").CallStatic<void>("reset", "()V");
    platform::java::NativeMessages::ClearPending();
}

Json Describe(jobject value) {
    return Json::parse(
        JavaClass("torello.doubles.CallLog")
            .CallStatic<std::string>("describe", "(Ljava/lang/Object;)Ljava/lang/String;", value));
}

// Works on its own copy and drops the thread and object entries, which can differ between runs, so
// that calls can be compared by value.
Json Stable(Json call) {
    call.erase("thread");
    for (Json& arg : call["args"]) {
        if (arg.is_object()) arg.erase("object");
    }
    return call;
}

StdoutCapture::StdoutCapture() {
    // Text still buffered from before must leave now, or it would end up in the capture file.
    std::fflush(stdout);
    if (dir_.Path().empty()) return;
    path_ = dir_ / "stdout";
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    saved_ = dup(STDOUT_FILENO);
    // Redirects the descriptor itself, which also catches what the VM's native code prints past
    // the C++ streams.
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

StdoutCapture::~StdoutCapture() {
    Finish();
}

std::string StdoutCapture::Finish() {
    // A negative saved_ means no redirection is active, so the destructor does nothing after an
    // explicit Finish.
    if (saved_ < 0) return {};
    // Flushed while the descriptor still points at the file; after the restore this text would
    // miss the capture.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> JniWarnings(const std::string& printed) {
    // HotSpot's checker writes "WARNING in native method: ..." for a wrong call and
    // "WARNING: JNI local refs: N, exceeds capacity: M" for a frame that holds too many references.
    std::vector<std::string> warnings;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("WARNING", 0) == 0 || line.find("WARNING in native method") != std::string::npos ||
            line.find("JNI local refs") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    return warnings;
}

void ExpectNoJniWarnings(const std::string& printed) {
    for (const std::string& warning : JniWarnings(printed))
        ADD_FAILURE() << "the JNI checker warned: " << warning;
}

void JavaTest::SetUp() {
    ASSERT_TRUE(StartJvm()) << "the JVM did not start";
    ClearCalls();
    // Begins last, so output from the VM start and the clearing is not examined.
    capture_ = std::make_unique<StdoutCapture>();
}

void JavaTest::TearDown() {
    // gtest runs TearDown even after a fatal failure in SetUp, in which case there is no capture
    // to finish.
    if (!capture_) return;
    const std::string out = capture_->Finish();
    capture_.reset();
    std::fputs(out.c_str(), stdout);
    ExpectNoJniWarnings(out);
}

}  // namespace javatest
