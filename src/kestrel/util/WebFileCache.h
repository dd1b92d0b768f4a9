#pragma once
// Downloads over HTTP, kept in a cache folder on the device. A cached file is revalidated with a
// HEAD request on every download: it is used as long as the server's "Last-Modified" is not later
// than the moment the file was written, and also when the server cannot be reached. Otherwise
// the file is fetched again with GET; only a 200 answer delivers and replaces the cached copy.
// The transfers run beside the game loop; the routine resumes on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "kestrel/util/SingletonComponent.h"

namespace Quillon::Kestrel::Util {

class WebFileCache : public SingletonComponent<WebFileCache> {
  public:
    using DownloadCallback = std::function<void(const std::vector<uint8_t>& data)>;

    // The platform's temporary-cache folder of the application + "/KestrelCache/".
    static std::string CacheDirPath();

    // Makes the cache folder and its empty ".nomedia" marker (which keeps the media scanner out).
    static void CreateCacheDirectory();
    // The SHA-1 of the address's UTF-8 bytes as 40 lower-case hexadecimal digits.
    static std::string UrlToKey(std::string_view url);
    static std::string UrlToCachePath(std::string_view url);

    static bool HasCache(std::string_view url);
    static void DeleteCache(std::string_view url);
    // Deletes every file in the cache folder, the marker included.
    static void ClearCache();

    // Starts DownloadRoutine on this component.
    void Download(std::string url, DownloadCallback callback, engine::GameObject* go);

    // Calls back with the file's bytes, never without data, and only while `go` still exists
    // (a null `go` ties the download to no object). Callers may run it on a component of their own.
    static engine::Routine DownloadRoutine(std::string url, DownloadCallback callback,
                                           engine::GameObject* go);
};

}  // namespace Quillon::Kestrel::Util
