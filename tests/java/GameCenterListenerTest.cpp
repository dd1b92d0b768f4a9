// The GameCenterListener proxy: the native half calls it on its own Java threads, and the game
// reads the connection through GameCenter's IsActive.

#include <gtest/gtest.h>

#include "JavaTestSupport.h"
#include "engine/io/Log.h"
#include "java/JavaClass.h"
#include "java/JavaError.h"
#include "kestrel/android/GameCenterClient.h"

namespace {

using Quillon::Kestrel::Android::GameCenterClient;

// Makes the stand-in game service call its listener from a Java thread of its own.
void NativeCalls(const char* method) {
    // Both arguments are Java strings: the first names the listener callback to make, and the test
    // resumes once the static call returns.
    platform::java::JavaClass("com.quillon.kestrel.GameCenter")
        .CallStatic<void>("callListener", "(Ljava/lang/String;Ljava/lang/String;)V", method,
                          "GameServiceThread");
}

class GameCenterListener : public javatest::JavaTest {};

// onConnect on its own leaves the client inactive. Only the bridge events move the state, and the
// second onCreateBridge shows that it can come back after a destroy, which is why the log count
// for it is 2.
TEST_F(GameCenterListener, BridgeEventsFromAJavaThreadSwitchIsActive) {
    GameCenterClient client;
    client.Initialize(true);
    engine::LogCapture log;
    EXPECT_FALSE(client.IsActive());

    NativeCalls("onConnect");
    EXPECT_FALSE(client.IsActive());
    NativeCalls("onCreateBridge");
    EXPECT_TRUE(client.IsActive());
    NativeCalls("onDestroyBridge");
    EXPECT_FALSE(client.IsActive());
    NativeCalls("onCreateBridge");
    EXPECT_TRUE(client.IsActive());

    EXPECT_EQ(log.Count("GameCenterClient:onConnect"), 1);
    EXPECT_EQ(log.Count("GameCenterClient:onCreateBridge"), 2);
    EXPECT_EQ(log.Count("GameCenterClient:onDestroyBridge"), 1);
}

TEST_F(GameCenterListener, NativeSideHoldsTheClientsOwnProxy) {
    GameCenterClient client;
    client.Initialize(false);
    const platform::java::JavaObject held =
        platform::java::JavaClass("com.quillon.kestrel.GameCenter")
            .CallStatic<platform::java::JavaObject>("listener", "()Lcom/quillon/kestrel/GameCenterListener;");
    // JNI may hand out different reference values for one object, so identity is asked of the VM
    // and the two handles are not compared directly.
    EXPECT_TRUE(platform::java::Jvm::Env()->IsSameObject(held.Get(), client.Listener().Get()));
}

TEST_F(GameCenterListener, CallsAfterTheClientEndedAreHarmless) {
    {
        // The inner scope destroys the client after Initialize, so the later call reaches a Java
        // proxy whose C++ side has gone.
        GameCenterClient client;
        client.Initialize(true);
    }
    // Capturing starts after the client's end, so that only the late call can supply the lines
    // checked here.
    engine::LogCapture log;
    EXPECT_NO_THROW(NativeCalls("onCreateBridge"));
    EXPECT_TRUE(log.Contains("called after its C++ side ended"));
    EXPECT_FALSE(log.Contains("GameCenterClient:onCreateBridge"));
}

}  // namespace
