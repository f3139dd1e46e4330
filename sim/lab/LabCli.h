#pragma once

#include <fstream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "lab/LabRun.h"

namespace kelvora::lab {

// The simulator's balance-lab options: a model run given on the command line
// or taken from a named run of a suite file.
class LabCli {
  public:
    void addOptions(CLI::App& app);
    // After parsing: reads the suite file and checks the options; throws
    // LabError with a message for the user.
    void resolve();
    bool active() const { return active_; }
    // The suite's start clock, when it names one.
    const std::optional<std::string>& clock() const { return clock_; }
    // Plays the run; the answer goes under "lab" in the report.
    nlohmann::json run(GameSession& session);

  private:
    bool active_ = false;
    std::optional<std::string> model_;
    std::optional<double> days_;
    std::optional<std::string> schedule_;
    std::optional<double> seriesMinutes_;
    std::string series_;
    std::string replay_;
    std::string suite_;
    std::string runName_;
    std::optional<std::string> clock_;
    LabOptions options_;
};

}  // namespace kelvora::lab
