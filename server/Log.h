#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace kelvora::server {

// One JSON object a line: {"time", "level", "event", …fields}. Codes appear
// only shortened and no secret is ever a field.
class Log {
  public:
    using Sink = std::function<void(const std::string&)>;
    explicit Log(Sink sink = nullptr) : sink_(std::move(sink)) {}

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
    std::mutex mutex_;
    Sink sink_;
};

// The first four symbols and the length: enough to find a code in the store,
// too little to redeem it.
std::string CodeHint(const std::string& code);

}  // namespace kelvora::server
