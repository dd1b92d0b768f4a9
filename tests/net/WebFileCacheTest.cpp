/*
 * Fetches addresses through WebFileCache from a local TestHttpServer into a cache folder and
 * checks three things: the bytes handed to the callback, the requests the server saw and the log
 * lines. Downloads run as routines, so nothing moves until frames are stepped on the shared
 * runtime. Many tests go in two rounds: a first fetch fills the cache, then the route or the
 * file's write time is changed, the log is cleared and a second fetch shows whether the copy was
 * kept or replaced. The offline, timeout and refusal tests write the cached file by hand instead.
 */
#include "kestrel/util/WebFileCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>

#include "NetTestSupport.h"
#include "TestHttpServer.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileRead.h"
#include "engine/io/Log.h"
#include "kestrel/util/HttpClient.h"

using namespace torello::test;
using Quillon::Kestrel::Util::HttpClient;
using Quillon::Kestrel::Util::WebFileCache;
namespace fs = std::filesystem;

namespace {

class WebFileCacheTest : public CacheFolderTest {
  protected:
    // Downloads `url` for an owner object and steps frames until the routine has ended.
    std::optional<std::vector<uint8_t>> Fetch(const std::string& url) {
        // Stays empty unless the callback runs, so "nothing delivered" can be told from "delivered
        // zero bytes".
        std::optional<std::vector<uint8_t>> got;
        engine::GameObject* owner = engine::GameObject::Create("Requester");
        WebFileCache* cache = WebFileCache::Instance();
        EXPECT_NE(cache, nullptr);
        // Counted after Instance() and before Download(), so routines that were already running
        // are not waited for: the download has ended when the count is back at this number.
        const size_t before = rt_.RoutineCount();
        // The callback writes to a local through a reference, so the wait below has to come before
        // the return.
        cache->Download(
            url, [&](const std::vector<uint8_t>& data) { got = data; }, owner);
        EXPECT_TRUE(StepUntil(rt_, [&] { return rt_.RoutineCount() <= before; }));
        engine::GameObject::Destroy(owner);
        rt_.Step(0.02);
        return got;
    }

