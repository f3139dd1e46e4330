#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace kelvora {
namespace {

struct Result {
    int status = -1;
    std::string out;
};

// kelvora-sim in `dir` with fixed options; every path is one the test made.
// Saves are paced by a wall interval no test reaches, so the save count and
// with it the report stay the same from run to run.
Result sim(const std::filesystem::path& dir, const std::string& options) {
    const std::string command = std::string(KELVORA_SIM) + " --data-dir '" + dir.string() +
                                "' --clock 2026-03-01T08:00:00 --save-interval-wall 100000 " +
                                options + " 2>&1";
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return r;
    }
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        r.out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, nlohmann::json> milestones(const nlohmann::json& report) {
    std::map<std::string, nlohmann::json> byKey;
    for (const auto& m : report["lab"]["milestones"]) {
        byKey[m["key"]] = m;
    }
    return byKey;
}

const std::string kAllModels = "climb+rebirth+gear+copper+samsara+daily+artifacts";

// Every model plays only through actions: the presses it made, replayed by
// the QA console on a fresh game, leave the same save file byte for byte.
// The schedule crosses midnight, so the replay holds pauses, clock moves and
// a new launch as well.
TEST(BalanceLab, RunReplayedThroughTheConsoleGivesTheSameRecord) {
    testing::TempDir dir;
    const auto labDir = dir.path() / "lab";
    const auto replayDir = dir.path() / "replay";
    const auto replay = dir.path() / "run.qa";
    // Copper comes slowly on the first day: both start with some to spend.
    const auto setUp = dir.path() / "copper.qa";
    std::ofstream(setUp) << "set /linShiZiYuanData/tongBi 30000\nsave\n";
    for (const auto& d : {labDir, replayDir}) {
        const Result made = sim(d, "--seed 3 --script '" + setUp.string() + "'");
        ASSERT_EQ(made.status, 0) << made.out;
    }
    const Result lab =
        sim(labDir, "--seed 3 --model " + kAllModels + " --days 1 --schedule 3h/5h --replay '" +
                        replay.string() + "' --report json");
    ASSERT_EQ(lab.status, 0) << lab.out;
    const std::string script = fileText(replay);
    for (const char* step : {"press Fight.ziDongFightToggle on", "press Reincarnation.ZhuanSheng",
                             "press Equi.ChuanShangZhuangBei", "press ShangDian.TongBiGouMai",
                             "press Sign.OnSignClick", "press MeiRiFuBen.StartFight", "pause on",
                             "wait 18000", "restart"}) {
        EXPECT_NE(script.find(step), std::string::npos) << step;
    }
    const Result again = sim(replayDir, "--seed 3 --script '" + replay.string() + "'");
    ASSERT_EQ(again.status, 0) << again.out;
    const std::string saved = fileText(labDir / "myData.kelvora");
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == fileText(replayDir / "myData.kelvora"));
}

// A bag with plenty of every enhancement stone, divine points and silver to
// spend: the forge then has reasons to promote and to start a poor piece
// over, and the shop silver above what it keeps back.
std::string richBag() {
    std::string stacks;
    for (int tier = 1; tier <= 5; ++tier) {
        stacks += std::string(stacks.empty() ? "" : ",") + R"({"name":")" + std::to_string(tier) +
                  R"(级强化石","pingFen":-1.0,"imageId":)" + std::to_string(40007 + tier) +
                  R"(,"waiKuangId":1002,"jianJie":"","type":1,"isLock":false,"money":1.0,)" +
                  R"("dengJie":-1,"pinZhi":)" + std::to_string(tier) + R"(,"caiLiaoId":)" +
                  std::to_string(40007 + tier) + R"(,"caiLiaoNumb":1000000.0})";
    }
    return "set /playerCaiLiaoBeiBaoLanData [" + stacks +
           "]\nset /yongJiuZiYuanData/shenBingDian 20000\nset /yongJiuZiYuanData/yinBi 300000\n"
           "save\n";
}

