/*
 * Turns each event into one line of JSON and hands it either to a sink, on the caller's own
 * thread, or to a shared buffer that a background thread empties to stderr. write builds the text
 * before it takes the mutex, so only the hand-over is serialised. The two condition variables work
 * in opposite directions: one tells the flusher there are lines, the other tells writers there is
 * room.
 */
#include "Log.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace kelvora::server {
namespace {

// Past this, writers wait for the flusher: a stalled stderr holds the
// service back instead of filling its memory.
constexpr size_t kMaxPending = size_t{1} << 20;

}  // namespace

Log::Log(Sink sink) : sink_(std::move(sink)) {
    if (!sink_) {
        flusher_ = std::thread([this] { flushLoop(); });
    }
}

Log::~Log() {
    if (flusher_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wanted_.notify_one();
        flusher_.join();
    }
}

void Log::flushLoop() {
    std::string lines;
    std::unique_lock lock(mutex_);
    while (true) {
        wanted_.wait(lock, [this] { return !pending_.empty() || stopping_; });
        if (pending_.empty()) {
            return;
        }
        // The swap empties pending_ at once and leaves it the cleared buffer, so the slow write
        // can run with the mutex released.
        lines.clear();
        lines.swap(pending_);
        lock.unlock();
        drained_.notify_all();
        std::fwrite(lines.data(), 1, lines.size(), stderr);
        std::fflush(stderr);
        lock.lock();
    }
}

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
    std::unique_lock lock(mutex_);
    if (sink_) {
        sink_(text);
        return;
    }
    drained_.wait(lock, [this] { return pending_.size() < kMaxPending; });
    const bool wasEmpty = pending_.empty();
    pending_ += text;
    pending_ += '\n';
    lock.unlock();
    // Only the line that ends an empty buffer needs a signal; with lines already waiting, the
    // flusher's predicate is true when it next looks.
    if (wasEmpty) {
        wanted_.notify_one();
    }
}

std::string CodeHint(const std::string& code) {
    return fmt::format("{}…({})", code.substr(0, 4), code.size());
}

}  // namespace kelvora::server