    static void SetWriteTime(const std::string& path, std::time_t t) {
        // last_write_time takes a file_clock time, whose epoch need not be that of system_clock;
        // hence the conversion instead of a plain cast.
        fs::last_write_time(path,
                            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
    }

    // Declared before the server and the log capture, so it is built before them and destroyed
    // after them.
    engine::Runtime rt_;
    TestHttpServer server_;
    engine::LogCapture log_;
    // Midnight UTC on 1 January of each year, in seconds since 1970. Both lie before the write
    // time of a file the test has just fetched, so a server date of either year is older than a
    // fresh copy. To make the server's file the newer one, a test moves the copy's write time back
    // to 2001.
    static constexpr std::time_t kYear2001 = 978307200;
    static constexpr std::time_t kYear2020 = 1577836800;
};

// The key is the digest as 40 lower-case hex digits, and the file name is the key alone. An
// address with slashes or a query therefore still gives one plain file name, and the address
// cannot be read back from it.
TEST_F(WebFileCacheTest, KeyIsLowerCaseSha1OfTheAddress) {
    EXPECT_EQ(WebFileCache::UrlToKey(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(WebFileCache::UrlToKey("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(WebFileCache::UrlToCachePath("abc"),
              folder_.string() + "/cache/KestrelCache/a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(WebFileCacheTest, FirstDownloadLogsAndWritesTheCacheFileWithItsMarker) {
    server_.SetRoute("/promo.png", TestHttpServer::Route::Ok("picture bytes", HttpDate(kYear2001)));
    const std::string url = server_.Url("/promo.png");

    auto data = Fetch(url);

    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("picture bytes"));
    EXPECT_TRUE(log_.Contains("Download : " + url));
    EXPECT_FALSE(log_.Contains("Cache Hit : "));
    const std::string path = WebFileCache::UrlToCachePath(url);
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex("[0-9a-f]{40}")));
    EXPECT_EQ(ReadFile(path), Bytes("picture bytes"));
    // CacheDirPath() is joined without a separator, so it has to end in one. Android's media
    // scanner skips a folder that holds a file of this name.
    EXPECT_TRUE(fs::exists(WebFileCache::CacheDirPath() + ".nomedia"));
    EXPECT_EQ(fs::file_size(WebFileCache::CacheDirPath() + ".nomedia"), 0u);
    // With no cached copy there is no date to compare, so the download goes straight to GET.
    EXPECT_EQ(server_.Count("HEAD", "/promo.png"), 0);
    EXPECT_EQ(server_.Count("GET", "/promo.png"), 1);
}

TEST_F(WebFileCacheTest, OlderLastModifiedIsACacheHitWithHeadOnly) {
    server_.SetRoute("/a.gif", TestHttpServer::Route::Ok("first", HttpDate(kYear2001)));
    const std::string url = server_.Url("/a.gif");
    // The first fetch only fills the cache; its write time is now, long after 2001.
    ASSERT_TRUE(Fetch(url));
    // The server now has other bytes, but says they are older than our copy.
    server_.SetRoute("/a.gif", TestHttpServer::Route::Ok("second", HttpDate(kYear2001)));
    // Without this the "Download : " line of the first fetch would still be there and fail the
    // check below.
    log_.Clear();

    auto data = Fetch(url);

    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("first"));
    EXPECT_TRUE(log_.Contains("Cache Hit : " + url));
    EXPECT_FALSE(log_.Contains("Download : "));
    // The second fetch asked for the headers only. The single GET is the one from the first fetch.
    EXPECT_EQ(server_.Count("HEAD", "/a.gif"), 1);
    EXPECT_EQ(server_.Count("GET", "/a.gif"), 1);
}

// A cached copy larger than a download may be (a 6 GB file once blocked frames for a minute) is
// not read: refused with a line and fetched again, which replaces it.
TEST_F(WebFileCacheTest, ACachedCopyOverItsCapIsFetchedAgain) {
    server_.SetRoute("/big.png", TestHttpServer::Route::Ok("fresh", HttpDate(kYear2001)));
    const std::string url = server_.Url("/big.png");
    ASSERT_TRUE(Fetch(url));
    const std::string cached = WebFileCache::UrlToCachePath(url);
    // One byte over the cap is the smallest size that has to be refused.
    fs::resize_file(cached, engine::FileCap::kCachedDownload + 1);  // sparse: no time, no disk
    log_.Clear();

    auto data = Fetch(url);

    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("fresh"));
    EXPECT_TRUE(log_.Contains("Cannot read the cached file: " + cached + " is larger than 64 MB"))
        << log_.Text();
    EXPECT_EQ(server_.Count("GET", "/big.png"), 2);
    // Five bytes is the length of "fresh": the oversized file was replaced, not just passed over.
    EXPECT_EQ(fs::file_size(cached), 5u);
}

TEST_F(WebFileCacheTest, NewerLastModifiedReplacesTheCachedFile) {
    server_.SetRoute("/a.png", TestHttpServer::Route::Ok("old"));
    const std::string url = server_.Url("/a.png");
    ASSERT_TRUE(Fetch(url));
    const std::string path = WebFileCache::UrlToCachePath(url);
    // The copy was written a moment ago and would count as newer than 2020. Set back to 2001, it
    // is older than the 2020 date the server gives next.
    SetWriteTime(path, kYear2001);
    server_.SetRoute("/a.png", TestHttpServer::Route::Ok("new", HttpDate(kYear2020)));
    log_.Clear();

    auto data = Fetch(url);

    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("new"));
    const size_t old = log_.Text().find("Old file cached : " + url);
    const size_t download = log_.Text().find("Download : " + url);
    ASSERT_NE(old, std::string::npos);
    ASSERT_NE(download, std::string::npos);
    EXPECT_LT(old, download);
    EXPECT_FALSE(log_.Contains("Cache Hit : "));
    EXPECT_EQ(ReadFile(path), Bytes("new"));
    // The new file carries the time of its download, not the old 2001 time; otherwise the next
    // fetch would find it outdated again.
    EXPECT_GT(fs::last_write_time(path),
              std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(kYear2020)));
}

// A header the cache cannot read gives no reason to doubt the cached copy.
class UnusableLastModified : public WebFileCacheTest, public ::testing::WithParamInterface<const char*> {};

// The copy is dated 2001, so a header wrongly read as some recent date would replace it and
// deliver "fresh".
TEST_P(UnusableLastModified, KeepsTheCacheHit) {
    server_.SetRoute("/p.png", TestHttpServer::Route::Ok("cached"));
    const std::string url = server_.Url("/p.png");
    ASSERT_TRUE(Fetch(url));
    SetWriteTime(WebFileCache::UrlToCachePath(url), kYear2001);
    server_.SetRoute("/p.png", TestHttpServer::Route::Ok("fresh", GetParam()));
    log_.Clear();

    auto data = Fetch(url);

    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("cached"));
    EXPECT_TRUE(log_.Contains("Cache Hit : " + url));
}

// The last text has the rough shape of an HTTP date, but 99 is no day, "Foo" no month and "20x0"
// no year.
INSTANTIATE_TEST_SUITE_P(Headers, UnusableLastModified,
                         ::testing::Values("", "yesterday", "Mon, 99 Foo 20x0"));

