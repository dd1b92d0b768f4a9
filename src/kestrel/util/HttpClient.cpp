/*
 * Holds the parts of the HTTP client that need no transport: header parsing and lookup, cancelling
 * and waiting on a request, the settings, and access to the Runtime's shared client. Header lines
 * pass through ReadHeaderLine into a list of name and value pairs, the form in which HttpResponse
 * keeps and searches them. The settings share one mutex, while the cancel flag and the pending
 * count are atomics used without it.
 */
#include "kestrel/util/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/core/Installation.h"
#include "engine/core/Subsystems.h"
#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"

namespace Quillon::Kestrel::Util {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 may be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
    // Searches from the back so that the last of several equal names wins.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (EqualsIgnoreCase(it->first, name)) return it->second;
    }
    // A missing header and one with an empty value look the same here; HasHeader tells them apart.
    return {};
}

bool HttpResponse::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsIgnoreCase(h.first, name); });
}

engine::WaitUntil HttpRequest::Completion() const {
    // The condition keeps a bare pointer to this request, so the caller must hold a reference
    // until the wait ends.
    return engine::WaitUntil{[this] { return IsDone(); }};
}

void HttpRequest::Cancel() {
    // Only raises the flag: IsDone() stays false until the request is actually ended.
    cancelled_.store(true, std::memory_order_release);
}

namespace {

// The shared client belongs to the Runtime: when the Runtime goes, what is still asked for ends as
// cancelled and the worker is joined (never at static destruction).
struct SharedHttpClient : engine::Subsystem {
    HttpClient client;
    SharedHttpClient() {
        if (const char* text = engine::AppEnv("MAX_DOWNLOAD_BYTES"); text && *text) {
            char* end = nullptr;
            // strtoull reports overflow only through errno and never clears it, so an older ERANGE
            // would reject a good value.
            errno = 0;
            const unsigned long long bytes = std::strtoull(text, &end, 10);
            // The first character must be a digit because strtoull also accepts spaces and signs,
            // turning "-1" into a huge number. "12MB" fails on the leftover "MB", and zero is
            // refused.
            if (std::isdigit(static_cast<unsigned char>(text[0])) && *end == '\0' && errno != ERANGE &&
                bytes > 0) {
                client.SetMaxBodyBytes(bytes);
            } else {
                engine::Log::Warning(engine::AppEnvName("MAX_DOWNLOAD_BYTES") +
                                     " is not a number of bytes; downloads stay within " +
                                     std::to_string(HttpClient::kDefaultMaxBodyBytes));
            }
        }
    }
};

}  // namespace

HttpClient& HttpClient::Shared() {
    SharedHttpClient* shared = engine::Subsystems::Current<SharedHttpClient>();
    if (!shared)
        engine::FailInstallation(
            "HttpClient::Shared(): the shared client is the Runtime's, and no Runtime is up");
    return shared->client;
}

void HttpClient::ReadHeaderLine(std::string_view line, std::string& statusLine,
                                std::vector<std::pair<std::string, std::string>>& headers) {
    if (StartsWithIgnoreCase(line, "HTTP/")) {
        // A new response begins (after a redirect or an interim 1xx): only the last one counts.
        statusLine = std::string(Trim(line));
        headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // A server sending header after header would fill the memory: only the first ones count.
        if (headers.size() >= kMaxHeaders) return;
        // Splits at the first colon only, so "Host: a:80" gives "Host" and "a:80"; trimming also
        // drops the line ending.
        headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                             std::string(Trim(line.substr(colon + 1))));
    }
}

bool HttpClient::IsHttpAddress(std::string_view url) {
    return StartsWithIgnoreCase(url, "http://") || StartsWithIgnoreCase(url, "https://");
}

void HttpClient::SetTimeouts(Timeouts timeouts) {
    std::lock_guard lock(mutex_);
    settings_.timeouts = timeouts;
}

HttpClient::Timeouts HttpClient::GetTimeouts() const {
    std::lock_guard lock(mutex_);
    return settings_.timeouts;
}

void HttpClient::SetMaxBodyBytes(uint64_t bytes) {
    std::lock_guard lock(mutex_);
    settings_.maxBodyBytes = bytes;
}

uint64_t HttpClient::MaxBodyBytes() const {
    std::lock_guard lock(mutex_);
    return settings_.maxBodyBytes;
}

void HttpClient::SetCaFile(std::string path) {
    std::lock_guard lock(mutex_);
    settings_.caFile = std::move(path);
}

size_t HttpClient::PendingCount() const {
    // A momentary value: the count may change as soon as it is read.
    return pending_.load();
}

}  // namespace Quillon::Kestrel::Util
