// Downloads against servers that do not play fair: one streaming without end (the body is capped at
// the download limit, the memory never fills), one declaring a huge length, and an https server
// redirecting down to plain http (refused; the plain server never hears of it).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "TestHttpServer.h"
#include "kestrel/util/HttpClient.h"
#include "support/TempDir.h"

using namespace torello::test;
using Quillon::Kestrel::Util::HttpClient;
using Quillon::Kestrel::Util::HttpRequest;

namespace {

// Polls every 5 ms and gives up after `seconds`. The state is read once more after the loop, so a
// request that finishes right at the deadline still counts as done.
bool WaitDone(const HttpRequest& r, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return r.IsDone();
}

TEST(HttpLimits, TheDefaultLimitIsSensible) {
    HttpClient client;
    EXPECT_EQ(client.MaxBodyBytes(), HttpClient::kDefaultMaxBodyBytes);
    // The default has to lie between 1 MiB and 256 MiB, both ends included.
    EXPECT_GE(HttpClient::kDefaultMaxBodyBytes, uint64_t{1} << 20);
    EXPECT_LE(HttpClient::kDefaultMaxBodyBytes, uint64_t{256} << 20);
}

TEST(HttpLimits, AServerStreamingWithoutEndIsCutAtTheLimit) {
    TestHttpServer server;
    server.SetRoute("/endless", TestHttpServer::Route::Stream(uint64_t{64} << 30));  // 64 GB
    server.SetRoute("/fits", TestHttpServer::Route::Stream(300 * 1024));
    HttpClient client;
    // The limit is 1048576 bytes: the 307200 bytes of "/fits" pass under it, and "/endless" offers
    // 65536 times as much.
    client.SetMaxBodyBytes(1 << 20);

    auto fits = client.Get(server.Url("/fits"));
    ASSERT_TRUE(WaitDone(*fits));
    EXPECT_FALSE(fits->Response().networkError) << fits->Response().error;
    EXPECT_EQ(fits->Response().body.size(), 300u * 1024u);

    auto endless = client.Get(server.Url("/endless"));
    ASSERT_TRUE(WaitDone(*endless)) << "the transfer must end at the limit, not at the time-out";
    const auto& r = endless->Response();
    EXPECT_TRUE(r.networkError);
    EXPECT_EQ(r.error, "The response is larger than the download limit of 1048576 bytes");
    // What arrived before the cut is dropped, so a caller can't mistake a partial body for a whole
    // one.
    EXPECT_TRUE(r.body.empty());
    // What the server got out before the client hung up: the limit and what the sockets buffer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The bound of 64 MiB leaves wide room for socket buffers, yet is a thousandth of what the
    // route offers.
    EXPECT_LT(server.StreamedBytes(), uint64_t{64} << 20);
}

TEST(HttpLimits, ADeclaredLengthPastTheLimitIsRefusedBeforeTheBody) {
    TestHttpServer server;
    server.SetRoute("/big", TestHttpServer::Route::Stream(uint64_t{8} << 30, true));
    HttpClient client;
    client.SetMaxBodyBytes(1 << 20);
    auto big = client.Get(server.Url("/big"));
    ASSERT_TRUE(WaitDone(*big));
    EXPECT_TRUE(big->Response().networkError);
    EXPECT_NE(big->Response().error.find("download limit"), std::string::npos) << big->Response().error;
}

// A TLS server on 127.0.0.1 with a certificate the test trusts (written to a PEM file for the client):
// "/ok" answers 200, any other path redirects to `location`.
class TrustedTlsServer {
  public:
    // Builds a self-signed certificate, writes it out for the client, then opens the listening
    // socket and starts the thread. When the constructor returns, the PEM file has been written
    // and the port is known, so a test can use both at once.
    TrustedTlsServer(std::string location, const std::string& caFile) : location_(std::move(location)) {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        cert_ = X509_new();
        // Versions count from zero, so 2 means X.509 v3, the version that allows the extensions
        // added below.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 7);
        // Valid from an hour ago until an hour from now, in seconds relative to the current time.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        // This points into the certificate and is not freed here. Using the same name as issuer
        // makes the certificate self-issued.
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        // Clients match an IP address in the URL against the alternative name, and CA:TRUE lets
        // the certificate serve as its own trust anchor.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, nullptr, nid, value);
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // The signature covers the fields set above, so signing comes after the last of them.
        X509_sign(cert_, key_, EVP_sha256());
        if (FILE* f = std::fopen(caFile.c_str(), "w")) {
            PEM_write_X509(f, cert_);
            std::fclose(f);
        }
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 4);
        // No port was set before the bind, so the system picked a free one; getsockname reads it
        // back for Url().
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because Serve() uses the context and the socket. `stop_` is declared after
        // `thread_` but is already set, as member initializers run before the constructor body.
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread is joined before anything it uses is released. An idle Serve() wakes from its
    // poll within 20 ms and sees the flag. The context holds its own references to certificate and
    // key, so these are freed separately.
    ~TrustedTlsServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    // Handles one connection at a time, with one request on each. The short poll keeps the loop
    // from blocking in accept, where it would not see `stop_`.
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, client);
            // A failed handshake, such as from a client that rejects the certificate, skips the
            // answer but still reaches the cleanup below.
            if (SSL_accept(ssl) == 1) {
                char buf[2048] = {};
                const int n = SSL_read(ssl, buf, sizeof buf - 1);
                const std::string request(buf, n > 0 ? static_cast<size_t>(n) : 0);
                // rfind with position 0 tests for a prefix. The space after the path matters: "GET
                // /okay " does not match and is redirected.
                const std::string answer =
                    request.rfind("GET /ok ", 0) == 0
                        ? "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello"
                        : "HTTP/1.1 302 Found\r\nLocation: " + location_ +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
                SSL_shutdown(ssl);
            }
            // SSL_set_fd leaves the descriptor with the caller, so freeing the SSL object does not
            // close it and the socket is closed separately.
            SSL_free(ssl);
            ::close(client);
        }
    }

    std::string location_;
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

