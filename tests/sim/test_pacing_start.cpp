#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace kelvora {
namespace {

// One game day of the engaged player on the shipped tables.
nlohmann::json playOneDay(const std::filesystem::path& dir, const std::string& schedule) {
    const std::string command =
        std::string(KELVORA_SIM) + " --data-dir '" + dir.string() +
        "' --clock 2026-03-02T08:00:00 --save-interval-wall 100000 --seed 1"
        " --model climb+rebirth+gear+samsara+daily+artifacts --days 1 --schedule " +
        schedule + " --report json 2>&1";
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
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    return nlohmann::json::parse(out, nullptr, false);
}

// The first minutes the tables promise: automatic climbing carries a new
// hero through the first floors and stops at its first defeat on floors
// 12–16 after two to five minutes; level 100 and the first rebirth come
// within one to three hours of play, or within the first day for a player
// who is online an hour in five.
TEST(PacingStart, FirstDefeatAndFirstRebirthWhereTheTablesPutThem) {
    struct Case {
        const char* schedule;
        double rebirthFrom, rebirthBy;  // game seconds
    };
    for (const Case& c : {Case{"always", 3600, 3 * 3600}, Case{"1h/4h", 0, 24 * 3600}}) {
        SCOPED_TRACE(c.schedule);
        testing::TempDir dir;
        const nlohmann::json report = playOneDay(dir.path(), c.schedule);
        ASSERT_TRUE(report.contains("lab"));
        nlohmann::json defeat;
        nlohmann::json rebirth;
        for (const auto& m : report["lab"]["milestones"]) {
            if (m["key"] == "first defeat") {
                defeat = m;
            } else if (m["key"] == "rebirth 1") {
                rebirth = m;
            }
        }
        ASSERT_FALSE(defeat.is_null());
        EXPECT_EQ(defeat["map"], 1);
        EXPECT_GE(defeat["area"].get<int>(), 12);
        EXPECT_LE(defeat["area"].get<int>(), 16);
        EXPECT_GE(defeat["seconds"].get<double>(), 120);
        EXPECT_LE(defeat["seconds"].get<double>(), 300);
        ASSERT_FALSE(rebirth.is_null());
        EXPECT_GE(rebirth["seconds"].get<double>(), c.rebirthFrom);
        EXPECT_LE(rebirth["seconds"].get<double>(), c.rebirthBy);
    }
}

}  // namespace
}  // namespace kelvora
