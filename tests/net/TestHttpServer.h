#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the download tests: it answers HEAD and GET from a table
// of routes, one connection at a time, and closes each connection after its answer. A route can
// also hang (accept and never answer) to play a dead server.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace torello::test {

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDate(std::time_t t);

class TestHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string reason = "OK";
        std::string body;
        std::string lastModified;  // sent as "Last-Modified" when not empty
        std::string location;      // sent as "Location" when not empty
        bool hang = false;
        // Sends this many bytes of body at most, without a length, as fast as the client takes them
        // (a server that streams without end); 0: the body above.
        uint64_t stream_bytes = 0;
        bool declareLength = false;  // with stream_bytes: sends the Content-Length too

        // 200 with a body.
        static Route Ok(std::string body, std::string lastModified = {}) {
            Route r;
            r.body = std::move(body);
            r.lastModified = std::move(lastModified);
            return r;
        }
        static Route Status(int status, std::string reason, std::string body = {},
                            std::string location = {}) {
            Route r;
            r.status = status;
            r.reason = std::move(reason);
            r.body = std::move(body);
            r.location = std::move(location);
            return r;
        }
        static Route Stream(uint64_t bytes, bool declareLength = false) {
            Route r;
            r.stream_bytes = bytes;
            r.declareLength = declareLength;
            return r;
        }
        // Accepts the connection and never answers.
        static Route Hang() {
            Route r;
            r.hang = true;
            return r;
        }
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const;
    void SetRoute(const std::string& path, Route route);
    // Requests seen for a path with a method ("HEAD", "GET").
    int Count(const std::string& method, const std::string& path) const;
    int TotalRequests() const;
    // Body bytes sent by streaming routes so far.
    uint64_t StreamedBytes() const { return streamed_.load(); }
    // Closes the listening socket; later connections are refused.
    void Stop();

  private:
    void Serve();
    void Handle(int fd);

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> streamed_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    std::vector<int> hanging_;
};

// A port on 127.0.0.1 where nothing listens: connections to it are refused.
uint16_t ClosedPort();

}  // namespace torello::test
