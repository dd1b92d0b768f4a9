/*
 * Serves the routes from one background thread, which polls the listening socket, accepts a
 * connection, reads the request head and answers before it takes the next. The test's thread sets
 * routes and reads counts while this runs, so both maps are guarded by mutex_. The stop_ flag is
 * checked between short polls, which lets Stop join the thread before it closes any socket.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace torello::test {

// The day and month names come from fixed tables because HTTP dates are in English, whereas
// strftime would follow the program's locale.
std::string HttpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

namespace {

int ListenOnLoopback(uint16_t& port, bool listen_) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below; test programs
    // running side by side do not collide.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    if (listen_ && ::listen(fd, 16) != 0) throw std::runtime_error("listen");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// send may take only part of the data, so it is repeated from where it stopped. MSG_NOSIGNAL turns
// a client that hung up into a false result instead of a SIGPIPE that would end the test program.
bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

uint16_t ClosedPort() {
    // Bound but never listening: the kernel refuses connections to it while we hold it, and the
    // port stays reserved for the rest of the test program.
    static uint16_t port = 0;
    // Runs once, on the first call, and fills port; later calls return the same number.
    static int fd = ListenOnLoopback(port, false);
    (void)fd;
    return port;
}

TestHttpServer::TestHttpServer() {
    // The socket is listening before the thread starts, so port_ is known and clients can connect
    // as soon as the constructor returns.
    listenFd_ = ListenOnLoopback(port_, true);
    thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    Stop();
}

void TestHttpServer::Stop() {
    // Only the first call goes on. The destructor calls Stop again after a test has done so, and
    // the sockets must not be closed twice.
    if (stop_.exchange(true)) return;
    // The thread uses listenFd_ and adds to hanging_, so it has to end before either is closed.
    // This order is also why hanging_ needs no lock.
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
    for (int fd : hanging_) ::close(fd);
    hanging_.clear();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::SetRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

int TestHttpServer::Count(const std::string& method, const std::string& path) const {
    std::lock_guard lock(mutex_);
    // The key is the method and the path as they stood in the request line, query included, such
    // as "GET /promo.gif?v=2".
    auto it = counts_.find(method + " " + path);
    return it == counts_.end() ? 0 : it->second;
}

int TestHttpServer::TotalRequests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [key, n] : counts_) total += n;
    return total;
}

void TestHttpServer::Serve() {
    while (!stop_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit bounds how long an idle server takes to notice stop_.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Handle(fd);
    }
}

void TestHttpServer::Handle(int fd) {
    std::string request;
    // The head may arrive in pieces, so it is read up to the blank line. The limit keeps a silent
    // client from blocking the connections behind it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            if (stop_.load()) break;
            continue;
        }
        char buf[2048];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // In "GET /a.png HTTP/1.1" the spaces are at 3 and 10, which gives the method GET and the six
    // characters /a.png. With fewer than two spaces the connection is closed and not counted.
    const size_t sp1 = request.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? std::string::npos : request.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) {
        ::close(fd);
        return;
    }
    const std::string method = request.substr(0, sp1);
    const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);

    Route route;
    bool found = false;
    {
        // The request is counted before the answer goes out, so a client that has its answer finds
        // it in the count. The route is copied, so that sending needs no lock and SetRoute can
        // replace it meanwhile.
        std::lock_guard lock(mutex_);
        ++counts_[method + " " + path];
        if (auto it = routes_.find(path); it != routes_.end()) {
            route = it->second;
            found = true;
        }
    }
    if (!found) route = Route::Status(404, "Not Found", "missing");
    if (route.hang) {
        hanging_.push_back(fd);  // answered never; closed when the server stops
        return;
    }
    if (route.stream_bytes > 0) {
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        // Without a length the client learns where the body ends only from the connection closing.
        if (route.declareLength) head += "Content-Length: " + std::to_string(route.stream_bytes) + "\r\n";
        head += "\r\n";
        SendAll(fd, head);
        const std::string block(64 * 1024, 'z');
        // Sends blocks of 64 KiB and a shorter last one: 100000 bytes go out as 65536 and 34464.
        // Checking stop_ before each block lets Stop cut a very long stream short.
        for (uint64_t left = route.stream_bytes; left > 0 && !stop_.load();) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
            if (!SendAll(fd, block.substr(0, n))) break;  // the client hung up
            streamed_ += n;
            left -= n;
        }
        ::close(fd);
        return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(route.status) + " " + route.reason + "\r\n";
    response += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    response += "Connection: close\r\n";
    if (!route.lastModified.empty()) response += "Last-Modified: " + route.lastModified + "\r\n";
    if (!route.location.empty()) response += "Location: " + route.location + "\r\n";
    response += "\r\n";
    // A HEAD answer carries the Content-Length of the body but not the body itself.
    if (method != "HEAD") response += route.body;
    SendAll(fd, response);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace torello::test
