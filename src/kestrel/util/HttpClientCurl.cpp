// The desktop transport of HttpClient: libcurl's multi interface on one worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "kestrel/util/HttpClient.h"

namespace Quillon::Kestrel::Util {
namespace {

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void GlobalInitOnce() {
    // libcurl wants its global set-up before other use; a static's initialiser runs it once even
    // when several threads construct clients.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

// What the worker keeps for one running transfer.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    // libcurl writes here while the transfer runs, so a Transfer must keep its address; active_
    // holds it by unique_ptr, and growing the vector does not move it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    // Built by the worker alone and moved into the request at the end, so the main thread does not
    // read a half-filled response.
    HttpResponse response;
    uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    bool secure = false;    // the request was made over https
    bool tooLarge = false;  // the body went past maxBodyBytes

    // A handle that was added to multi_ must be removed from it before its Transfer is destroyed.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    // libcurl's write callback, run on the worker inside curl_multi_perform. Returning fewer bytes
    // than were given makes libcurl fail the transfer, which is how it is stopped from here.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        if (t->request->Cancelled()) return 0;  // aborts the transfer
        const size_t n = size * count;
        // Counts what really arrives, so a body without an announced length is bounded too. With a
        // limit of 100 and 90 bytes stored, a chunk of 10 is kept, while one of 11 ends the
        // transfer and is not stored.
        if (t->response.body.size() + n > t->maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->response.body.insert(t->response.body.end(), data, data + n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // libcurl hands over one whole header line per call without a terminating null, so the
        // view needs its length.
        HttpClient::ReadHeaderLine(std::string_view(data, n), t->statusLine, t->response.headers);
        return n;
    }
};

HttpClient::HttpClient() {
    GlobalInitOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    {
        // stop_ changes under the mutex; otherwise the worker could test it, miss the notify and
        // then sleep for good, and the join would hang.
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // After the join no other thread uses active_ or multi_, so the rest needs no lock. Requests
    // still queued or running are marked done by hand, or a routine waiting for one would never
    // resume.
    if (worker_.joinable()) worker_.join();
    for (auto& [request, timeouts] : incoming_) {
        request->response_.networkError = true;
        request->response_.error = "Request cancelled";
        request->done_.store(true, std::memory_order_release);
    }
    incoming_.clear();
    for (auto& t : active_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        t->request->response_.networkError = true;
        t->request->response_.error = "Request cancelled";
        t->request->done_.store(true, std::memory_order_release);
    }
    active_.clear();
    // Comes last, once the easy handles have been removed and freed.
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpMethod method, std::string url) {
    auto request = std::make_shared<HttpRequest>(method, std::move(url));
    // A refused request is already done when it is returned and is not counted in pending_.
    if (!IsHttpAddress(request->Url()) || !multi_) {
        request->response_.networkError = true;
        request->response_.error =
            multi_ ? "Only http and https addresses are fetched" : "HTTP client unavailable";
        request->done_.store(true, std::memory_order_release);
        return request;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.emplace_back(request, settings_);
        // Counted before the worker can take the request, which needs this mutex, so the matching
        // fetch_sub cannot run first and wrap the unsigned count.
        pending_.fetch_add(1);
        StartWorkerLocked();
    }
    // An idle worker sleeps on wake_ and a busy one in curl_multi_poll, so both are woken. A
    // wakeup sent just before the poll is not lost: that poll returns at once.
    wake_.notify_all();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return request;
}

// Call with mutex_ held, or two first requests could both find no thread and each start one.
void HttpClient::StartWorkerLocked() {
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
}

// Runs on the worker. When the set-up fails the request is finished here and does not enter
// active_.
void HttpClient::AddTransfer(std::shared_ptr<HttpRequest> request, const Settings& settings) {
    const Timeouts& timeouts = settings.timeouts;
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->maxBodyBytes = settings.maxBodyBytes;
    t->secure = StartsWithIgnoreCase(t->request->Url(), "https://");
    t->easy = curl_easy_init();
    if (!t->easy) {
        t->response.networkError = true;
        t->response.error = "Out of memory";
        t->request->response_ = std::move(t->response);
        t->request->done_.store(true, std::memory_order_release);
        pending_.fetch_sub(1);
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request->Url().c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once on https, a redirect may only go on over https.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t->secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBodyBytes));
    if (!settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connect_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeouts.total_ms);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Torello");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (t->request->Method() == HttpMethod::Head) {
        // Makes the request a HEAD and tells libcurl not to wait for a body, even when the headers
        // announce a length.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        EndTransfer(*t, CURLE_FAILED_INIT);
        return;
    }
    active_.push_back(std::move(t));
}

// Turns the outcome into a response, with the causes known here tested before curlCode: a cancel
// and an oversized body can both reach libcurl as the same failed write. A status such as 404 is
// no network error; it keeps its body and puts the status line in error. The caller takes the
// Transfer out of active_ afterwards.
void HttpClient::EndTransfer(Transfer& t, int curlCode) {
    HttpResponse& r = t.response;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t.request->Cancelled()) {
        r.networkError = true;
        r.error = "Request cancelled";
    } else if (t.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        r.networkError = true;
        r.error =
            "The response is larger than the download limit of " + std::to_string(t.maxBodyBytes) + " bytes";
    } else if (curlCode == CURLE_UNSUPPORTED_PROTOCOL && t.secure) {
        r.networkError = true;
        r.error = "A redirect from https to another scheme is refused";
    } else if (curlCode != CURLE_OK) {
        r.networkError = true;
        r.error = t.errorBuffer[0] ? std::string(t.errorBuffer)
                                   : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (r.status != 200) {
        r.error = t.statusLine.empty() ? "HTTP " + std::to_string(r.status) : t.statusLine;
    }
    if (r.networkError) r.body.clear();
    t.request->response_ = std::move(r);
    // Publishes response_: a thread that sees IsDone() also sees the finished response. Nothing
    // here may write to it after this store.
    t.request->done_.store(true, std::memory_order_release);
    pending_.fetch_sub(1);
}

// Also ends cancelled transfers that receive nothing, for which OnBody would not be called.
void HttpClient::EndCancelled() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto it = active_.begin(); it != active_.end();) {
        Transfer& t = **it;
        // Nobody but this worker holds the request: nobody is waiting for it.
        if (t.request.use_count() == 1) t.request->Cancel();
        if (t.request->Cancelled()) {
            curl_multi_remove_handle(multi, t.easy);
            EndTransfer(t, CURLE_ABORTED_BY_CALLBACK);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::WorkerLoop() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::pair<std::shared_ptr<HttpRequest>, Settings>> fresh;
        {
            std::unique_lock lock(mutex_);
            // Sleeps only when nothing is running, because running transfers advance only through
            // curl_multi_perform below.
            if (active_.empty()) wake_.wait(lock, [this] { return stop_.load() || !incoming_.empty(); });
            if (stop_.load()) return;
            // Taking the whole queue at once keeps the lock short, so Send on the main thread does
            // not wait for the set-up of transfers.
            fresh.swap(incoming_);
        }
        for (auto& [request, timeouts] : fresh) AddTransfer(std::move(request), timeouts);
        EndCancelled();

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message is no longer valid after curl_multi_remove_handle, so the handle and the
            // result are copied first.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it =
                std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->easy == easy; });
            if (it == active_.end()) continue;
            EndTransfer(**it, code);
            active_.erase(it);
        }
        // Wakes early for new requests (curl_multi_wakeup); the bound lets cancellations be seen.
        if (!active_.empty()) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
}

int64_t HttpClient::ParseDate(const std::string& text) {
    return static_cast<int64_t>(curl_getdate(text.c_str(), nullptr));
}

}  // namespace Quillon::Kestrel::Util
