/*
 * Keeps downloaded web files in a disk folder, one file per address, and hands their bytes to a
 * callback. Download starts DownloadRoutine, which first looks for a cached file and, if there is
 * one, asks the server with a HEAD request whether its copy is newer. A copy that is still good is
 * read through a CachedRead, which the routine polls once a frame. Otherwise a GET fetches the
 * bytes, which are written to the cache before the callback sees them. The file name is derived
 * from the address alone, so no index is kept.
 */
#include "kestrel/util/WebFileCache.h"

#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <sys/stat.h>

#include "engine/core/Workers.h"
#include "engine/io/FileRead.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "kestrel/util/HttpClient.h"

namespace Quillon::Kestrel::Util {
namespace fs = std::filesystem;
namespace {

// Android's media scanner skips a folder holding a file of this name, so cached pictures stay out
// of the gallery.
constexpr const char* kMarker = ".nomedia";

std::string Sha1Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 gives 'a', then '7'. SHA-1's 20 bytes thus become 40
        // characters, none of which needs escaping in a file name.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

// A cached file read beside the game loop: a large one never holds a frame.
struct CachedRead {
    // Guards the two plain fields below: the reader fills them before setting it, and the routine
    // touches them only after seeing it true.
    std::atomic<bool> done{false};
    std::vector<uint8_t> data;
    // Empty means success; it is the only sign of failure the routine looks at.
    std::string error;
};

void ReadCachedFile(const std::string& path, CachedRead& read) {
    if (const auto bytes = engine::ReadRegularFile(path, engine::FileCap::kCachedDownload, &read.error))
        read.data.assign(bytes->begin(), bytes->end());
    // Must stay the last statement: from here on the routine may move `data` away.
    read.done = true;
}

// On one of the Runtime's threads (joined when it goes); in the browser, at once.
std::shared_ptr<CachedRead> StartCachedRead(const std::string& path) {
    auto read = std::make_shared<CachedRead>();
    // The lambda holds its own copies of the path and the shared pointer, so the read can finish
    // even when the routine that asked for it is gone.
    engine::Workers::Start([read, path] { ReadCachedFile(path, *read); });
    return read;
}

// Writes beside the target and renames, so a run cut short never leaves half a file that a later
// run would take for a valid cached copy.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffered bytes, so a full disk may show only now; the stream is
        // therefore tested after the close.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(part, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) fs::remove(part, ec);
    return !ec;
}

// Whether the server's "Last-Modified" names a moment later than the cached file was written.
bool ServerCopyIsNewer(const HttpResponse& head, const std::string& cachePath) {
    const std::string header = head.Header("Last-Modified");
    if (header.empty()) return false;
    const time_t modified = static_cast<time_t>(HttpClient::ParseDate(header));
    if (modified == -1) return false;
    // The file's time as the system keeps it (the same instant file_clock::to_sys gives, which the
    // web build's library lacks).
    struct stat st {};
    if (::stat(cachePath.c_str(), &st) != 0) return false;
    const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) +
                         std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::nanoseconds(st.st_mtim.tv_nsec));
    // The header counts whole seconds while the file time may carry a fraction: a file written at
    // 1000.5 s is not older than a server date of 1000 s.
    return std::chrono::system_clock::from_time_t(modified) > written;
}

}  // namespace

std::string WebFileCache::CacheDirPath() {
    return engine::Paths::TemporaryCachePath() + "/KestrelCache/";
}

void WebFileCache::CreateCacheDirectory() {
    const std::string dir = CacheDirPath();
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) engine::Log::Warning("Cannot create the cache folder " + dir + " : " + ec.message());
    }
    const std::string marker = dir + kMarker;
    if (!fs::exists(marker, ec)) std::ofstream(marker, std::ios::binary);
}

// The exact text counts: two addresses that differ only in their query get separate cache files.
std::string WebFileCache::UrlToKey(std::string_view url) {
    return Sha1Hex(url);
}

std::string WebFileCache::UrlToCachePath(std::string_view url) {
    return CacheDirPath() + UrlToKey(url);
}

bool WebFileCache::HasCache(std::string_view url) {
    std::error_code ec;
    return fs::is_regular_file(UrlToCachePath(url), ec);
}

void WebFileCache::DeleteCache(std::string_view url) {
    std::error_code ec;
    fs::remove(UrlToCachePath(url), ec);
}

// Removes the marker too, which CreateCacheDirectory puts back before the next write. Subfolders
// are left alone, and a missing folder simply ends the loop.
void WebFileCache::ClearCache() {
    std::error_code ec;
    for (fs::directory_iterator it(CacheDirPath(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

void WebFileCache::Download(std::string url, DownloadCallback callback, engine::GameObject* go) {
    StartRoutine(DownloadRoutine(std::move(url), std::move(callback), go));
}

engine::Routine WebFileCache::DownloadRoutine(std::string url, DownloadCallback callback,
                                              engine::GameObject* go) {
    // Remembered apart from the reference, because later an empty reference alone could not tell
    // "no owner was given" from "the owner is gone".
    const bool tied = go != nullptr;
    const engine::Ref<engine::GameObject> owner(go);
    // The address comes from remote configuration: nothing but the web is fetched.
    if (!HttpClient::IsHttpAddress(url)) {
        engine::Log::Warning("Download refused, not an http or https address : " + url);
        co_return;
    }

    const std::string cachePath = UrlToCachePath(url);
    bool cacheHit = false;
    if (HasCache(url)) {
        cacheHit = true;
        auto head = HttpClient::Shared().Head(url);
        HttpRequestGuard guard(head);
        co_await head->Completion();
        const HttpResponse& response = head->Response();
        // A failed check leaves cacheHit true, so a cached file still serves without a connection.
        if (response.networkError) {
            engine::Log::Warning(response.error);
        } else if (ServerCopyIsNewer(response, cachePath)) {
            engine::Log::Info("Old file cached : " + url);
            cacheHit = false;
        }
    }

    std::vector<uint8_t> data;
    if (cacheHit) {
        engine::Log::Info("Cache Hit : " + url);
        const std::shared_ptr<CachedRead> read = StartCachedRead(cachePath);
        while (!read->done) co_await engine::NextFrame{};
        if (!read->error.empty()) {
            // A cached copy that cannot be read or is too large is not used: fetched again.
            engine::Log::Warning("Cannot read the cached file: " + read->error);
            cacheHit = false;
        } else {
            data = std::move(read->data);
        }
    }
    // Reached with no cached file, an outdated one, or one that could not be read.
    if (!cacheHit) {
        engine::Log::Info("Download : " + url);
        auto get = HttpClient::Shared().Get(url);
        HttpRequestGuard guard(get);
        co_await get->Completion();
        HttpResponse response = get->TakeResponse();
        if (response.networkError) {
            engine::Log::Warning(response.error);
        } else if (response.status == 200) {
            data = std::move(response.body);
            CreateCacheDirectory();
            if (!WriteWholeFile(cachePath, data))
                engine::Log::Warning("Cannot write the cached file " + cachePath);
        } else {
            engine::Log::Warning(response.error);
        }
    }

    const bool ownerAlive = !tied || (owner && !owner->IsDestroyed());
    // The owner may have been destroyed during any of the waits above, hence the check only here.
    // Failures and empty files both leave `data` empty, and the callback is then not called at
    // all.
    if (!data.empty() && ownerAlive && callback) callback(data);
}

}  // namespace Quillon::Kestrel::Util
