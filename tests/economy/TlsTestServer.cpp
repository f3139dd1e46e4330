/*
 * Runs a one-thread HTTPS server on a loopback port. The constructor makes the certificate, writes
 * it out as the CA file for the client, binds a port and starts the thread; run() accepts
 * connections one at a time, and serve() reads a request, records it, asks the handler for an
 * answer and writes that back. The handler therefore runs on the server thread, not the test's.
 * The two threads share stop_ and, under mutex_, requests_.
 */
#include "TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace kelvora::testing {
namespace {

// The header stores the context as void* and includes no OpenSSL header, so each use casts it back
// here.
SSL_CTX* Ctx(void* p) {
    return static_cast<SSL_CTX*>(p);
}

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test server: ") + what);
    }
}

// A self-signed certificate for 127.0.0.1, valid for an hour.
void MakeCertificate(SSL_CTX* ctx, const std::string& pemFile) {
    // For "EC" the variadic argument is read as a char* curve name, hence the cast.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", const_cast<char*>("P-256"));
    Check(key != nullptr, "key");
    X509* cert = X509_new();
    // X.509 versions count from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting 60 s in the past makes the certificate valid at once, even if clocks are compared
    // by whole seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, so one PEM serves as the server's certificate and as
    // the client's trust anchor.
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // The client connects by address, so the address must stand in an IP entry; CA:TRUE lets the
    // certificate act as its own issuer.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        Check(ext != nullptr, "extension");
        // X509_add_ext stores a copy, so ext is still ours to free.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes after the name, key and extensions because it covers them; a later change
    // would break the signature. It returns the signature's size, hence the test for more than 0.
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "sign");
    FILE* out = std::fopen(pemFile.c_str(), "w");
    Check(out != nullptr, "ca file");
    PEM_write_X509(out, cert);
    std::fclose(out);
    // The context takes its own references to both, so the local ones are released below.
    Check(SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1,
          "use certificate");
    X509_free(cert);
    EVP_PKEY_free(key);
}

}  // namespace

TlsTestServer::TlsTestServer(const std::filesystem::path& dir, Handler handler, int maxConnections,
                             std::chrono::milliseconds lifetime)
    : handler_(std::move(handler)) {
    // A client that gave up must not kill the test process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    std::filesystem::create_directories(dir);
    caFile_ = (dir / "ca.pem").string();
    ctx_ = SSL_CTX_new(TLS_server_method());
    Check(ctx_ != nullptr, "context");
    MakeCertificate(Ctx(ctx_), caFile_);

    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    Check(listenFd_ >= 0, "socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel tests do not collide. The chosen one is
    // read back with getsockname for url().
    addr.sin_port = 0;
    Check(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
    Check(::listen(listenFd_, 4) == 0, "listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    const auto deadline = std::chrono::steady_clock::now() + lifetime;
    // Started last, because the thread uses the context and the listening socket at once.
    thread_ = std::thread([this, deadline, maxConnections] { run(deadline, maxConnections); });
}

TlsTestServer::~TlsTestServer() {
    // The flag must be up before the join. run() sees it within a 20 ms poll and a delayed answer
    // within 10 ms; a stalled read can hold the join until its 2 s timeout.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    ::close(listenFd_);
    // Freed after the join, since serve() creates its SSL objects from this context.
    SSL_CTX_free(Ctx(ctx_));
}

std::string TlsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Copies under the lock, so a test may read while the server thread appends.
std::vector<TestRequest> TlsTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TlsTestServer::run(std::chrono::steady_clock::time_point deadline, int maxConnections) {
    int served = 0;
    while (!stop_ && served < maxConnections && std::chrono::steady_clock::now() < deadline) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) {
            continue;
        }
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        // Counted before the handshake, so a client that rejects the certificate still uses up one
        // connection.
        ++served;
        // Without the 2 s limits a silent client would block the only server thread, and with it
        // the destructor.
        timeval timeout{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        serve(fd);
        ::close(fd);
    }
}

void TlsTestServer::serve(int fd) {
    SSL* ssl = SSL_new(Ctx(ctx_));
    // SSL_set_fd leaves the descriptor with the caller: SSL_free does not close it, run() does.
    SSL_set_fd(ssl, fd);
    // A failed handshake leaves no entry in requests_ and never reaches the handler.
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
    }
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t need = 0;
    // Caps a request at 1 MiB; the last read may pass that by less than one buffer.
    while (data.size() < (1 << 20)) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                // A match beyond headerEnd lies in the body and is ignored. The 16 skips
                // "Content-Length: ", and stoul stops at the line break.
                const size_t at = data.find("Content-Length: ");
                need = at == std::string::npos || at > headerEnd ? 0
                                                                 : std::stoul(data.substr(at + 16));
            }
        }
        // The 4 is the blank line. With headerEnd 200 and a length of 42 the request is complete
        // at 246 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + need) {
            break;
        }
    }
    // Stays empty when the headers never ended; it is still recorded and handed to the handler.
    TestRequest request;
    if (headerEnd != std::string::npos) {
        const size_t lineEnd = data.find("\r\n");
        request.requestLine = data.substr(0, lineEnd);
        request.headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
        request.body = data.substr(headerEnd + 4);
    }
    {
        // Recorded before the answer goes out, so a test that has its answer finds the request
        // here. The lock is dropped before the handler runs.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const TestResponse response = handler_(request);
    const auto until = std::chrono::steady_clock::now() + response.delay;
    // Sleeps in short steps so the destructor can cut a long delay short; nothing is sent then.
    while (!stop_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!stop_) {
        const std::string text = "HTTP/1.1 " + std::to_string(response.status) +
                                 " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(response.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + response.body;
        SSL_write(ssl, text.data(), static_cast<int>(text.size()));
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
}

}  // namespace kelvora::testing