TEST_F(WebFileCacheTest, RefusedConnectionDeliversTheCachedBytes) {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/offline.png";
    // No download has run yet, so the folder is created before the file is put into it.
    WebFileCache::CreateCacheDirectory();
    WriteFile(WebFileCache::UrlToCachePath(url), "kept for offline");

    auto data = Fetch(url);

    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("kept for offline"));
    EXPECT_TRUE(log_.Contains("Couldn't connect")) << log_.Text();
    // The failed check is logged first, yet the fetch still ends as a cache hit.
    EXPECT_TRUE(log_.Contains("Cache Hit : " + url));
}

// Without a copy the failed GET ends the routine: the callback is not called and no empty file is
// left behind to pass for a cached one later.
TEST_F(WebFileCacheTest, RefusedConnectionWithoutCacheDeliversNothing) {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/never.png";
    auto data = Fetch(url);
    EXPECT_FALSE(data.has_value());
    EXPECT_TRUE(log_.Contains("Download : " + url));
    EXPECT_FALSE(WebFileCache::HasCache(url));
}

// A server that accepts and never answers must not hold a download forever.
TEST_F(WebFileCacheTest, DeadServerTimesOutAndTheCachedCopyServes) {
    // The hanging server does accept the connection, so it is the total limit of 400 ms that ends
    // the request, not the connect limit.
    TimeoutsScope quick({.connect_ms = 300, .total_ms = 400});
    server_.SetRoute("/slow.png", TestHttpServer::Route::Hang());
    server_.SetRoute("/slow-too.png", TestHttpServer::Route::Hang());
    const std::string cachedUrl = server_.Url("/slow.png");
    WebFileCache::CreateCacheDirectory();
    WriteFile(WebFileCache::UrlToCachePath(cachedUrl), "cached");

    auto cached = Fetch(cachedUrl);
    auto uncached = Fetch(server_.Url("/slow-too.png"));

    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(*cached, Bytes("cached"));
    EXPECT_FALSE(uncached.has_value());
    // One timeout for each fetch. A GET tried after the cached address's check had timed out would
    // make it three.
    EXPECT_EQ(log_.Count("timed out"), 2) << log_.Text();
}

struct FailedAnswer {
    int status;
    const char* reason;
    const char* body;
};

class GetOtherThan200 : public WebFileCacheTest, public ::testing::WithParamInterface<FailedAnswer> {};

// Only a 200 counts as a file. A 203 with a body is a success in HTTP terms, but it is neither
// delivered nor stored.
TEST_P(GetOtherThan200, DeliversNothingAndCachesNothing) {
    const FailedAnswer a = GetParam();
    server_.SetRoute("/x.png", TestHttpServer::Route::Status(a.status, a.reason, a.body));
    const std::string url = server_.Url("/x.png");

    auto data = Fetch(url);

    EXPECT_FALSE(data.has_value());
    EXPECT_FALSE(WebFileCache::HasCache(url));
    EXPECT_TRUE(log_.Contains(std::to_string(a.status) + " " + a.reason)) << log_.Text();
}

INSTANTIATE_TEST_SUITE_P(Statuses, GetOtherThan200,
                         ::testing::Values(FailedAnswer{404, "Not Found", "missing"},
                                           FailedAnswer{500, "Internal Server Error", "oops"},
                                           FailedAnswer{204, "No Content", ""},
                                           FailedAnswer{203, "Non-Authoritative Information", "proxy copy"}));

// Addresses come from remote configuration; only the web is fetched.
class RefusedAddress : public WebFileCacheTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedAddress, IsLoggedAndNeverFetched) {
    const std::string url = GetParam();
    // A file is planted under the address's key, so the test also shows that the refusal comes
    // before the cache is looked at.
    WebFileCache::CreateCacheDirectory();
    WriteFile(WebFileCache::UrlToCachePath(url), "should not be served");

    auto data = Fetch(url);

    EXPECT_FALSE(data.has_value());
    EXPECT_TRUE(log_.Contains("Download refused, not an http or https address : " + url)) << log_.Text();
    EXPECT_EQ(server_.TotalRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, RefusedAddress,
                         ::testing::Values("file:///etc/passwd", "ftp://127.0.0.1/a.png",
                                           "gopher://127.0.0.1/", "javascript:alert(1)", "/relative/path.png",
                                           ""));

// The first address is http and passes the check on the scheme, so the redirect's target has to be
// checked as well. Nothing may be stored under the first address either.
TEST_F(WebFileCacheTest, RedirectToAnotherSchemeIsNotFollowed) {
    server_.SetRoute("/jump.png", TestHttpServer::Route::Status(302, "Found", "", "file:///etc/hostname"));
    auto data = Fetch(server_.Url("/jump.png"));
    EXPECT_FALSE(data.has_value());
    EXPECT_FALSE(WebFileCache::HasCache(server_.Url("/jump.png")));
}

TEST_F(WebFileCacheTest, RedirectWithinTheWebIsFollowed) {
    // This Location has no host; it is resolved against the address that answered.
    server_.SetRoute("/jump.png", TestHttpServer::Route::Status(302, "Found", "", "/real.png"));
    server_.SetRoute("/real.png", TestHttpServer::Route::Ok("arrived"));
    auto data = Fetch(server_.Url("/jump.png"));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Bytes("arrived"));
}

