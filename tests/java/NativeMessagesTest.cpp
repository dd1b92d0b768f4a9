// The way back from Java: a message sent on a Java thread waits for the game's next frame and is
// delivered there, on the main thread, to the named scene object. And the check that makes every
// Java test fail on a warning of the JVM's JNI checker, against a call that leaks references.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "JavaTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "java/JavaClass.h"
#include "java/JavaError.h"
#include "java/Jvm.h"
#include "java/NativeMessages.h"
#include "kestrel/android/AndroidFamily.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/common/ServiceFamily.h"

namespace {

using platform::java::JavaClass;
using platform::java::NativeMessages;

// Records what reaches it, and on which thread.
class Receiver : public engine::Component {
  public:
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;

  protected:
    void Awake() override {
        RegisterMessage("OnAnswer", [this](const std::string& text) {
            got.push_back(text);
            threads.push_back(std::this_thread::get_id());
        });
    }
};

// Calls NativeMessages.sendMessage from a new Java thread and waits for that thread.
void SendFromJavaThread(const std::string& object, const std::string& method, const std::string& payload) {
    JavaClass("torello.doubles.JavaThreads")
        .CallStatic<void>("sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", object,
                          method, payload);
}

class NativeMessagesTest : public javatest::JavaTest {
  protected:
    engine::Runtime rt;
};

TEST_F(NativeMessagesTest, AMessageFromAJavaThreadArrivesOnTheMainThreadAtTheNextFrame) {
    NativeMessages::Install();
    auto* receiver = engine::GameObject::Create("Answers")->AddComponent<Receiver>();
    rt.Step(0.016);
    SendFromJavaThread("Answers", "OnAnswer", "{\"text\":\"한국어 ✓ 😀\"}");
    SendFromJavaThread("Answers", "OnAnswer", "second");
    EXPECT_EQ(NativeMessages::PendingCount(), 2u);
    EXPECT_TRUE(receiver->got.empty());  // not on the Java thread, not before the frame
    rt.Step(0.016);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"{\"text\":\"한국어 ✓ 😀\"}", "second"}));
    ASSERT_EQ(receiver->threads.size(), 2u);
    for (std::thread::id id : receiver->threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(NativeMessages::PendingCount(), 0u);
}

TEST_F(NativeMessagesTest, AMessageNobodyTakesIsLoggedAndTheNextStillArrives) {
    NativeMessages::Install();
    auto* receiver = engine::GameObject::Create("Answers")->AddComponent<Receiver>();
    engine::LogCapture log;
    SendFromJavaThread("Nobody", "OnAnswer", "lost");
    SendFromJavaThread("Answers", "OnAnswer", "kept");
    rt.Step(0.016);
    EXPECT_TRUE(log.Contains("no active object named 'Nobody'"));
    EXPECT_EQ(receiver->got, std::vector<std::string>{"kept"});
}

// While nothing delivers, the queue keeps a bounded number of messages and says once that it drops.
TEST_F(NativeMessagesTest, MessagesNobodyDeliversAreKeptUpToTheLimitAndTheRestDroppedWithOneLine) {
    engine::LogCapture log;
    for (size_t i = 0; i < NativeMessages::kMaxPending + 10; ++i) {
        NativeMessages::Queue({"Answers", "OnAnswer", std::to_string(i)});
    }
    EXPECT_EQ(NativeMessages::PendingCount(), NativeMessages::kMaxPending);
    EXPECT_EQ(log.Count("later ones are dropped"), 1);
    auto* receiver = engine::GameObject::Create("Answers")->AddComponent<Receiver>();
    rt.Step(0.016);
    EXPECT_EQ(NativeMessages::DeliverPending(), NativeMessages::kMaxPending);
    ASSERT_EQ(receiver->got.size(), NativeMessages::kMaxPending);
    EXPECT_EQ(receiver->got.front(), "0");
    EXPECT_EQ(receiver->got.back(), std::to_string(NativeMessages::kMaxPending - 1));
}

