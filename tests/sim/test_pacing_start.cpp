#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace kelvora {
namespace {

// A new hero on the shipped tables, climbing automatically for `seconds` of
// game time; the report of the end.
nlohmann::json climbFor(const std::filesystem::path& dir, int seconds) {
    const std::string command = std::string(KELVORA_SIM) + " --data-dir '" + dir.string() +
                                "' --seed 1 --clock 2026-03-02T08:00:00 --auto-climb on"
                                " --save-interval-wall 100000 --report json --game-seconds " +
                                std::to_string(seconds) + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {};
    }
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    EXPECT_EQ(::pclose(pipe), 0) << out;
    // The report is the last line; npos + 1 is 0 when it is the only one.
    out.erase(out.find_last_not_of('\n') + 1);
    return nlohmann::json::parse(out.substr(out.rfind('\n') + 1), nullptr, false);
}

// The first minutes the tables promise: automatic climbing carries a new hero
// up tower 1 without a loss for two minutes, its first defeat comes on floors
// 12–16 before five, and stops the climb there; level 100, the first rebirth,
// comes after one hour and before three.
TEST(PacingStart, FirstDefeatAfterMinutesAndTheFirstRebirthAfterHours) {
    struct Case {
        int seconds;
        bool defeated;
        float levelFrom, levelBelow;
    };
    for (const Case& c : {Case{120, false, 1, 100}, Case{300, true, 1, 100},
                          Case{3600, true, 1, 100}, Case{10800, true, 100, 1e9f}}) {
        SCOPED_TRACE(c.seconds);
        testing::TempDir dir;
        const nlohmann::json report = climbFor(dir.path(), c.seconds);
        ASSERT_TRUE(report.contains("defeats")) << report;
        EXPECT_EQ(report["defeats"].get<int>() > 0, c.defeated);
        EXPECT_EQ(report["map"], 1);
        EXPECT_LE(report["area"].get<int>(), 16);
        if (c.defeated) {
            EXPECT_GE(report["area"].get<int>(), 12);
        }
        EXPECT_GE(report["level"].get<float>(), c.levelFrom);
        EXPECT_LT(report["level"].get<float>(), c.levelBelow);
    }
}

}  // namespace
}  // namespace kelvora
