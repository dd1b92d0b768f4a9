// The Java bridge itself, against JDK classes and the stand-ins: calls with their signatures,
// text both ways, exceptions, threads, proxies and bundles.

#include <gtest/gtest.h>

#include <thread>

#include "JavaTestSupport.h"
#include "java/AndroidBundle.h"
#include "java/JavaClass.h"
#include "java/JavaError.h"
#include "java/JavaProxy.h"
#include "java/Jvm.h"

namespace {

using javatest::JavaTest;
using platform::java::JavaClass;
using platform::java::JavaException;
using platform::java::JavaObject;
using platform::java::JavaProxy;
using platform::java::LiveRefCounts;
using platform::java::LocalRef;
using platform::java::ProxyCall;

// Lets the tests compare any Java object by its text, through its own toString.
std::string TextOf(const JavaObject& object) {
    return object.Call<std::string>("toString", "()Ljava/lang/String;");
}

class BridgeLayer : public JavaTest {};

// The template argument is the C++ result type and must agree with the letter after the
// parenthesis: int32_t with I, int64_t with J, double with D, float with F, bool with Z.
TEST_F(BridgeLayer, StaticCallsCarryEachPrimitiveBothWays) {
    const JavaClass math("java.lang.Math");
    EXPECT_EQ(math.CallStatic<int32_t>("max", "(II)I", -3, 9), 9);
    // 2^40 + 5 is 1099511627781, too large for 32 bits, so a long cut to an int on either leg
    // would show.
    EXPECT_EQ(math.CallStatic<int64_t>("addExact", "(JJ)J", int64_t{1} << 40, int64_t{5}),
              (int64_t{1} << 40) + 5);
    EXPECT_DOUBLE_EQ(math.CallStatic<double>("sqrt", "(D)D", 2.25), 1.5);
    EXPECT_FLOAT_EQ(math.CallStatic<float>("abs", "(F)F", -0.5f), 0.5f);
    EXPECT_TRUE(JavaClass("java.lang.Boolean").CallStatic<bool>("logicalXor", "(ZZ)Z", true, false));
    EXPECT_EQ(JavaClass("java.lang.Long")
                  .CallStatic<std::string>("toString", "(J)Ljava/lang/String;", int64_t{-9007199254740993}),
              "-9007199254740993");
}

TEST_F(BridgeLayer, InstanceCallsOnAConstructedObject) {
    const JavaObject builder = JavaClass("java.lang.StringBuilder").New("(Ljava/lang/String;)V", "ab");
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder.ClassName(), "java.lang.StringBuilder");
    // StringBuilder.append returns the builder itself, so "same" is a second reference to one
    // object. The length of 4 read through the first reference proves it: "ab" plus "42".
    const JavaObject same = builder.Call<JavaObject>("append", "(J)Ljava/lang/StringBuilder;", int64_t{42});
    EXPECT_EQ(TextOf(same), "ab42");
    EXPECT_EQ(builder.Call<int32_t>("length", "()I"), 4);
}

