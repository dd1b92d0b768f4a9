// libcurl is loaded on the first call the SDK makes into it, not by the dynamic loader before main:
// with its TLS, LDAP, Kerberos and SSH stacks it is a quarter of the libraries a start would open,
// and most runs never fetch anything. The entry points the SDK calls are defined here under their
// own names; the first one opens the runtime library (libcurl.so.4) and looks all of them up. When
// it cannot be opened, one log line says why and every call fails as curl's own would when out of
// memory: the HTTP client then answers each request with a network error.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "engine/io/Log.h"

namespace {

struct CurlApi {
    bool loaded = false;
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    time_t (*getdate)(const char*, const time_t*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
};

template <typename F>
bool Find(void* lib, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(lib, name));
    return slot != nullptr;
}

CurlApi LoadApi() {
    CurlApi api{};
    void* lib = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl.so"}) {
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    }
    if (!lib) {
        const char* why = dlerror();
        engine::Log::Error(std::string("Downloads are off: libcurl cannot be loaded (") +
                           (why ? why : "not found") + ")");
        return api;
    }
    const bool all =
        Find(lib, "curl_global_init", api.global_init) && Find(lib, "curl_easy_init", api.easy_init) &&
        Find(lib, "curl_easy_cleanup", api.easy_cleanup) && Find(lib, "curl_easy_setopt", api.easy_setopt) &&
        Find(lib, "curl_easy_getinfo", api.easy_getinfo) &&
        Find(lib, "curl_easy_strerror", api.easy_strerror) && Find(lib, "curl_getdate", api.getdate) &&
        Find(lib, "curl_multi_init", api.multi_init) && Find(lib, "curl_multi_cleanup", api.multi_cleanup) &&
        Find(lib, "curl_multi_add_handle", api.multi_add_handle) &&
        Find(lib, "curl_multi_remove_handle", api.multi_remove_handle) &&
        Find(lib, "curl_multi_perform", api.multi_perform) &&
        Find(lib, "curl_multi_info_read", api.multi_info_read) &&
        Find(lib, "curl_multi_poll", api.multi_poll) && Find(lib, "curl_multi_wakeup", api.multi_wakeup);
    if (!all) {
        const char* why = dlerror();
        engine::Log::Error(std::string("Downloads are off: the libcurl found is too old (") +
                           (why ? why : "an entry point is missing") + ")");
        dlclose(lib);
        return CurlApi{};
    }
    api.loaded = true;
    return api;
}

// Loaded once, by whichever thread calls first; the library stays open for the process's life.
const CurlApi& Api() {
    static const CurlApi api = LoadApi();
    return api;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    return Api().loaded ? Api().global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    return Api().loaded ? Api().easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    if (Api().loaded) Api().easy_cleanup(curl);
}

// Each option takes one value whose type its number says (curl's own rule): a long, an object
// pointer, a function pointer, a curl_off_t or a blob.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    if (!Api().loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = Api().easy_setopt(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = Api().easy_setopt(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        result = Api().easy_setopt(curl, option, va_arg(args, AnyFunction));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = Api().easy_setopt(curl, option, va_arg(args, curl_off_t));
    } else {
        result = Api().easy_setopt(curl, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

// Every query writes through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    if (!Api().loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode result = Api().easy_getinfo(curl, info, va_arg(args, void*));
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    return Api().loaded ? Api().easy_strerror(code) : "libcurl is not loaded";
}

time_t curl_getdate(const char* text, const time_t* unused) {
    return Api().loaded ? Api().getdate(text, unused) : -1;
}

CURLM* curl_multi_init(void) {
    return Api().loaded ? Api().multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return Api().loaded ? Api().multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    return Api().loaded ? Api().multi_add_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    return Api().loaded ? Api().multi_remove_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return Api().loaded ? Api().multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    return Api().loaded ? Api().multi_info_read(multi, queued) : nullptr;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeout_ms,
                          int* ret) {
    return Api().loaded ? Api().multi_poll(multi, extra, count, timeout_ms, ret) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    return Api().loaded ? Api().multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

}  // extern "C"
