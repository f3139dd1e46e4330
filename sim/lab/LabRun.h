#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "lab/LabPlayer.h"
#include "lab/Schedule.h"

namespace kelvora::lab {

struct LabOptions {
    std::string model = "park";
    double days = 1;
    Schedule schedule;
    double frame = 0.05;
    double seriesEvery = 3600;       // game seconds between two series rows
    std::ostream* series = nullptr;  // JSON Lines
    std::ostream* csv = nullptr;
    std::ostream* replay = nullptr;  // the run as a QA console script
};

// Plays `days` of game time with the models on the schedule and answers the
// report's lab part: milestones, stalls and the last series row. Throws
// LabError for a bad model name.
nlohmann::json runLab(GameSession& session, const LabOptions& options);

}  // namespace kelvora::lab
