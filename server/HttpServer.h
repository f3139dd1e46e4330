#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "Log.h"
#include "Redeem.h"

namespace httplib {
class SSLServer;
struct Request;
}  // namespace httplib

namespace kelvora::server {

inline constexpr const char* kRedeemPath = "/api/v1.0/cdk/game/submit-simple";

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8443;  // 0: the system picks one (tests)
    std::string certFile;
    std::string keyFile;
    int threads = 64;  // a kept-alive connection holds a worker while open
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    int keepAliveSeconds = 5;  // idle time a kept-alive connection may wait
    int keepAliveRequests = 100;
    size_t maxBodyBytes = 4096;
    size_t maxHeaders = 64;
};

// HTTPS in front of the services: one worker pool, the timeouts and caps
// above, JSON answers for every status and one log line per request. New
// endpoints are one post() each.
class HttpServer {
  public:
    using Handler = std::function<Reply(const httplib::Request&)>;

    HttpServer(HttpOptions options, Log& log, std::function<nlohmann::json()> health);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // A body over `maxBodyBytes` (0: the server's cap) is refused with 413
    // before it is read.
    void post(const std::string& path, Handler handler, size_t maxBodyBytes = 0);
    // Binds; returns the port (useful with port 0). Throws when it cannot.
    int bind();
    // Serves until stop(); requests in flight are finished first.
    void run();
    void stop();

  private:
    HttpOptions options_;
    Log& log_;
    std::unique_ptr<httplib::SSLServer> server_;
    // Paths whose body cap differs from the server's; set before run().
    std::unordered_map<std::string, size_t> bodyCaps_;
};

// Call first in main, before any thread starts: SIGTERM and SIGINT are then
// taken only by ServeUntilStopped, and a peer that goes away (SIGPIPE) does
// not end the process.
void TakeStopSignals();
// Serves until SIGTERM or SIGINT, then lets the requests in flight finish.
void ServeUntilStopped(HttpServer& server, Log& log);

// The redemption endpoint on a server.
void AddRedeemEndpoint(HttpServer& server, RedeemService& service);

}  // namespace kelvora::server