// Each model of the complete player presses, within a game day, the buttons
// of what it is there for: the codex levels monsters, the shop buys with
// gold, silver and divine points, the forge enhances, promotes and reforges,
// the ladder takes tower 1 a difficulty up.
TEST(BalanceLab, CompletePlayerPressesWhatEachModelIsFor) {
    const struct {
        std::string options;
        bool richBag;
        std::vector<std::string> presses;
    } cases[] = {
        {"--seed 3 --days 1 --schedule 3h/5h",
         true,
         {"press TuJian.TuJianShengJi", "press ShangDian.gouMaiShangPin 5020",
          "press ShangDian.gouMaiShangPin 5030", "press ShangDian.gouMaiShangPin 5010",
          "press DaZao.QiangHua"}},
        {"--seed 3 --days 1 --schedule always",
         false,
         {"press Maps.choiceMap 1 1", "press Maps.nextNanDu"}},
        {"--seed 2 --schedule 3h/5h --days 0.5",
         true,
         {"press ShangDian.gouMaiShangPin 50302", "press ShangDian.gouMaiShangPin 50305",
          "press DaZao.JinSheng\n", "press DaZao.ChongSu\n"}},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        if (c.richBag) {
            const auto setUp = dir.path() / "rich.qa";
            std::ofstream(setUp) << richBag();
            const Result made = sim(dir.path() / "d", "--seed 1 --script '" + setUp.string() + "'");
            ASSERT_EQ(made.status, 0) << made.out;
        }
        const auto replay = dir.path() / "run.qa";
        const Result r =
            sim(dir.path() / "d", "--model complete " + c.options + " --report json --replay '" +
                                      replay.string() + "'");
        ASSERT_EQ(r.status, 0) << c.options << "\n" << r.out;
        const std::string script = fileText(replay);
        for (const std::string& press : c.presses) {
            EXPECT_NE(script.find(press), std::string::npos) << c.options << ": " << press;
        }
    }
}

