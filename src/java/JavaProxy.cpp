/*
 * Links Java proxy objects to C++ handlers by number. The constructor enters its handler in a
 * shared registry under a new id, then creates a Java invocation handler that carries this id and
 * a Proxy that uses it. Calls on the Proxy reach InvokeNative, which reads the id back, finds the
 * entry, counts itself in and runs the handler. The destructor closes the entry and waits for
 * calls on other threads to count themselves out. One mutex guards the entries, and it is not held
 * while a handler runs.
 */
#include "java/JavaProxy.h"

#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "engine/io/Log.h"
#include "java/JavaClass.h"
#include "java/JavaError.h"
#include "java/Jvm.h"

namespace platform::java {
namespace {

// The Java class must have a constructor taking a long, a long field "peer" and a native "invoke"
// with the signature registered below.
constexpr const char* kHandlerClass = "com.quillon.torello.platform.NativeInvocationHandler";

struct Entry {
    // Points at the handler_ member of the JavaProxy, which cannot be copied or moved, so the
    // address holds until that object ends.
    const JavaProxy::Handler* handler = nullptr;
    std::string interfaceName;
    int running = 0;
    bool closed = false;
};

// Live proxies by id; a Java call holds its entry open so the C++ side cannot end under it.
struct Registry {
    std::mutex mutex;
    std::condition_variable idle;
    std::unordered_map<int64_t, Entry> entries;
    // Ids are not reused, so a Java proxy that outlives its C++ side cannot reach the handler of a
    // newer one.
    int64_t nextId = 1;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // outlives static destruction: Java threads may still call
    return *registry;
}

// Proxies whose calls run on this thread now, innermost first; a handler may end its own proxy.
// A plain chain through the call frames: nothing for the thread to clean up when it ends.
struct RunningCall {
    int64_t id;
    RunningCall* outer;
};
thread_local RunningCall* runningHere = nullptr;

// Counts nested calls too: with ids 5, 7, 5 in the chain, RunningHere(5) gives 2.
int RunningHere(int64_t id) {
    int count = 0;
    for (const RunningCall* c = runningHere; c; c = c->outer) count += (c->id == id) ? 1 : 0;
    return count;
}

// The handler class, with its native method registered once per run.
struct HandlerClass {
    jclass cls = nullptr;  // global reference, kept for the whole run
    jfieldID peer = nullptr;
};

jobject JNICALL InvokeNative(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args);

const HandlerClass& TheHandlerClass(JNIEnv* env) {
    static std::mutex mutex;
    static HandlerClass loaded;
    std::lock_guard lock(mutex);
    if (loaded.cls) return loaded;
    LocalRef cls = Jvm::FindClass(env, kHandlerClass);
    static JNINativeMethod natives[] = {
        {const_cast<char*>("invoke"),
         const_cast<char*>(
             "(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&InvokeNative)},
    };
    env->RegisterNatives(cls.As<jclass>(), natives, 1);
    ThrowIfPending(env);
    jfieldID peer = env->GetFieldID(cls.As<jclass>(), "peer", "J");
    ThrowIfPending(env);
    // A local reference would end with this call. The global one also keeps the class loaded,
    // which the field ID depends on. Since cls is set only after every step above has succeeded, a
    // failed attempt is tried again next time.
    loaded.cls = static_cast<jclass>(env->NewGlobalRef(cls.Get()));
    loaded.peer = peer;
    return loaded;
}

void ThrowToJava(JNIEnv* env, const std::string& message) {
    // Keeps a Java exception that is already pending, as JNI allows few calls, and not ThrowNew,
    // in that state.
    if (env->ExceptionCheck()) return;
    LocalRef cls(env->FindClass("java/lang/RuntimeException"));
    if (cls) env->ThrowNew(cls.As<jclass>(), message.c_str());
}

// The invocation handler must return an Object, so primitive results are wrapped through the box
// class's valueOf.
template <class T>
LocalRef Boxed(const char* boxClass, const char* signature, T value) {
    return JavaClass(boxClass).CallStatic<LocalRef>("valueOf", signature, value);
}

// java.lang.Object's own methods, which a Proxy also routes to its handler.
bool ObjectMethod(JNIEnv* env, const std::string& name, const std::vector<jobject>& args, jobject proxy,
                  const std::string& interfaceName, int64_t id, LocalRef& result) {
    if (name == "hashCode" && args.empty()) {
        // Calling hashCode on the proxy would come straight back to this handler and never end;
        // identityHashCode does not go through it.
        const int32_t hash = JavaClass("java.lang.System")
                                 .CallStatic<int32_t>("identityHashCode", "(Ljava/lang/Object;)I", proxy);
        result = Boxed("java.lang.Integer", "(I)Ljava/lang/Integer;", hash);
        return true;
    }
    if (name == "equals" && args.size() == 1) {
        // Equality is identity, which agrees with the identity hash above.
        result = Boxed("java.lang.Boolean", "(Z)Ljava/lang/Boolean;",
                       env->IsSameObject(proxy, args[0]) == JNI_TRUE);
        return true;
    }
    if (name == "toString" && args.empty()) {
        // For example "NativeProxy(java.lang.Runnable)#3".
        result = NewJavaString(env, "NativeProxy(" + interfaceName + ")#" + std::to_string(id));
        return true;
    }
    return false;
}

jobject JNICALL InvokeNative(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args) {
    Registry& registry = TheRegistry();
    int64_t id = 0;
    bool entered = false;
    // A C++ exception must not unwind into the JVM, so everything that may throw sits inside this
    // try.
    try {
        id = env->GetLongField(self, TheHandlerClass(env).peer);
        const std::string name = detail::Call<std::string>(method, false, "getName", "()Ljava/lang/String;");

        std::vector<LocalRef> owned;
        ProxyCall call{env, name, {}};
        // Java passes null, not an empty array, when the method takes no arguments.
        const jsize count = args ? env->GetArrayLength(args) : 0;
        for (jsize k = 0; k < count; ++k) {
            // The vector of owners keeps these references alive while call.args holds the bare
            // handles.
            owned.emplace_back(env->GetObjectArrayElement(args, k));
            ThrowIfPending(env);
            call.args.push_back(owned.back().Get());
        }

        const JavaProxy::Handler* handler = nullptr;
        std::string interfaceName;
        {
            // Checking closed and raising the count under one lock leaves no gap: either the
            // destructor sees this call and waits, or this call sees the entry closed.
            std::lock_guard lock(registry.mutex);
            auto it = registry.entries.find(id);
            if (it != registry.entries.end() && !it->second.closed) {
                handler = it->second.handler;
                interfaceName = it->second.interfaceName;
                ++it->second.running;
                entered = true;
            }
        }
        LocalRef result;
        if (!entered) {
            // hashCode, equals and toString still work after the C++ side has ended, so Java
            // collections holding the proxy keep working.
            if (!ObjectMethod(env, name, call.args, proxy, "closed", id, result)) {
                engine::Log::Warning("Java proxy: " + name + " called after its C++ side ended");
            }
            return result.Release();
        }
        // Counts the call out on every way out of the block, including when the handler throws;
        // otherwise the destructor would wait forever.
        struct Leave {
            Registry& registry;
            RunningCall running;
            explicit Leave(Registry& r, int64_t id) : registry(r), running{id, runningHere} {
                runningHere = &running;
            }
            ~Leave() {
                runningHere = running.outer;
                std::lock_guard lock(registry.mutex);
                --registry.entries[running.id].running;
                registry.idle.notify_all();
            }
        } leave(registry, id);
        // Object's own methods are answered first, so the handler does not see them.
        if (!ObjectMethod(env, name, call.args, proxy, interfaceName, id, result)) result = (*handler)(call);
        // Gives up ownership, because the JVM needs the local reference to be still valid on
        // return.
        return result.Release();
    } catch (const std::exception& e) {
        ThrowToJava(env, e.what());
    } catch (...) {
        ThrowToJava(env, "native proxy handler failed");
    }
    return nullptr;
}

}  // namespace

JavaProxy::JavaProxy(std::string interfaceName, Handler handler)
    : interfaceName_(std::move(interfaceName)), handler_(std::move(handler)) {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        id_ = registry.nextId++;
        // Entered before the Java object exists, so the first call on the proxy already finds its
        // handler.
        registry.entries[id_] = Entry{&handler_, interfaceName_, 0, false};
    }
    try {
        JNIEnv* env = Jvm::Env();
        const HandlerClass& handlerClass = TheHandlerClass(env);
        JavaClass iface(interfaceName_);
        JavaClass classClass("java.lang.Class");
        // The proxy class is defined in the interface's own class loader, since newProxyInstance
        // requires the interface to be visible from the loader it is given.
        JavaObject loader =
            JavaObject::From(iface.Get()).Call<JavaObject>("getClassLoader", "()Ljava/lang/ClassLoader;");
        LocalRef interfaces(env->NewObjectArray(1, classClass.Get(), iface.Get()));
        ThrowIfPending(env);
        JavaObject invocationHandler =
            detail::Call<JavaObject>(handlerClass.cls, true, "<init>", "(J)V", id_);
        object_ = JavaClass("java.lang.reflect.Proxy")
                      .CallStatic<JavaObject>("newProxyInstance",
                                              "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/"
                                              "InvocationHandler;)Ljava/lang/Object;",
                                              loader, interfaces, invocationHandler);
    } catch (...) {
        // A throwing constructor means the destructor will not run, so the entry has to be removed
        // here.
        std::lock_guard lock(registry.mutex);
        registry.entries.erase(id_);
        throw;
    }
}

JavaProxy::~JavaProxy() {
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    // The reference stays valid while the wait releases the lock, since adding entries to an
    // unordered_map does not move existing ones.
    Entry& entry = registry.entries[id_];
    entry.closed = true;
    const int own = RunningHere(id_);
    // Waiting for this thread's own calls would deadlock when a handler ends its proxy. With 2
    // calls running, 1 of them here, the wait ends once the count falls to 1.
    registry.idle.wait(lock, [&] { return entry.running <= own; });
    // With a call still running on this thread the entry stays, because Leave looks it up to lower
    // the count.
    if (own == 0) registry.entries.erase(id_);
}

}  // namespace platform::java
