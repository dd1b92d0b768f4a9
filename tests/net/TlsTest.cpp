// The downloads refuse a server whose certificate nobody vouches for.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "NetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "kestrel/util/HttpClient.h"
#include "kestrel/util/WebFileCache.h"

using namespace torello::test;
using Quillon::Kestrel::Util::HttpClient;
using Quillon::Kestrel::Util::WebFileCache;

namespace {

// A TLS server on 127.0.0.1 with a freshly made self-signed certificate; it would answer 200.
class SelfSignedServer {
  public:
    // The TLS context and the listening socket, both read by Serve(), are ready before the thread
    // starts at the end.
    SelfSignedServer() {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        cert_ = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from an hour ago to an hour ahead, so the dates give the client no reason to
        // refuse it.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the signing key is the certificate's own, which
        // makes it self-signed. The signature covers the fields set above, so it has to come after
        // them.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);

        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks a free one; getsockname() reads it back for Url().
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    // The flag is set first and the thread joined next: Serve() may use the socket and the context
    // until its loop ends, so they are released after that.
    ~SelfSignedServer() {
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
    int Handshakes() const { return handshakes_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting at most 20 ms per turn lets the loop notice stop_ even when no client comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            // Counted on accept, before the handshake is tried, so a client that turns the
            // certificate down is counted too.
            ++handshakes_;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) == 1) {
                char buf[1024];
                SSL_read(ssl, buf, sizeof buf);
                const char answer[] =
                    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
                // The array's size includes its closing zero byte, which is left out: the body is
                // the five bytes Content-Length announces.
                SSL_write(ssl, answer, sizeof answer - 1);
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(client);
        }
    }

    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    // Set by the test's thread and read by the server's; handshakes_ goes the other way.
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
};

class TlsTest : public CacheFolderTest {};

TEST_F(TlsTest, SelfSignedCertificateIsRefused) {
    engine::Runtime rt;
    engine::LogCapture log;
    SelfSignedServer server;
    std::optional<std::vector<uint8_t>> got;
    WebFileCache::Instance()->Download(
        server.Url("/promo.png"), [&](const auto& d) { got = d; }, nullptr);
    ASSERT_TRUE(StepUntil(rt, [&] { return log.Contains("certificate"); })) << log.Text();
    // One more frame gives a late callback the chance to show before got is checked.
    rt.Step(0.02);
    EXPECT_GE(server.Handshakes(), 1);  // the server was reached; its certificate was what failed
    EXPECT_FALSE(got.has_value());
    EXPECT_FALSE(WebFileCache::HasCache(server.Url("/promo.png")));
}

}  // namespace
