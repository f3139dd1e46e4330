#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include <nlohmann/json.hpp>

#include "shell/session/GameSession.h"

namespace kelvora {

// Wall-clock figures vary from run to run, so they go in the report only when
// asked for; without them the same seed, clock and options give the same bytes.
struct SimTiming {
    double wallSeconds = 0;
    // From the start of main to the end of the first frame with a logic step;
    // absent when the run never reached one.
    std::optional<double> startSeconds;
    // Resident memory now and at its peak, from /proc (0 where unknown).
    int64_t rssKiB = 0;
    int64_t peakRssKiB = 0;
};

// VmRSS and VmHWM of this process in KiB, 0 where /proc does not tell.
SimTiming residentMemory(SimTiming timing);

// The end-of-run report: place, progress and economy of the saved record.
nlohmann::json simReport(GameSession& session, std::optional<SimTiming> timing);

// Prints the combat log's new lines as plain text (rich-text tags stripped).
class SimLogPrinter {
  public:
    SimLogPrinter(GameSession& session, bool enabled, std::ostream& out);
    void flush();

  private:
    GameSession& session_;
    bool enabled_;
    std::ostream& out_;
};

}  // namespace kelvora