TEST_F(WebFileCacheTest, DestroyedRequesterIsNotCalledBack) {
    server_.SetRoute("/late.png", TestHttpServer::Route::Ok("bytes"));
    engine::GameObject* owner = engine::GameObject::Create("Requester");
    bool called = false;
    WebFileCache::Instance()->Download(
        server_.Url("/late.png"), [&](const auto&) { called = true; }, owner);
    // Destroyed before a frame is stepped, so the download ends after its requester is gone.
    engine::GameObject::Destroy(owner);
    // Waits for the cache file, since no callback is expected to tell that the download is over.
    // The download itself goes on without its requester.
    ASSERT_TRUE(StepUntil(rt_, [&] { return WebFileCache::HasCache(server_.Url("/late.png")); }));
    rt_.Step(0.02);
    EXPECT_FALSE(called);
    EXPECT_EQ(ReadFile(WebFileCache::UrlToCachePath(server_.Url("/late.png"))), Bytes("bytes"));
}

TEST_F(WebFileCacheTest, DestroyingTheRoutinesComponentCancelsItsRequest) {
    // With limits of 60 s, a request that disappears within the 5 s wait below was cancelled and
    // did not time out.
    TimeoutsScope patient({.connect_ms = 60'000, .total_ms = 60'000});
    server_.SetRoute("/hang.png", TestHttpServer::Route::Hang());
    WebFileCache* cache = WebFileCache::Instance();
    bool called = false;
    cache->Download(
        server_.Url("/hang.png"), [&](const auto&) { called = true; }, nullptr);
    // Waits until the server has seen the GET, so the cancel meets a request in flight and not one
    // still queued.
    ASSERT_TRUE(StepUntil(rt_, [&] { return server_.Count("GET", "/hang.png") == 1; }));
    EXPECT_EQ(HttpClient::Shared().PendingCount(), 1u);

    // This object carries the component that runs the routine. The download has no owner, so only
    // the loss of that component can end it.
    engine::GameObject::Destroy(&cache->gameObject());
    rt_.Step(0.02);

    EXPECT_TRUE(StepUntil(
        rt_, [] { return HttpClient::Shared().PendingCount() == 0; }, 5.0));
    EXPECT_FALSE(called);
}

TEST_F(WebFileCacheTest, HasDeleteAndClearCache) {
    server_.SetRoute("/1.png", TestHttpServer::Route::Ok("one"));
    server_.SetRoute("/2.png", TestHttpServer::Route::Ok("two"));
    ASSERT_TRUE(Fetch(server_.Url("/1.png")));
    ASSERT_TRUE(Fetch(server_.Url("/2.png")));
    EXPECT_TRUE(WebFileCache::HasCache(server_.Url("/1.png")));

    WebFileCache::DeleteCache(server_.Url("/1.png"));
    // Deleting an address that was never cached does nothing and leaves the other files alone.
    WebFileCache::DeleteCache(server_.Url("/never-there.png"));
    EXPECT_FALSE(WebFileCache::HasCache(server_.Url("/1.png")));
    EXPECT_TRUE(WebFileCache::HasCache(server_.Url("/2.png")));

    WebFileCache::ClearCache();
    EXPECT_TRUE(fs::exists(WebFileCache::CacheDirPath()));
    // The folder stays, but everything in it goes, the .nomedia marker included.
    EXPECT_TRUE(fs::is_empty(WebFileCache::CacheDirPath()));
}

// DownloadRoutine can be started on any component, without the cache's own instance. Here the host
// both runs the routine and is its owner.
TEST_F(WebFileCacheTest, RoutineRunsOnACallersOwnComponent) {
    struct Host : engine::Component {};
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    server_.SetRoute("/own.png", TestHttpServer::Route::Ok("mine"));
    std::optional<std::vector<uint8_t>> got;
    host->StartRoutine(WebFileCache::DownloadRoutine(
        server_.Url("/own.png"), [&](const auto& d) { got = d; }, &host->gameObject()));
    ASSERT_TRUE(StepUntil(rt_, [&] { return got.has_value(); }));
    EXPECT_EQ(*got, Bytes("mine"));
}

}  // namespace
