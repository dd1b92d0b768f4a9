/*
 * Finds or starts a Java VM, gives each calling thread its environment, and turns Java exceptions
 * into C++ ones. One process-wide state holds the VM pointer and the optional class loader; both
 * are atomic, so lookups take no lock, while Start holds a mutex so that two threads cannot both
 * create a VM. Env builds on EnvOrNull, which attaches unknown threads and marks them for
 * detaching. Code that makes JNI calls should follow them with ThrowIfPending before going on, as
 * FindClass does.
 */
#include "java/Jvm.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/io/Log.h"
#include "java/JavaError.h"
#include "java/JavaString.h"

#ifndef TORELLO_LIBJVM_PATH
#define TORELLO_LIBJVM_PATH ""
#endif
#ifndef TORELLO_JAVA_CLASS_PATH
#define TORELLO_JAVA_CLASS_PATH ""
#endif

namespace platform::java {
namespace {

using CreateVmFunc = jint (*)(JavaVM**, void**, void*);
using CreatedVmsFunc = jint (*)(JavaVM**, jsize, jsize*);

// The highest version Android offers; the bridge needs nothing newer.
constexpr jint kJniVersion = JNI_VERSION_1_6;

// Android's jni.h takes JNIEnv** where the JDK's takes void**.
template <class Vm>
jint AttachThread(Vm* vm, JNIEnv** env, JavaVMAttachArgs* args) {
    // Picks the call that compiles against the jni.h in use; the other branch is discarded, so its
    // pointer type causes no error.
    if constexpr (requires { vm->AttachCurrentThread(env, args); }) {
        return vm->AttachCurrentThread(env, args);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
    }
}

// Plain members only: reference owners reach this state from their destructors at exit.
struct VmState {
    std::mutex mutex;
    std::atomic<JavaVM*> vm{nullptr};
    std::atomic<jobject> classLoader{nullptr};  // a global reference, kept for the whole run
};

VmState& State() {
    static VmState* state = new VmState;  // never destroyed: JVM threads may outlive static destruction
    return *state;
}

// Threads the bridge attached leave the VM when they end.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Stays null on threads the VM already knew, so their end does not detach them.
thread_local ThreadAttachment attachment;

// Empty parts are skipped: "a.jar::b.jar" gives two entries and an empty list gives none.
std::vector<std::string> SplitPath(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ':')) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Order is priority, as the first library that loads wins. An explicit request stands alone, so a
// wrong path fails instead of quietly loading another JDK.
std::vector<std::string> LibraryCandidates(const std::string& requested) {
    std::vector<std::string> candidates;
    if (!requested.empty()) return {requested};
    if (const char* env = std::getenv("TORELLO_LIBJVM"); env && *env) candidates.emplace_back(env);
    if (*TORELLO_LIBJVM_PATH) candidates.emplace_back(TORELLO_LIBJVM_PATH);
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    }
    candidates.emplace_back("libjvm.so");
    return candidates;
}

void* LoadLibjvm(const std::string& requested) {
    std::string tried;
    for (const std::string& path : LibraryCandidates(requested)) {
        std::error_code ec;  // a link loop or an unreadable folder on the way is only "not there"
        // Only paths with a slash can be checked here. The bare "libjvm.so" goes straight to
        // dlopen, which searches the system's library folders.
        if (path.find('/') != std::string::npos && !std::filesystem::exists(path, ec)) continue;
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
        const char* why = dlerror();
        tried += "\n  " + path + ": " + (why ? why : "not loadable");
    }
    engine::Log::Error("Java VM: libjvm.so not found (install a JDK or set TORELLO_LIBJVM)" + tried);
    return nullptr;
}

