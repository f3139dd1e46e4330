/*
 * Turns a session into the JSON report of a run and prints its combat log as plain text. The
 * report reads the live player record and the session's counters, so it shows the state at the
 * moment of the call. Memory figures are filled into the timing struct first, which is then passed
 * to the report.
 */
#include "SimReport.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "core/save/PlayerManager.h"
#include "shell/console/CombatLogLines.h"

namespace kelvora {

nlohmann::json simReport(GameSession& session, std::optional<SimTiming> timing) {
    Scene& scene = session.scene();
    const PlayerSaveData& player = scene.get<PlayerManager>().player;
    nlohmann::json report;
    const auto counts = session.counts();
    // Whole microseconds: the sum of many frame lengths carries float noise.
    report["gameSeconds"] = std::round(session.playedSeconds() * 1e6) / 1e6;
    report["saves"] = counts.saves;
    report["map"] = player.diTuData.curMap;
    report["area"] = player.diTuData.curArea;
    report["nanDu"] = player.diTuData.curNanDu;
    report["level"] = player.playerData.level;
    report["exp"] = player.playerData.Exp;
    // The temporary resources may be absent from a record, in which case the amount is reported as
    // 0.
    report["tongBi"] = player.linShiZiYuanData ? player.linShiZiYuanData->tongBi : 0.0F;
    report["victories"] = counts.victories;
    report["defeats"] = counts.defeats;
    report["equipment"] = {{"bag", player.playerZhuangBeiBeiBaoLanData.size()},
                           {"worn", player.playerZhuangBeiLanData.size()}};
    double units = 0;
    for (const auto& material : player.playerCaiLiaoBeiBaoLanData) {
        units += material.caiLiaoNumb;
    }
    report["materials"] = units;
    if (timing) {
        report["wallSeconds"] = timing->wallSeconds;
        // Uses the unrounded play time: 3600 game seconds in 2 wall seconds give 1800. A wall time
        // of zero reports 0 instead of dividing by it.
        report["gameSecondsPerWallSecond"] =
            timing->wallSeconds > 0 ? session.playedSeconds() / timing->wallSeconds : 0.0;
        if (timing->startSeconds) {
            report["startSeconds"] = *timing->startSeconds;
        }
        report["rssKiB"] = timing->rssKiB;
        report["peakRssKiB"] = timing->peakRssKiB;
        report["savesFolded"] = counts.folded;
    }
    return report;
}

// A line such as "VmRSS: 1234 kB" splits into the key with its colon and the number. If the file
// can't be opened the loop never runs and the fields keep the values passed in.
SimTiming residentMemory(SimTiming timing) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string key;
        int64_t kib = 0;
        fields >> key >> kib;
        if (key == "VmRSS:") {
            timing.rssKiB = kib;
        } else if (key == "VmHWM:") {
            timing.peakRssKiB = kib;
        }
    }
    return timing;
}

SimLogPrinter::SimLogPrinter(GameSession& session, bool enabled, std::ostream& out)
    : session_(session), enabled_(enabled), out_(out) {}

// When disabled it returns before asking the session for lines, so none are taken from it.
void SimLogPrinter::flush() {
    if (!enabled_) {
        return;
    }
    for (const auto& line : session_.takeCombatLogLines()) {
        out_ << stripRichText(line) << '\n';
    }
}

}  // namespace kelvora
