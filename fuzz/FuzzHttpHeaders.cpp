// The header lines of an HTTP response as a server may send them, then the lookups the download
// cache makes of them (its "Last-Modified" date).

#include <curl/curl.h>

#include "FuzzTarget.h"
#include "kestrel/util/HttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Quillon::Kestrel::Util::HttpClient;
    using Quillon::Kestrel::Util::HttpResponse;
    HttpResponse r;
    std::string status;
    std::string_view text = AsText(data, size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        HttpClient::ReadHeaderLine(line, status, r.headers);
        text.remove_prefix(line.size());
    }
    const std::string modified = r.Header("Last-Modified");
    if (!modified.empty()) (void)curl_getdate(modified.c_str(), nullptr);
    (void)r.HasHeader("Content-Length");
    (void)HttpClient::IsHttpAddress(status);
    return 0;
}
