#include "Log.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace kelvora::server {

void Log::write(const char* level, const char* event, nlohmann::json fields) {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    nlohmann::ordered_json line;
    line["time"] = fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
    line["level"] = level;
    line["event"] = event;
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            line[key] = std::move(value);
        }
    }
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

std::string CodeHint(const std::string& code) {
    return fmt::format("{}…({})", code.substr(0, 4), code.size());
}

}  // namespace kelvora::server