// The result type asked for decides how a Java null reads: std::string gives empty text,
// std::optional gives nullopt. Only the optional can tell an unset property from an empty one.
TEST_F(BridgeLayer, NullStringResultsReadAsEmptyOrAbsent) {
    const JavaClass system("java.lang.System");
    EXPECT_EQ(system.CallStatic<std::string>("getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                             "torello.unset"),
              "");
    EXPECT_EQ(system.CallStatic<std::optional<std::string>>(
                  "getProperty", "(Ljava/lang/String;)Ljava/lang/String;", "torello.unset"),
              std::nullopt);
    EXPECT_EQ(
        system
            .CallStatic<std::optional<std::string>>("getProperty", "(Ljava/lang/String;)Ljava/lang/String;",
                                                    std::optional<std::string>("torello.unset"))
            .has_value(),
        false);
}

TEST_F(BridgeLayer, NullTextArgumentsArriveAsNull) {
    // String.valueOf(Object) answers "null" for a null reference, so that text proves a real null
    // arrived. A null pointer, an empty optional and a bare nullptr are distinct C++ types, each
    // tried in turn.
    const JavaClass string("java.lang.String");
    const char* nothing = nullptr;
    EXPECT_EQ(string.CallStatic<std::string>("valueOf", "(Ljava/lang/Object;)Ljava/lang/String;", nothing),
              "null");
    EXPECT_EQ(string.CallStatic<std::string>("valueOf", "(Ljava/lang/Object;)Ljava/lang/String;",
                                             std::optional<std::string>()),
              "null");
    EXPECT_EQ(string.CallStatic<std::string>("valueOf", "(Ljava/lang/Object;)Ljava/lang/String;", nullptr),
              "null");
}

struct TextCase {
    const char* name;
    // A std::string rather than a pointer, so that the EmbeddedNul case keeps all three of its
    // bytes.
    std::string utf8;
    int32_t javaLength;  // UTF-16 units
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeText : public JavaTest, public testing::WithParamInterface<TextCase> {};

// The length is checked as well as the text, because a conversion that errs one way and undoes the
// error on the way back would still return equal bytes.
TEST_P(BridgeText, SurvivesTheRoundTrip) {
    const JavaObject copy = JavaClass("java.lang.String").New("(Ljava/lang/String;)V", GetParam().utf8);
    EXPECT_EQ(copy.Call<int32_t>("length", "()I"), GetParam().javaLength);
    EXPECT_EQ(TextOf(copy), GetParam().utf8);
}

// Latin is 7 bytes but 5 units, and the emoji is 4 bytes but a surrogate pair, which with "!"
// makes 3. JNI's modified UTF-8 encodes that emoji and the NUL differently from standard UTF-8.
// The literal is split before "e" because a hex escape would swallow it as another digit.
INSTANTIATE_TEST_SUITE_P(Texts, BridgeText,
                         testing::Values(TextCase{"Empty", "", 0}, TextCase{"Ascii", "AdsReward", 9},
                                         TextCase{"Latin",
                                                  "Gr\xC3\xBC\xC3\x9F"
                                                  "e",
                                                  5},
                                         TextCase{"Cjk", "\xE6\x97\xA5\xE6\x9C\xAC", 2},
                                         TextCase{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80!", 3},
                                         TextCase{"EmbeddedNul", std::string("a\0b", 3), 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeLayer, MalformedUtf8BecomesReplacementCharacters) {
    // FF can never occur in UTF-8, and E6 97 is a three-byte sequence cut short. Each becomes one
    // U+FFFD, the bytes EF BF BD, so the two leftover bytes give a single mark.
    const JavaObject copy = JavaClass("java.lang.String")
                                .New("(Ljava/lang/String;)V",
                                     "a\xFF"
                                     "b\xE6\x97");
    EXPECT_EQ(TextOf(copy),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST_F(BridgeLayer, JavaExceptionBecomesAnErrorAndLeaksNoReference) {
    const JavaClass integer("java.lang.Integer");
    // Taken after the class object is made, so the reference it holds is in both counts.
    const auto before = LiveRefCounts();
    try {
        integer.CallStatic<int32_t>("parseInt", "(Ljava/lang/String;)I", "twelve");
        FAIL() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.ClassName(), "java.lang.NumberFormatException");
        EXPECT_EQ(e.Message(), "For input string: \"twelve\"");
        EXPECT_STREQ(e.what(), "java.lang.NumberFormatException: For input string: \"twelve\"");
    }
    // Counted once the catch block has ended, when the error object and anything it held are gone.
    EXPECT_EQ(LiveRefCounts(), before);
    // The exception was cleared: the thread goes on calling.
    EXPECT_EQ(integer.CallStatic<int32_t>("parseInt", "(Ljava/lang/String;)I", "12"), 12);
}

TEST_F(BridgeLayer, MissingClassOrMethodIsAJavaError) {
    const auto before = LiveRefCounts();
    try {
        // The lookup happens in the constructor, so a wrong class name fails here and not at the
        // first call.
        JavaClass missing("com.quillon.kestrel.NoSuchTool");
        FAIL() << "class found";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.ClassName(), "java.lang.NoClassDefFoundError");
    }
    try {
        // The descriptor fits the three arguments, so the bridge lets it pass and the lookup fails
        // in Java: Math.max has no form with three ints.
        JavaClass("java.lang.Math").CallStatic<int32_t>("max", "(III)I", 1, 2, 3);
        FAIL() << "method found";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.ClassName(), "java.lang.NoSuchMethodError");
    }
    EXPECT_EQ(LiveRefCounts(), before);
}

TEST_F(BridgeLayer, CallOnANullObjectIsANullPointerError) {
    const JavaObject nothing;
    EXPECT_THROW(nothing.Call<void>("run", "()V"), JavaException);
}

TEST_F(BridgeLayer, SignatureThatDoesNotFitTheArgumentsStopsBeforeTheVm) {
    const JavaClass tool("com.quillon.kestrel.PromotionTool");
    // Wrong kind, wrong count, wrong result, malformed.
    EXPECT_THROW(tool.CallStatic<void>("openStoreAppPage", "(Z)V", 1), std::logic_error);
    EXPECT_THROW(tool.CallStatic<void>("openStoreAppPage", "(Z)V"), std::logic_error);
    EXPECT_THROW(tool.CallStatic<bool>("openStoreAppPage", "(Z)V", true), std::logic_error);
    EXPECT_THROW(tool.CallStatic<void>("openStoreAppPage", "(Z", true), std::logic_error);
    EXPECT_THROW(tool.CallStatic<void>("openStoreDeveloperPage", "(Ljava/lang/String)V", "x"),
                 std::logic_error);
    // The argument fits; only the result is wrong, since std::string needs a String result and not
    // Object.
    EXPECT_THROW(
        tool.CallStatic<std::string>("openStoreDeveloperPage", "(Ljava/lang/String;)Ljava/lang/Object;", "x"),
        std::logic_error);
    EXPECT_TRUE(javatest::Calls().empty());
    // A correct call is recorded, so the empty list above means the bad ones were stopped, not
    // that recording was off.
    tool.CallStatic<void>("openStoreAppPage", "(Z)V", true);
    EXPECT_EQ(javatest::Calls().size(), 1u);
}

TEST_F(BridgeLayer, ForeignThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    // A global reference, because a local one belongs to the thread that made it and would not
    // survive the worker.
    platform::java::GlobalRef javaThread;
    std::string name;
    std::thread worker([&] {
        const JavaObject current =
            JavaClass("java.lang.Thread").CallStatic<JavaObject>("currentThread", "()Ljava/lang/Thread;");
        name = current.Call<std::string>("getName", "()Ljava/lang/String;");
        javaThread = platform::java::GlobalRef(current.Get());
    });
    // The join must come before name and javaThread are read, as the worker writes both. It also
    // lets the thread end, so isAlive can answer false.
    worker.join();
    EXPECT_EQ(name, "torello-native");
    EXPECT_FALSE(JavaObject(javaThread).Call<bool>("isAlive", "()Z"));
}

TEST_F(BridgeLayer, ProxyForwardsInterfaceCallsToCpp) {
    std::vector<std::string> seen;
    // The handler captures "seen" by reference, so "seen" is declared first and outlives the
    // proxy.
    JavaProxy proxy("java.util.function.Function", [&](const ProxyCall& call) {
        seen.push_back(call.method);
        const std::string arg = platform::java::ToStdString(call.env, static_cast<jstring>(call.args.at(0)));
        return platform::java::NewJavaString(call.env, "got " + arg);
    });
    const JavaObject result =
        proxy.Object().Call<JavaObject>("apply", "(Ljava/lang/Object;)Ljava/lang/Object;", "ring");
    EXPECT_EQ(TextOf(result), "got ring");
    EXPECT_EQ(seen, std::vector<std::string>{"apply"});
    // equals, toString and hashCode are called through the proxy, yet "seen" stays at the one
    // "apply".
    EXPECT_TRUE(proxy.Object().Call<bool>("equals", "(Ljava/lang/Object;)Z", proxy.Object()));
    EXPECT_NE(TextOf(proxy.Object()).find("java.util.function.Function"), std::string::npos);
    proxy.Object().Call<int32_t>("hashCode", "()I");
    EXPECT_EQ(seen.size(), 1u) << "Object's own methods are answered by the bridge";
}

TEST_F(BridgeLayer, ProxyRunsOnTheJavaThreadThatCallsIt) {
    std::string thread;
    JavaProxy proxy("java.lang.Runnable", [&](const ProxyCall&) {
        thread = JavaClass("java.lang.Thread")
                     .CallStatic<JavaObject>("currentThread", "()Ljava/lang/Thread;")
                     .Call<std::string>("getName", "()Ljava/lang/String;");
        // Runnable.run returns nothing, so the handler answers with an empty reference.
        return LocalRef();
    });
    const JavaObject worker =
        JavaClass("java.lang.Thread")
            .New("(Ljava/lang/Runnable;Ljava/lang/String;)V", proxy.Object(), "ServiceThread");
    worker.Call<void>("start", "()V");
    // Waits for the Java thread, which writes "thread" from inside the handler.
    worker.Call<void>("join", "()V");
    EXPECT_EQ(thread, "ServiceThread");
}

TEST_F(BridgeLayer, CppFailureInAProxyReachesTheJavaCallerAsAnException) {
    // The error goes from C++ through Java and back: the handler throws, the Java caller sees a
    // RuntimeException with the same text, and Call turns that into a JavaException. The return
    // type is spelled out because a body that only throws would be deduced as void.
    JavaProxy proxy("java.lang.Runnable",
                    [](const ProxyCall&) -> LocalRef { throw std::runtime_error("bucket overflow"); });
    try {
        proxy.Object().Call<void>("run", "()V");
        FAIL() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.ClassName(), "java.lang.RuntimeException");
        EXPECT_EQ(e.Message(), "bucket overflow");
    }
}

TEST_F(BridgeLayer, ProxyOutlivedByItsJavaObjectAnswersNull) {
    JavaObject javaSide;
    {
        JavaProxy proxy("java.util.function.Supplier", [](const ProxyCall& call) {
            return platform::java::NewJavaString(call.env, "alive");
        });
        // This copy keeps the Java object alive after the proxy has gone. A later call must then
        // answer null and not run the destroyed handler.
        javaSide = proxy.Object();
        EXPECT_EQ(TextOf(javaSide.Call<JavaObject>("get", "()Ljava/lang/Object;")), "alive");
    }
    EXPECT_FALSE(javaSide.Call<JavaObject>("get", "()Ljava/lang/Object;"));
}

TEST_F(BridgeLayer, BundleIsBuiltByClassAndMethodName) {
    platform::java::AndroidBundle bundle;
    bundle.PutLong("amount", 200);
    bundle.PutDouble("ratio", 0.25);
    bundle.PutString("name", std::string("slow"));
    // The key is stored with a null value. Since get answers null for a missing key too, the size
    // of 4 is what shows it is there.
    bundle.PutString("none", std::nullopt);
    const auto get = [&](const char* key) {
        return bundle.Object().Call<JavaObject>("get", "(Ljava/lang/String;)Ljava/lang/Object;", key);
    };
    EXPECT_EQ(bundle.Object().ClassName(), "android.os.Bundle");
    EXPECT_EQ(get("amount").ClassName(), "java.lang.Long");
    EXPECT_EQ(TextOf(get("amount")), "200");
    EXPECT_EQ(TextOf(get("ratio")), "0.25");
    EXPECT_EQ(TextOf(get("name")), "slow");
    EXPECT_FALSE(get("none"));
    EXPECT_EQ(bundle.Object().Call<int32_t>("size", "()I"), 4);
}

TEST_F(BridgeLayer, EveryReferenceIsReleasedAfterAWorkout) {
    const auto before = LiveRefCounts();
    {
        const JavaObject builder = JavaClass("java.lang.StringBuilder").New("()V");
        // Each append returns a new reference that is dropped at once; if even one stayed behind,
        // the final count would differ.
        for (int i = 0; i < 100; ++i)
            builder.Call<JavaObject>("append", "(Ljava/lang/String;)Ljava/lang/StringBuilder;", "x");
        EXPECT_EQ(builder.Call<int32_t>("length", "()I"), 100);
        JavaProxy proxy("java.lang.Runnable", [](const ProxyCall&) { return LocalRef(); });
        proxy.Object().Call<void>("run", "()V");
    }
    EXPECT_EQ(LiveRefCounts(), before);
}

}  // namespace
