#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace kelvora {
namespace {

// Runs kelvora-sim with fixed options in `dir` and returns its standard
// output; every path is one the test made, so the command is fixed text.
std::string runSim(const std::filesystem::path& dir, const std::string& options) {
    const std::string command = std::string(KELVORA_SIM) + " --data-dir '" +
                                (dir / "data").string() +
                                "' --seed 5 --clock 2026-03-01T08:00:00 " + options + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    EXPECT_EQ(::pclose(pipe), 0) << out;
    return out;
}

nlohmann::json lastLine(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    const size_t start = out.rfind('\n', end);
    return nlohmann::json::parse(
        out.substr(start == std::string::npos ? 0 : start + 1,
                   end - (start == std::string::npos ? 0 : start + 1) + 1));
}

std::filesystem::path script(const testing::TempDir& dir, const std::string& name,
                             const std::string& text) {
    const auto path = dir.path() / name;
    std::ofstream(path) << text;
    return path;
}

// A long run with paced saves: the script sets the scene up before the play,
// the requests of the run fold, and the last save still holds the end of the
// run (the experience won after the first write).
TEST(SimOptions, PacedLongRunWritesItsLastSaveAndReportsItsTiming) {
    testing::TempDir dir;
    const auto setUp = script(dir, "gold.qa", "set /yongJiuZiYuanData/jinBi 4321\n");
    const auto report =
        lastLine(runSim(dir.path(), "--script '" + setUp.string() +
                                        "' --game-seconds 120 --save-interval-wall 1000 "
                                        "--report json --timing"));
    EXPECT_EQ(report["gameSeconds"], 120.0);
    // The first request writes, the auto-saves of the next two minutes fold,
    // the end of the run writes what they held.
    EXPECT_EQ(report["saves"], 2);
    EXPECT_GE(report["savesFolded"].get<int>(), 10);
    for (const char* field : {"wallSeconds", "gameSecondsPerWallSecond", "startSeconds"}) {
        EXPECT_GT(report[field].get<double>(), 0) << field;
    }
    EXPECT_GT(report["rssKiB"].get<int64_t>(), 0);
    EXPECT_GE(report["peakRssKiB"].get<int64_t>(), report["rssKiB"].get<int64_t>());

    ASSERT_GT(report["exp"].get<double>(), 0);
    const auto reread =
        script(dir, "get.qa", "get /yongJiuZiYuanData/jinBi\nget /playerData/Exp\n");
    const std::string answers = runSim(dir.path(), "--script '" + reread.string() + "'");
    EXPECT_EQ(answers, "4321.0\n" + report["exp"].dump() + "\n");
}

// Without --timing the report holds nothing that depends on the machine.
TEST(SimOptions, ReportWithoutTimingIsTheSameBytesEveryRun) {
    testing::TempDir first;
    testing::TempDir second;
    const std::string options = "--game-seconds 60 --auto-climb on --report json";
    const std::string a = runSim(first.path(), options);
    EXPECT_EQ(a, runSim(second.path(), options));
    EXPECT_FALSE(lastLine(a).contains("wallSeconds"));
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// Berlin moves its clocks from 02:00 to 03:00 on 2026-03-29: from 01:00 to
// 04:00 two real hours pass, and offline time counts those, as on a device.
TEST(SimOptions, TheTimeZoneMakesOfflineTimeRealTime) {
    testing::TempDir dir;
    const auto away = script(dir, "away.qa",
                             "clock 2026-03-29T01:00:00\nsave\nclock 2026-03-29T04:00:00\n"
                             "restart\nget /liXianData/fightCnt\n");
    const auto fights = [&](const std::string& zone) {
        std::filesystem::remove_all(dir.path() / "data");
        return lastLine(runSim(dir.path(), zone + " --script '" + away.string() + "'"))
            .get<int64_t>();
    };
    const int64_t berlin = fights("--time-zone Europe/Berlin");
    const int64_t plain = fights("--time-zone UTC");
    ASSERT_GT(plain, 0);
    EXPECT_EQ(berlin * 3, plain * 2);
}

}  // namespace
}  // namespace kelvora