// Over a day that crosses midnight (a new launch, time away, rebirths,
// purchases), each stock's sources less its sinks in the hourly rows add up
// to its change, and the stock shown is the one the row's own columns show.
TEST(BalanceLab, LedgerBalancesOverADay) {
    testing::TempDir dir;
    const auto series = dir.path() / "s.jsonl";
    const Result r = sim(dir.path() / "d",
                         "--seed 2 --model complete --days 1 --schedule 3h/5h "
                         "--report json --series '" +
                             series.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<nlohmann::json> rows;
    std::istringstream lines(fileText(series));
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(rows.size(), 25U);
    const auto& first = rows.front()["ledger"];
    const auto& last = rows.back()["ledger"];
    int moving = 0;
    for (const auto& [stock, start] : first.items()) {
        double net = 0;
        for (size_t i = 1; i < rows.size(); ++i) {
            net += rows[i]["ledger"][stock][0].get<double>() -
                   rows[i]["ledger"][stock][1].get<double>();
        }
        const double change = last[stock][2].get<double>() - start[2].get<double>();
        // Each figure is rounded to thousandths.
        EXPECT_NEAR(net, change, 0.001 * static_cast<double>(rows.size()) + 1e-6 * std::abs(change))
            << stock;
        moving += net != 0 ? 1 : 0;
    }
    EXPECT_GE(moving, 5);
    for (const char* stock : {"copper", "silver", "gold", "divine", "contribution"}) {
        EXPECT_NEAR(last[stock][2].get<double>(), rows.back()[stock].get<double>(), 0.001) << stock;
    }
    // Gold comes in and goes out, and the report names where.
    const auto report = nlohmann::json::parse(r.out);
    const auto& gold = report["lab"]["ledger"]["gold"];
    EXPECT_TRUE(gold["sources"].contains("Sign.OnSignClick")) << gold;
    EXPECT_TRUE(gold["sinks"].contains("ShangDian.gouMaiShangPin")) << gold;
}

// One seed, model and schedule give the same report bytes; a day of climbing
// shows the first milestones where the tables put them: the first defeat on
// tower 1 floors 12–16, the first rebirth as soon as level 100 is reached.
TEST(BalanceLab, SameRunSameReportAndTheFirstMilestonesOfADay) {
    testing::TempDir first;
    testing::TempDir second;
    const std::string options =
        "--seed 2 --model climb+rebirth --days 1 --schedule 6h/2h --report json --series '";
    const Result a = sim(first.path() / "d", options + (first.path() / "s.jsonl").string() + "'");
    const Result b = sim(second.path() / "d", options + (second.path() / "s.jsonl").string() + "'");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(fileText(first.path() / "s.jsonl"), fileText(second.path() / "s.jsonl"));

    const auto report = nlohmann::json::parse(a.out);
    const auto reached = milestones(report);
    ASSERT_TRUE(reached.contains("first defeat"));
    EXPECT_EQ(reached.at("first defeat")["map"], 1);
    EXPECT_GE(reached.at("first defeat")["area"].get<int>(), 12);
    EXPECT_LE(reached.at("first defeat")["area"].get<int>(), 16);
    ASSERT_TRUE(reached.contains("level 100"));
    ASSERT_TRUE(reached.contains("rebirth 1"));
    const double level100 = reached.at("level 100")["seconds"];
    const double rebirth = reached.at("rebirth 1")["seconds"];
    EXPECT_GE(rebirth, level100);
    EXPECT_LE(rebirth - level100, 20);  // within two model ticks
    EXPECT_TRUE(reached.contains("floor 1-25 d1"));
    EXPECT_FALSE(report["lab"]["stalls"].empty());

    // A row an hour, from the start to the end of the day, on the clock.
    std::vector<nlohmann::json> rows;
    std::istringstream lines(fileText(first.path() / "s.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(rows.size(), 25U);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["seconds"], 3600.0 * static_cast<double>(i));
    }
    EXPECT_EQ(rows.back()["rebirths"], report["lab"]["last"]["rebirths"]);
    EXPECT_GT(rows.back()["steps"][0].get<int>(), 25);
    const std::string csv = fileText(first.path() / "s.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 26);
}

// A hero left on floor 1 wins it at once and then progresses no more: the
// longest stall runs from that first tick to the end, on floor 1, and the
// time spent away is not counted as play.
TEST(BalanceLab, ParkedHeroStallsFromItsFirstWinToTheEnd) {
    testing::TempDir dir;
    const Result r =
        sim(dir.path(), "--seed 1 --model park --days 0.25 --schedule 2h/1h --report json");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto report = nlohmann::json::parse(r.out);
    const auto& stalls = report["lab"]["stalls"];
    ASSERT_EQ(stalls.size(), 2U);  // before the first win, and after it
    // The first win comes within the first minute, at a model tick.
    const double from = stalls[0]["from"];
    EXPECT_GT(from, 0);
    EXPECT_LE(from, 60);
    EXPECT_EQ(std::fmod(from, 10.0), 0);
    EXPECT_EQ(stalls[0]["to"], 21600.0);
    EXPECT_EQ(stalls[0]["onlineSeconds"], 4 * 3600.0 - from);
    EXPECT_EQ(stalls[0]["map"], 1);
    EXPECT_EQ(stalls[0]["area"], 1);
    EXPECT_EQ(report["lab"]["last"]["steps"][0], 1);
}

// A named run of a suite file plays as the same options on the command line.
TEST(BalanceLab, SuiteRunIsTheCommandLineRun) {
    testing::TempDir dir;
    const auto suite = dir.path() / "suite.json";
    std::ofstream(suite) << R"({"days": 0.1, "schedule": "1h/1h",
        "runs": {"shopper": {"model": "climb+copper"}, "long": {"model": "park", "days": 9}}})";
    const Result fromSuite = sim(
        dir.path() / "a", "--seed 1 --suite '" + suite.string() + "' --run shopper --report json");
    const Result direct =
        sim(dir.path() / "b",
            "--seed 1 --model climb+copper --days 0.1 --schedule 1h/1h --report json");
    ASSERT_EQ(fromSuite.status, 0) << fromSuite.out;
    EXPECT_EQ(fromSuite.out, direct.out);
}

TEST(BalanceLab, BadModelScheduleOrSuiteIsAClearMessageAndExitOne) {
    testing::TempDir dir;
    const auto notJson = dir.path() / "broken.json";
    std::ofstream(notJson) << "{\"runs\": ";
    const auto suite = dir.path() / "suite.json";
    std::ofstream(suite)
        << R"({"runs": {"a": {"model": "park"}, "b": {"days": 2}, "c": {"model": 7}}})";
    const std::string s = " --suite '" + suite.string() + "'";
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {"--model fly", "unknown model \"fly\" in \"fly\""},
        {"--model climb+", "unknown model \"\" in \"climb+\""},
        {"--model climb+climb", "model \"climb\" named twice"},
        {"--model complete+codex", "model \"codex\" named twice in \"complete+codex\""},
        {"--model complete-fly", "\"fly\" in \"complete-fly\" is not a model of complete"},
        {"--model climb --schedule 1h", "schedule \"1h\" is not ONLINE/OFFLINE"},
        {"--model climb --schedule 0h/4h", "online time \"0h\" is not a duration"},
        {"--model climb --schedule 1h/4x", "offline time \"4x\" is not a duration"},
        {"--model climb --schedule 1h/11h40", "offline time \"11h40\" is not a duration"},
        {"--model climb --schedule 1h/0h0m", "offline time \"0h0m\" is not a duration"},
        {"--model climb --days 0", "--days must be a number of days greater than zero"},
        {"--model climb --series out.csv", "--series names the JSON Lines file"},
        {"--days 3", "need --model"},
        {"--model climb --script -", "does not go with --script"},
        {"--run a", "--run needs --suite FILE"},
        {"--suite '" + (dir.path() / "none.json").string() + "' --run a",
         "cannot read the suite file"},
        {"--suite '" + notJson.string() + "' --run a", "is not JSON"},
        {s + " --run z", "has no run \"z\" (runs: a, b, c)"},
        {s, "--suite needs --run NAME"},
        {s + " --run b", "run \"b\" of " + suite.string() + " names no model"},
        {s + " --run c", "\"model\" in " + suite.string() + " has the wrong type: 7"},
        {s + " --run a --model climb", "drop --model"},
    };
    for (const auto& c : cases) {
        const Result r = sim(dir.path() / "data", c.options);
        EXPECT_EQ(r.status, 1) << c.options << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.options << "\n" << r.out;
    }
}

}  // namespace
}  // namespace kelvora
