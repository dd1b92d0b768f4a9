/*
 * Carries messages from Java threads to the game's main thread through one locked queue. Java
 * calls the registered native function, which converts the three strings and queues them; the
 * runtime's input phase then drains the queue. Install sets up both ends, and the lock is never
 * held while a message is being delivered.
 */
#include "java/NativeMessages.h"

#include <deque>
#include <mutex>

#include "engine/core/Message.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "java/JavaError.h"
#include "java/JavaString.h"
#include "java/Jvm.h"

namespace platform::java {
namespace {

struct MessageQueue {
    std::mutex mutex;
    std::deque<NativeMessage> pending;
    bool dropping = false;  // one log line per run of dropped messages
};

MessageQueue& TheQueue() {
    static MessageQueue* queue = new MessageQueue;  // Java threads may still send during static destruction
    return *queue;
}

// A C++ exception must not unwind into the VM's frames, so failures are logged and end here.
void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring object, jstring method, jstring payload) {
    try {
        NativeMessage message{ToStdString(env, object), ToStdString(env, method), ToStdString(env, payload)};
        NativeMessages::Queue(std::move(message));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("NativeMessages: a message from Java was lost: ") + e.what());
    }
}

}  // namespace

void NativeMessages::Install() {
    static std::mutex mutex;
    static bool registered = false;
    static uint64_t deliveringRuntime = 0;
    std::lock_guard lock(mutex);
    // The flag is set only after registration succeeded, so a call that threw can be repeated.
    if (!registered) {
        JNIEnv* env = Jvm::Env();
        LocalRef cls = Jvm::FindClass(env, ClassName);
        static JNINativeMethod natives[] = {
            {const_cast<char*>("sendMessage"),
             const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&SendMessageNative)},
        };
        env->RegisterNatives(cls.As<jclass>(), natives, 1);
        ThrowIfPending(env);
        registered = true;
    }
    engine::Runtime* rt = engine::Runtime::Current();
    // Without a current runtime only the registration is done; a later call adds the subscription.
    // Comparing ids keeps a second call for the same runtime from subscribing twice.
    if (rt && rt->Id() != deliveringRuntime) {
        deliveringRuntime = rt->Id();
        // The subscription lives and ends with the runtime's event; the queue outlives both.
        rt->inputPhase.Subscribe([] { DeliverPending(); });
    }
}

size_t NativeMessages::DeliverPending() {
    std::deque<NativeMessage> batch;
    {
        MessageQueue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        // Taking the whole batch lets receivers queue new messages without deadlocking on the
        // mutex. Those wait for the next delivery, so a message that triggers another cannot keep
        // this loop going forever.
        batch.swap(q.pending);
        q.dropping = false;
    }
    for (const NativeMessage& m : batch) {
        // A message nobody takes is logged by SendMessage; the others still go.
        (void)engine::SendMessage(m.object, m.method, m.payload);
    }
    return batch.size();
}

void NativeMessages::Queue(NativeMessage message) {
    MessageQueue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    // The oldest messages are kept: with 1024 waiting, the next one is dropped. The flag limits
    // the log to one line until a delivery or ClearPending resets it.
    if (q.pending.size() >= kMaxPending) {
        if (!q.dropping) {
            engine::Log::Error("NativeMessages: nothing delivers the messages from Java; " + message.method +
                               " to '" + message.object + "' and later ones are dropped");
        }
        q.dropping = true;
        return;
    }
    q.pending.push_back(std::move(message));
}

size_t NativeMessages::PendingCount() {
    MessageQueue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void NativeMessages::ClearPending() {
    MessageQueue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.clear();
    q.dropping = false;
}

}  // namespace platform::java
