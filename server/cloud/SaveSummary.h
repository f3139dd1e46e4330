#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace kelvora::server {

// What a stored save holds, shown beside a version and compared on upload.
struct SaveSummary {
    std::string name;
    int64_t level = 0;
    int64_t rebirths = 0;
    int64_t samsara = 0;
    int32_t tower = 0;
    int32_t floor = 0;
    int32_t difficulty = 0;
    // The farthest cleared place: difficulty first, then tower, then floor.
    int64_t highestStep = 0;
    std::string savedAt;     // the device's local clock, as the game shows it
    int64_t savedAtUtc = 0;  // unix seconds (0 in saves of older builds)
    // The save keeps no counter of time played: the game's age stands in.
    std::string createdAt;
};

// A save the game could not load (damaged, newer, beyond its limits).
class UnloadableSave : public std::runtime_error {
  public:
    UnloadableSave(std::string error, const std::string& message)
        : std::runtime_error(message), error_(std::move(error)) {}
    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

// Reads the save file with the game's own reader, as a start-up would, and
// summarises its first player. Throws UnloadableSave.
SaveSummary SummariseSave(std::span<const char> file);

// The order a conflict is judged by: rebirths, then samsara, then the
// highest step, then level, then the time it was saved (UTC). -1, 0, 1.
int CompareProgress(const SaveSummary& a, const SaveSummary& b);

nlohmann::json SummaryJson(const SaveSummary& s);

}  // namespace kelvora::server
