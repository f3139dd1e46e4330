#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvora {

struct HttpPost {
    std::string url;
    std::string contentType;
    std::string body;
    // Extra trust anchors (PEM file); empty: the system's store.
    std::string caFile;
    int32_t connectTimeoutMs = 5000;
    int32_t totalTimeoutMs = 15000;
    int32_t maxResponseBytes = 64 * 1024;
};

struct HttpResult {
    bool ok = false;  // the transfer finished with a 2xx status
    long status = 0;  // 0 when no answer came
    std::string body;
    std::string error;  // why it failed; empty when ok
};

// One HTTPS exchange at a time, driven from the main thread: start() returns
// at once and poll(), called once a frame, gives the result when it is done.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    virtual bool start(const HttpPost& post) = 0;
    virtual std::optional<HttpResult> poll() = 0;
    virtual bool busy() const = 0;
};

// libcurl on a thread of its own per exchange (the CA bundle, the lookup and
// the handshake cost no frame): certificate and host checks on, https only,
// no redirects, connect and total timeouts, and a cap on the answer's size.
std::unique_ptr<HttpTransport> MakeCurlTransport();

}  // namespace kelvora
