#pragma once
// HTTP HEAD and GET beside the game loop. On the desktop one worker thread drives every transfer
// through libcurl (HttpClientCurl.cpp); in the browser the page's fetch runs them and ends them
// between frames (HttpClientFetch.web.cpp). The main thread only starts requests and looks at
// finished ones, so a slow or dead server never holds up a frame. A routine waits for a request
// with `co_await request->Completion()`.
//
// Only http and https are spoken, also across redirects, and a request made over https is never
// redirected to plain http; TLS certificates and host names are verified; connect and total
// time-outs end a transfer that a server leaves hanging, and a body larger than the size limit ends
// it as a network error (a server streaming without end cannot fill the memory).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace Quillon::Kestrel::Util {

enum class HttpMethod { Head, Get };

struct HttpResponse {
    // The transfer failed before a complete response arrived (refused, time-out, TLS, DNS...).
    bool networkError = false;
    // The transport's error text, or the status line ("HTTP/1.1 404 Not Found") for a status other
    // than 200; empty on a plain 200.
    std::string error;
    long status = 0;
    // Headers of the final response (after redirects), in the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;

    // The last header of that name (compared without regard to case), or empty.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

class HttpClient;

// One request, shared by the code that made it and the worker. Cancelling it, or dropping every
// reference but the worker's, ends the transfer.
class HttpRequest {
  public:
    HttpRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    HttpMethod Method() const { return method_; }
    const std::string& Url() const { return url_; }

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Only once IsDone().
    const HttpResponse& Response() const { return response_; }
    HttpResponse TakeResponse() { return std::move(response_); }

    // Waits in a routine until the request is done; resumes on the main thread.
    engine::WaitUntil Completion() const;

    // Any thread. A cancelled request ends as a network error.
    void Cancel();
    bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

  private:
    friend class HttpClient;

    HttpMethod method_;
    std::string url_;
    HttpResponse response_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
};

// Cancels a request when the routine that waits for it goes away.
class HttpRequestGuard {
  public:
    explicit HttpRequestGuard(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}
    ~HttpRequestGuard() {
        if (request_ && !request_->IsDone()) request_->Cancel();
    }
    HttpRequestGuard(const HttpRequestGuard&) = delete;
    HttpRequestGuard& operator=(const HttpRequestGuard&) = delete;

  private:
    std::shared_ptr<HttpRequest> request_;
};

class HttpClient {
  public:
    struct Timeouts {
        long connect_ms = 10'000;
        long total_ms = 60'000;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the SDK shares, the current Runtime's (each Runtime has its own, and its worker
    // is joined when the Runtime goes); its worker starts with the first request.
    static HttpClient& Shared();

    // Starts a request at once. An address that is not http or https ends at once as a network
    // error without touching the network.
    std::shared_ptr<HttpRequest> Send(HttpMethod method, std::string url);
    std::shared_ptr<HttpRequest> Head(std::string url) { return Send(HttpMethod::Head, std::move(url)); }
    std::shared_ptr<HttpRequest> Get(std::string url) { return Send(HttpMethod::Get, std::move(url)); }

    // Applies to requests started from now on.
    void SetTimeouts(Timeouts timeouts);
    Timeouts GetTimeouts() const;

    // The largest body a response may bring; applies to requests started from now on. The shared
    // client takes it from the environment setting <PREFIX>_MAX_DOWNLOAD_BYTES when that is a
    // whole number of bytes.
    static constexpr uint64_t kDefaultMaxBodyBytes = uint64_t{32} << 20;
    void SetMaxBodyBytes(uint64_t bytes);
    uint64_t MaxBodyBytes() const;

    // Certificates of the authorities trusted besides the system's (a PEM file; tests serve TLS
    // with their own); applies to requests started from now on.
    void SetCaFile(std::string path);

    // Transfers the worker is running or about to run.
    size_t PendingCount() const;

    // One header line as the server sent it: a status line starts a new response (the headers of
    // the one before are dropped), "Name: value" adds a header (trimmed), anything else is ignored.
    static constexpr size_t kMaxHeaders = 200;
    static void ReadHeaderLine(std::string_view line, std::string& statusLine,
                               std::vector<std::pair<std::string, std::string>>& headers);

    // Whether the address is one the client will fetch: http:// or https:// (any letter case).
    static bool IsHttpAddress(std::string_view url);

    // An HTTP date ("Last-Modified") as seconds since 1970 UTC, or -1 when it is not one.
    static int64_t ParseDate(const std::string& text);

  private:
    struct Transfer;

    void StartWorkerLocked();
    void WorkerLoop();
    struct Settings {
        Timeouts timeouts;
        uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
        std::string caFile;
    };
    void AddTransfer(std::shared_ptr<HttpRequest> request, const Settings& settings);
    void EndTransfer(Transfer& transfer, int curlCode);
    void EndCancelled();

    void* multi_ = nullptr;  // CURLM*
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, Settings>> incoming_;
    std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
    std::atomic<bool> stop_{false};
    std::atomic<size_t> pending_{0};
    Settings settings_;
};

}  // namespace Quillon::Kestrel::Util
