// The browser's transport of HttpClient: the page's fetch (emscripten_fetch), without a worker
// thread. The browser runs each transfer and calls back between frames; redirects, TLS and the
// https-to-http refusal are the browser's own. A response the page may not read (another origin
// without CORS) ends as a network error.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/io/Log.h"
#include "kestrel/util/HttpClient.h"
#include "kestrel/util/HttpDate.h"

namespace Quillon::Kestrel::Util {

// One transfer the browser is running; owned by the client's list until its callback comes.
struct HttpClient::Transfer {
    HttpClient* client = nullptr;
    std::shared_ptr<HttpRequest> request;
    uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    emscripten_fetch_t* fetch = nullptr;

    static void OnDone(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        t->fetch = fetch;
        t->client->EndTransfer(*t, 0);
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& t : active_) {
        if (t->fetch) emscripten_fetch_close(t->fetch);
        t->fetch = nullptr;
        t->request->response_.networkError = true;
        t->request->response_.error = "Request cancelled";
        t->request->done_.store(true, std::memory_order_release);
    }
    active_.clear();
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpMethod method, std::string url) {
    auto request = std::make_shared<HttpRequest>(method, std::move(url));
    if (!IsHttpAddress(request->Url())) {
        request->response_.networkError = true;
        request->response_.error = "Only http and https addresses are fetched";
        request->done_.store(true, std::memory_order_release);
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->client = this;
    t->request = request;
    t->maxBodyBytes = settings_.maxBodyBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, method == HttpMethod::Head ? "HEAD" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, settings_.timeouts.total_ms));
    attr.onsuccess = &Transfer::OnDone;
    attr.onerror = &Transfer::OnDone;
    attr.userData = t.get();
    pending_.fetch_add(1);
    Transfer* raw = t.get();
    active_.push_back(std::move(t));
    // The callbacks come between frames, or at once when the browser refuses the request.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->Url().c_str());
    for (auto& running : active_)
        if (running.get() == raw) running->fetch = fetch;
    return request;
}

void HttpClient::EndTransfer(Transfer& t, int) {
    emscripten_fetch_t* fetch = t.fetch;
    HttpResponse r;
    r.status = fetch ? static_cast<long>(fetch->status) : 0;
    // Nobody but this transfer holds the request: nobody is waiting for it.
    if (t.request.use_count() == 1) t.request->Cancel();
    if (t.request->Cancelled()) {
        r.networkError = true;
        r.error = "Request cancelled";
    } else if (!fetch || fetch->status == 0) {
        // Refused, unreachable, timed out, or not readable by this page.
        r.networkError = true;
        r.error = "The request failed";
    } else {
        if (const size_t length = emscripten_fetch_get_response_headers_length(fetch); length > 0) {
            std::string text(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
            text.resize(length);
            std::string statusLine;
            std::string_view rest(text);
            while (!rest.empty()) {
                const size_t end = rest.find('\n');
                HttpClient::ReadHeaderLine(rest.substr(0, end), statusLine, r.headers);
                if (end == std::string_view::npos) break;
                rest.remove_prefix(end + 1);
            }
        }
        if (fetch->numBytes > t.maxBodyBytes) {
            r.networkError = true;
            r.error = "The response is larger than the download limit of " + std::to_string(t.maxBodyBytes) +
                      " bytes";
        } else {
            if (t.request->Method() == HttpMethod::Get && fetch->data)
                r.body.assign(fetch->data, fetch->data + fetch->numBytes);
            if (r.status != 200) {
                r.error = "HTTP " + std::to_string(r.status);
                if (fetch->statusText[0]) r.error += std::string(" ") + fetch->statusText;
            }
        }
    }
    if (r.networkError) r.body.clear();
    if (fetch) emscripten_fetch_close(fetch);
    t.fetch = nullptr;
    t.request->response_ = std::move(r);
    t.request->done_.store(true, std::memory_order_release);
    pending_.fetch_sub(1);
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == &t; });
    if (it != active_.end()) active_.erase(it);
}

int64_t HttpClient::ParseDate(const std::string& text) {
    return ParseHttpDate(text).value_or(-1);
}

}  // namespace Quillon::Kestrel::Util
