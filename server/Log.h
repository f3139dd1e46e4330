#pragma once

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace kelvora::server {

// One JSON object a line: {"time", "level", "event", …fields}. Codes appear
// only shortened and no secret is ever a field. Without a sink the lines go
// to stderr from a thread of the log's own, many at a time, so no request
// waits on a write to the terminal or file; all are written by the time the
// log is gone.
class Log {
  public:
    using Sink = std::function<void(const std::string&)>;
    explicit Log(Sink sink = nullptr);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(const char* level, const char* event, nlohmann::json fields = {});
    void info(const char* event, nlohmann::json fields = {}) {
        write("info", event, std::move(fields));
    }
    void warn(const char* event, nlohmann::json fields = {}) {
        write("warn", event, std::move(fields));
    }
    void error(const char* event, nlohmann::json fields = {}) {
        write("error", event, std::move(fields));
    }

  private:
    void flushLoop();

    std::mutex mutex_;  // guards the sink's calls and the three below
    Sink sink_;
    std::string pending_;  // lines not yet written to stderr
    bool stopping_ = false;
    std::condition_variable wanted_;
    std::condition_variable drained_;
    std::thread flusher_;
};

// The first four symbols and the length: enough to find a code in the store,
// too little to redeem it.
std::string CodeHint(const std::string& code);

}  // namespace kelvora::server