JavaVM* CreateVm(void* library, const JvmOptions& options) {
    auto created = reinterpret_cast<CreatedVmsFunc>(dlsym(library, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVmFunc>(dlsym(library, "JNI_CreateJavaVM"));
    if (!created || !create) {
        engine::Log::Error("Java VM: libjvm.so lacks the JNI entry points");
        return nullptr;
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    // JNI allows one VM per process, so an existing one is taken and the options go unused.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) return vm;

    std::vector<std::string> texts;
    std::string classPath;
    // Joins the entries with ':' between them: "a" and "b.jar" give "a:b.jar".
    for (const std::string& entry : options.classPath) classPath += (classPath.empty() ? "" : ":") + entry;
    texts.push_back("-Djava.class.path=" + classPath);
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    // The options point into the strings, so texts must be complete before this loop and unchanged
    // until the VM is created. Growing the vector later could move the strings and leave the
    // pointers dangling.
    for (size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();

    JavaVMInitArgs args{};
    args.version = kJniVersion;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being ignored.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        engine::Log::Error("Java VM: did not start (JNI error " + std::to_string(result) + ")");
        return nullptr;
    }
    return vm;
}

// The text a no-argument String method of obj returns; "" when the call fails.
std::string StringOf(JNIEnv* env, jobject obj, const char* method) {
    LocalRef cls(env->GetObjectClass(obj));
    jmethodID id = env->GetMethodID(cls.As<jclass>(), method, "()Ljava/lang/String;");
    // A failed lookup leaves NoSuchMethodError pending. It is cleared here because ThrowIfPending
    // uses this function while building its own exception, and further JNI calls must not run with
    // one pending.
    if (!id) {
        env->ExceptionClear();
        return {};
    }
    LocalRef text(env->CallObjectMethod(obj, id));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return ToStdString(env, text.As<jstring>());
}

}  // namespace

bool Jvm::Start(const JvmOptions& options) {
    VmState& s = State();
    std::lock_guard lock(s.mutex);
    // Checked under the lock, so a thread that waited while another started the VM finds it here
    // and does not load libjvm again.
    if (s.vm.load()) return true;
    void* library = LoadLibjvm(options.library);
    if (!library) return false;
    JavaVM* vm = CreateVm(library, options);
    if (!vm) return false;
    s.vm.store(vm);
    return true;
}

void Jvm::Adopt(JavaVM* vm) {
    State().vm.store(vm);
}

bool Jvm::IsRunning() {
    return State().vm.load() != nullptr;
}

JNIEnv* Jvm::Env() {
    if (JNIEnv* env = detail::EnvOrNull()) return env;
    // The result of Start is not needed, because the next lookup shows whether there is an
    // environment. The throw below is also reached when a VM runs but this thread cannot be
    // attached.
    if (!IsRunning()) Start(DefaultOptions());
    if (JNIEnv* env = detail::EnvOrNull()) return env;
    throw JavaException("", "no Java VM is running");
}

JvmOptions Jvm::DefaultOptions() {
    JvmOptions options;
    // The build's entries come first, so they win over the environment variable's when both hold
    // the same class.
    options.classPath = SplitPath(TORELLO_JAVA_CLASS_PATH);
    if (const char* extra = std::getenv("TORELLO_JAVA_CLASS_PATH"); extra && *extra) {
        for (std::string& entry : SplitPath(extra)) options.classPath.push_back(std::move(entry));
    }
    return options;
}

void Jvm::SetClassLoader(jobject loader) {
    JNIEnv* env = Env();
    // The caller's reference may be local and end with its native call, so a global one is stored.
    // A null loader brings FindClass back to the plain JNI lookup.
    jobject global = loader ? env->NewGlobalRef(loader) : nullptr;
    // The exchange hands each old loader to exactly one caller, so it is deleted once even if two
    // threads register at the same time.
    if (jobject old = State().classLoader.exchange(global)) env->DeleteGlobalRef(old);
}

LocalRef Jvm::FindClass(JNIEnv* env, const std::string& dottedName) {
    if (jobject loader = State().classLoader.load()) {
        LocalRef loaderClass(env->GetObjectClass(loader));
        // loadClass takes the dotted name as it is, whereas JNI's own FindClass below wants
        // slashes: "com.a.B" becomes "com/a/B".
        jmethodID loadClass =
            env->GetMethodID(loaderClass.As<jclass>(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        ThrowIfPending(env);
        LocalRef name = NewJavaString(env, dottedName);
        LocalRef found(env->CallObjectMethod(loader, loadClass, name.Get()));
        ThrowIfPending(env);
        return found;
    }
    std::string slashed = dottedName;
    for (char& c : slashed) {
        if (c == '.') c = '/';
    }
    LocalRef found(env->FindClass(slashed.c_str()));
    ThrowIfPending(env);
    return found;
}

namespace detail {

// Runs inside destructors, so each failure comes back as null and nothing is thrown.
JNIEnv* EnvOrNull() noexcept {
    JavaVM* vm = State().vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (got == JNI_OK) return env;
    // Only a detached thread can be helped by attaching. Other errors, such as an unsupported
    // version, end here.
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("torello-native"), nullptr};
    if (AttachThread(vm, &env, &args) != JNI_OK) return nullptr;
    // Set only after our own attach succeeded; this makes the thread's end detach it.
    attachment.vm = vm;
    return env;
}

}  // namespace detail

void ThrowIfPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    LocalRef thrown(env->ExceptionOccurred());
    // Must come before the calls below, since JNI forbids most calls while an exception is
    // pending. The thrown object stays reachable through its local reference.
    env->ExceptionClear();
    LocalRef cls(env->GetObjectClass(thrown.Get()));
    // getName is called on the class object, getMessage on the exception itself. An exception
    // without a message gives "".
    std::string className = StringOf(env, cls.Get(), "getName");
    std::string message = StringOf(env, thrown.Get(), "getMessage");
    throw JavaException(className.empty() ? "java.lang.Throwable" : className, message);
}

}  // namespace platform::java
