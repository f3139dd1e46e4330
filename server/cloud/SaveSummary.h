#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/SaveSummary.h"

namespace kelvora::server {

using kelvora::CompareProgress;
using kelvora::SaveSummary;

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

nlohmann::json SummaryJson(const SaveSummary& s);

}  // namespace kelvora::server