TEST(HttpRedirects, AnHttpsRequestIsNeverRedirectedToPlainHttp) {
    testsupport::TempDir dir;
    TestHttpServer plain;
    plain.SetRoute("/promo.png", TestHttpServer::Route::Ok("would be fetched in the clear"));
    TrustedTlsServer tls(plain.Url("/promo.png"), dir / "ca.pem");
    HttpClient client;
    client.SetCaFile(dir / "ca.pem");

    // The server is trusted: a plain request over https works.
    auto ok = client.Get(tls.Url("/ok"));
    // This has to succeed first: otherwise the failure below could come from an untrusted
    // certificate instead of the redirect.
    ASSERT_TRUE(WaitDone(*ok));
    ASSERT_FALSE(ok->Response().networkError) << ok->Response().error;
    EXPECT_EQ(std::string(ok->Response().body.begin(), ok->Response().body.end()), "hello");

    auto down = client.Get(tls.Url("/promo.png"));
    ASSERT_TRUE(WaitDone(*down));
    EXPECT_TRUE(down->Response().networkError);
    EXPECT_EQ(down->Response().error, "A redirect from https to another scheme is refused");
    EXPECT_TRUE(down->Response().body.empty());
    // The error alone would not show that nothing was sent; the count proves that the plain server
    // got no request at all.
    EXPECT_EQ(plain.TotalRequests(), 0);
}

TEST(HttpRedirects, PlainHttpMayStillBeRedirectedWithinTheWeb) {
    TestHttpServer plain;
    // The route's target is built from the server's own URL, so both hops stay on plain http and
    // the final status is that of "/new".
    plain.SetRoute("/old", TestHttpServer::Route::Status(301, "Moved", "", plain.Url("/new")));
    plain.SetRoute("/new", TestHttpServer::Route::Ok("here"));
    HttpClient client;
    auto r = client.Get(plain.Url("/old"));
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(r->Response().networkError) << r->Response().error;
    EXPECT_EQ(r->Response().status, 200);
}

}  // namespace
