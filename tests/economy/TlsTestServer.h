#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelvora::testing {

struct TestRequest {
    std::string requestLine;
    std::string headers;
    std::string body;
};

struct TestResponse {
    int status = 200;
    std::string body;
    // Waits this long before answering (a slow service).
    std::chrono::milliseconds delay{0};
};

// An HTTPS service on 127.0.0.1 for the gift-code tests: a throw-away
// certificate made at start (written to `dir`), at most `maxConnections`
// exchanges, and it stops by itself after `lifetime` at the latest.
class TlsTestServer {
  public:
    using Handler = std::function<TestResponse(const TestRequest&)>;

    TlsTestServer(const std::filesystem::path& dir, Handler handler, int maxConnections = 4,
                  std::chrono::milliseconds lifetime = std::chrono::seconds(20));
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    std::string url(const std::string& path = "/api/v1.0/cdk/game/submit-simple") const;
    const std::string& caFile() const { return caFile_; }
    std::vector<TestRequest> requests() const;

  private:
    void run(std::chrono::steady_clock::time_point deadline, int maxConnections);
    void serve(int fd);

    Handler handler_;
    std::string caFile_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<TestRequest> requests_;
    std::thread thread_;
};

}  // namespace kelvora::testing
