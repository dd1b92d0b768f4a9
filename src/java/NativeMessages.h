#pragma once
// Messages from Java to the game's scene objects. The bridge registers the native method
// com.quillon.torello.platform.NativeMessages.sendMessage(String object, String method, String
// payload); a call on any Java thread queues the message, and the engine's frame delivers what is
// queued on the main thread at its start (before input), with engine::SendMessage. Messages that
// arrive while no frame takes them wait in the queue.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform::java {

struct NativeMessage {
    std::string object;
    std::string method;
    std::string payload;
};

class NativeMessages {
  public:
    static constexpr const char* ClassName = "com.quillon.torello.platform.NativeMessages";
    // Messages kept while nothing delivers them; further ones are dropped with a log line.
    static constexpr size_t kMaxPending = 1024;

    // Main thread. Registers the native method with the JVM (once a run) and makes the current
    // runtime's frames deliver the queue (once per runtime). Throws JavaException when the class
    // cannot be found or the method not registered.
    static void Install();
    // Main thread: delivers what is queued now, in the order it arrived; returns how many messages.
    static size_t DeliverPending();

    // Any thread: what the native method does.
    static void Queue(NativeMessage message);
    static size_t PendingCount();
    // Forgets what is queued (tests).
    static void ClearPending();
};

}  // namespace platform::java
