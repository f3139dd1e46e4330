/*
 * Wraps an httplib TLS server so that answers leave as JSON through Send, whether they come from a
 * handler, a size cap, the library or an exception. The constructor installs the limits and hooks,
 * post() adds endpoints, bind() claims the port and run() blocks until stop(). A request meets the
 * header and length checks first, then its handler, then the logger. Stopping by signal relies on
 * TakeStopSignals having blocked the signals before any thread was started, so that the waiter in
 * ServeUntilStopped can collect them.
 */
#include "HttpServer.h"

#include <httplib.h>

#include <pthread.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

namespace kelvora::server {
namespace {

void Send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    if (reply.retryAfter > 0) {
        res.set_header("Retry-After", std::to_string(reply.retryAfter));
    }
    // With the replace handler, invalid UTF-8 in a reply becomes a replacement character; the
    // default would throw in the middle of answering.
    res.set_content(reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
}

// httplib takes its timeouts as seconds plus microseconds: 1500 ms becomes 1 and 500000.
template <class Rep, class Period>
std::pair<time_t, time_t> Split(std::chrono::duration<Rep, Period> d) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    return {static_cast<time_t>(us / 1'000'000), static_cast<time_t>(us % 1'000'000)};
}

}  // namespace

HttpServer::HttpServer(HttpOptions options, Log& log, std::function<nlohmann::json()> health)
    : options_(std::move(options)), log_(log) {
    server_ =
        std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
    // httplib reports a bad certificate or key only through this flag, so it is tested before
    // anything else is set up.
    if (!server_->is_valid()) {
        throw std::runtime_error("cannot load the TLS certificate or key");
    }
    auto& s = *server_;
    const int threads = options_.threads;
    // The server owns and deletes the pool this returns. Each open connection occupies one of its
    // workers, so the thread count also limits how many are served at once.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    const auto [rs, rus] = Split(options_.readTimeout);
    const auto [ws, wus] = Split(options_.writeTimeout);
    s.set_read_timeout(rs, rus);
    s.set_write_timeout(ws, wus);
    s.set_keep_alive_timeout(options_.keepAliveSeconds);
    s.set_keep_alive_max_count(static_cast<size_t>(options_.keepAliveRequests));
    s.set_payload_max_length(options_.maxBodyBytes);
    // An answer leaves in TLS records of its own; Nagle would hold the last
    // one for the peer's delayed acknowledgement (some 40 ms a request).
    s.set_tcp_nodelay(true);
    const size_t maxHeaders = options_.maxHeaders;
    // Runs before the body is read, so a refusal here costs no more than the headers.
    s.set_pre_routing_handler(
        [this, maxHeaders](const httplib::Request& req, httplib::Response& res) {
            if (req.headers.size() > maxHeaders) {
                Send(res, Refuse(431, "too_many_headers",
                                 fmt::format("at most {} header lines", maxHeaders)));
                return httplib::Server::HandlerResponse::Handled;
            }
            // The library's cap is the largest of all; each path keeps its own.
            const auto cap = bodyCaps_.find(req.path);
            const size_t limit = cap != bodyCaps_.end() ? cap->second : options_.maxBodyBytes;
            // A request without Content-Length reads as 0 and passes; the check in post() measures
            // its body afterwards.
            if (req.get_header_value<uint64_t>("Content-Length") > limit) {
                Send(res, Refuse(413, "too_large", fmt::format("at most {} bytes", limit)));
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library's own refusals (413, 404, 400) get a JSON body too.
        if (res.body.empty()) {
            const char* word = res.status == 413   ? "too_large"
                               : res.status == 404 ? "no_such_endpoint"
                                                   : "bad_request";
            Send(res, Refuse(res.status, word, fmt::format("HTTP status {}", res.status)));
        }
    });
    s.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                what = x.what();
            } catch (...) {
            }
            // The exception text goes to the log alone; the client gets a fixed message.
            log_.error("handler_failed", {{"path", req.path}, {"what", what}});
            Send(res, Refuse(500, "internal", "the service could not answer"));
        });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // The redemption service writes its own line for every answer;
        // only the library's refusals (size caps) are left to this one.
        if (req.path == kRedeemPath && res.status != 413 && res.status != 431) {
            return;
        }
        log_.info("request", {{"method", req.method},
                              {"path", req.path},
                              {"status", res.status},
                              {"address", req.remote_addr}});
    });
    // health is called afresh for each request, on a worker thread, so it must cope with
    // concurrent calls.
    s.Get("/health", [health](const httplib::Request&, httplib::Response& res) {
        Send(res, {200, health(), 0});
    });
}

HttpServer::~HttpServer() = default;

// The library has a single cap for all paths, so it is raised to the largest one in use. With a
// server cap of 4096 and one path at 65536, the library admits 65536 while the other paths are
// still held to 4096 by the length checks. A path with a smaller cap leaves the library's at 4096.
void HttpServer::post(const std::string& path, Handler handler, size_t maxBodyBytes) {
    const size_t limit = maxBodyBytes == 0 ? options_.maxBodyBytes : maxBodyBytes;
    if (limit != options_.maxBodyBytes) {
        bodyCaps_[path] = limit;
        size_t largest = options_.maxBodyBytes;
        for (const auto& [p, cap] : bodyCaps_) {
            largest = std::max(largest, cap);
        }
        server_->set_payload_max_length(largest);
    }
    server_->Post(path, [handler = std::move(handler), limit](const httplib::Request& req,
                                                              httplib::Response& res) {
        // A chunked body names no length up front.
        if (req.body.size() > limit) {
            Send(res, Refuse(413, "too_large", fmt::format("at most {} bytes", limit)));
            return;
        }
        Send(res, handler(req));
    });
}

int HttpServer::bind() {
    int port = options_.port;
    if (port == 0) {
        port = server_->bind_to_any_port(options_.host);
    } else if (!server_->bind_to_port(options_.host, port)) {
        port = -1;
    }
    // Both ways of binding end here, with a failure shown as a port that is not positive.
    if (port <= 0) {
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}", options_.host, options_.port));
    }
    // Keeps the port the system chose, so that the line run() logs names the real one instead of
    // 0.
    options_.port = port;
    return port;
}

// bind() must have succeeded first, because this only starts accepting on the socket it opened.
void HttpServer::run() {
    log_.info("listening", {{"host", options_.host}, {"port", options_.port}});
    server_->listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}

namespace {

// Shared by the blocking and the waiting side, which must name the same signals: sigwait needs
// every signal it waits for to be blocked.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

void TakeStopSignals() {
    const sigset_t signals = StopSignals();
    // New threads inherit this mask. A thread started earlier would leave the signals unblocked,
    // and one delivered there would end the process without the orderly stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void ServeUntilStopped(HttpServer& server, Log& log) {
    // A plain thread takes the signal, so it may log and call stop(), which a signal handler could
    // not safely do.
    std::thread waiter([&] {
        const sigset_t signals = StopSignals();
        int which = 0;
        sigwait(&signals, &which);
        log.info("stopping", {{"signal", which == SIGTERM ? "SIGTERM" : "SIGINT"}});
        server.stop();
    });
    server.run();
    // run() also returns when listening fails; wake the waiter then.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses server and log by reference, so it has to finish before this function
    // returns.
    waiter.join();
    log.info("stopped");
}

// The service is captured by reference and must outlive the server. No cap is passed, so the
// server's own applies to the body.
void AddRedeemEndpoint(HttpServer& server, RedeemService& service) {
    server.post(kRedeemPath, [&service](const httplib::Request& req) {
        return service.redeem(req.body, req.remote_addr);
    });
}

}  // namespace kelvora::server