TEST_F(NativeMessagesTest, ANewRuntimeDeliversAfterInstallingAgain) {
    NativeMessages::Install();
    rt.Step(0.016);
    {
        engine::Runtime second;
        NativeMessages::Install();
        auto* receiver = engine::GameObject::Create("Answers")->AddComponent<Receiver>();
        second.Step(0.016);
        SendFromJavaThread("Answers", "OnAnswer", "to the second");
        second.Step(0.016);
        EXPECT_EQ(receiver->got, std::vector<std::string>{"to the second"});
    }
}

// The cloud store's change notice: OnValueChanged to "CloudSync" from a Java thread raises
// ValueChangedEvent once per key, in order, on the main thread.
TEST_F(NativeMessagesTest, ACloudChangeNoticeRaisesTheEventOncePerKey) {
    Quillon::Kestrel::Common::ServiceFamily::Install(
        std::make_unique<Quillon::Kestrel::Android::AndroidFamily>());
    auto* cloud = Quillon::Kestrel::Api::CloudSync::Instance();
    ASSERT_NE(cloud, nullptr);
    cloud->Initialize();
    EXPECT_FALSE(cloud->Enabled());  // the Android store keeps nothing
    std::vector<std::string> keys;
    std::vector<std::thread::id> threads;
    cloud->ValueChangedEvent.Subscribe([&](const std::string& key) {
        keys.push_back(key);
        threads.push_back(std::this_thread::get_id());
    });
    rt.Step(0.016);
    JavaClass("torello.doubles.CloudStore")
        .CallStatic<void>("notifyChanged", "(Ljava/lang/String;)V", "player.gold quest.scorehigh");
    EXPECT_TRUE(keys.empty());
    rt.Step(0.016);
    EXPECT_EQ(keys, (std::vector<std::string>{"player.gold", "quest.scorehigh"}));
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    Quillon::Kestrel::Common::ServiceFamily::Install(nullptr);
}

// The checker behind every Java test: a call that leaks the local reference of GetObjectClass,
// made more times than a frame has room for, must make a test fail.
void LeakyCalls(int times) {
    std::thread([times] {
        JNIEnv* env = platform::java::Jvm::Env();
        const JavaClass text("java.lang.String");
        for (int i = 0; i < times; ++i) (void)env->GetObjectClass(text.Get());  // never deleted
    }).join();  // the thread leaves the JVM, which frees what it leaked
}

TEST_F(NativeMessagesTest, ACallThatLeaksLocalReferencesFailsTheWarningCheck) {
    javatest::StdoutCapture capture;
    LeakyCalls(40);
    const std::string printed = capture.Finish();
    EXPECT_NONFATAL_FAILURE(javatest::ExpectNoJniWarnings(printed), "JNI local refs");
}

// Run only by the test below, in a program of its own: a Java test whose code leaks references.
TEST_F(NativeMessagesTest, DISABLED_LeakingCallInAJavaTest) {
    LeakyCalls(40);
}

// The whole way: the fixture every Java test stands on fails the leaking test above, and with it the
// program.
TEST_F(NativeMessagesTest, AJavaTestWhoseCallLeaksReferencesFails) {
    const std::string command = std::string("'") + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=NativeMessagesTest.DISABLED_LeakingCallInAJavaTest 2>&1";
    std::string printed;
    int status = -1;
    FILE* child = popen(command.c_str(), "r");  // its output, the JVM's included, comes down the pipe
    ASSERT_NE(child, nullptr);
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), child)) printed.append(buffer.data(), n);
    status = pclose(child);
    EXPECT_NE(status, 0) << printed;
    EXPECT_NE(printed.find("the JNI checker warned: WARNING: JNI local refs"), std::string::npos) << printed;
    EXPECT_NE(printed.find("[  FAILED  ] NativeMessagesTest.DISABLED_LeakingCallInAJavaTest"),
              std::string::npos);
}

TEST_F(NativeMessagesTest, CallsThatReleaseTheirReferencesPassTheWarningCheck) {
    javatest::StdoutCapture capture;
    std::thread([] {
        JNIEnv* env = platform::java::Jvm::Env();
        const JavaClass text("java.lang.String");
        for (int i = 0; i < 40; ++i) env->DeleteLocalRef(env->GetObjectClass(text.Get()));
    }).join();
    EXPECT_TRUE(javatest::JniWarnings(capture.Finish()).empty());
}

}  // namespace
