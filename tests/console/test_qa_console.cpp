/*
 * Drives the text console the way a tester would: a script of commands goes in, and the answers
 * come back one per line. Launch bundles a temporary data directory, a host with a manual clock
 * and seeded random numbers, a GameSession and the QaConsole on top. Commands that read print an
 * answer, while set, play, wait and press stay silent, so the tests can count lines. Failures end
 * the script with a ConsoleError that names the line. The last two tests use GameSession directly,
 * for repeatable play and for keeping the clock in step with the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/save/PlayerManager.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

const DateTime kMorning = *DateTime::parse("2026-03-01T08:00:00");

// The tables are loaded once per process and shared read-only, so each launch after the first
// skips the loading.
std::shared_ptr<const Tables> shippedTables() {
    static const auto tables = loadTables(KELVORA_TABLES_DIR);
    return tables;
}

// A launch of the game on the shipped tables, in a fresh data directory.
struct Launch {
    // Members are built in this order and each needs earlier ones: the host takes the directory,
    // the session the host, the console the session and the output stream. Reordering them would
    // hand out references to objects not yet constructed.
    testing::TempDir dir;
    ManualHost host{dir.path(), std::make_unique<Pcg32Random>(7), kMorning};
    GameSession session{host, shippedTables()};
    std::ostringstream out;
    QaConsole console{session, out};

    // Runs a script and returns its answers, split by line. The session lives on between calls, so
    // a later script continues where the earlier one stopped.
    std::vector<std::string> run(const std::string& script) {
        std::istringstream in(script);
        console.run(in);
        std::vector<std::string> lines;
        std::istringstream answers(out.str());
        for (std::string line; std::getline(answers, line);) {
            lines.push_back(line);
        }
        // Empties the stream so that the next call returns only its own answers. A script that
        // throws never gets here, which is harmless for tests that expect the error and run
        // nothing more.
        out.str("");
        return lines;
    }
};

// Three answers come from eight commands: set, save, restart and a successful expect print
// nothing. expect with an empty pointer compares the whole last answer, and 5000 matches 5000.0 as
// a number. The quotes keep the name with its space together as one argument.
TEST(QaConsole, SetsAndReadsTheRecordAndKeepsItAcrossARestart) {
    Launch game;
    EXPECT_EQ(game.run("get /diTuData/curArea\n"
                       "set /yongJiuZiYuanData/jinBi 5000\n"
                       "set /name \"勇者 二号\"\n"
                       "save\n"
                       "restart\n"
                       "get /yongJiuZiYuanData/jinBi\n"
                       "expect \"\" 5000\n"
                       "get /name\n"),
              (std::vector<std::string>{"1", "5000.0", "\"勇者 二号\""}));
    // The scene is fetched after the script, since restart happened within it.
    EXPECT_EQ(game.session.scene().get<PlayerManager>().player.name, "勇者 二号");
}

// Several pointers in one get produce a single JSON array, and expect /2 then addresses its third
// element, the name.
TEST(QaConsole, GetsSeveralValuesInOneLineAndWaitsWithoutPlaying) {
    Launch game;
    EXPECT_EQ(game.run("get /diTuData/curArea /playerData/level /name\n"
                       "expect /2 勇者\n"
                       "wait 3600\n"
                       "get /diTuData/curMap\n"),
              (std::vector<std::string>{"[1,1.0,\"勇者\"]", "1"}));
    EXPECT_EQ(game.host.localNow(), kMorning.addSeconds(3600));
    // wait moves only the host's clock; play moves both the clock and the played time.
    EXPECT_EQ(game.session.playedSeconds(), 0);
}

TEST(QaConsole, PlaysFightsAndReportsLogAndPanels) {
    Launch game;
    const auto answers = game.run("play 10\nlog\npanel Fight\nlog\n");
    ASSERT_EQ(answers.size(), 3U);
    const auto log = RecordJson::parse(answers[0]);
    ASSERT_FALSE(log.empty());
    // Stamped with the host's clock, which play moved from 08:00:00.
    EXPECT_EQ(log[0].get<std::string>().rfind("08:00:0", 0), 0U) << log[0];
    EXPECT_TRUE(RecordJson::parse(answers[1]).contains("curDiDianText"));
    EXPECT_EQ(answers[2], "[]");  // nothing new since the last call
    EXPECT_EQ(game.host.localNow(), kMorning.addSeconds(10));
}

// The same press is tried before and after floor 1 is won. tips empties its list when read, so the
// tips command after play 10 answers separately and get is again the second line.
TEST(QaConsole, ActionsAndTheirTips) {
    Launch game;
    // Floor 2 stays closed until floor 1 is won: a tip, and no move.
    const auto refused = game.run("press Maps.nextProgress\ntips\nget /diTuData/curArea\n");
    ASSERT_EQ(refused.size(), 2U);
    EXPECT_NE(refused[0], "[]");
    EXPECT_EQ(refused[1], "1");
    const auto moved = game.run("play 10\ntips\npress Maps.nextProgress\nget /diTuData/curArea\n");
    ASSERT_EQ(moved.size(), 2U);
    EXPECT_EQ(moved[1], "2");
}

TEST(QaConsole, ListsWhatPressReaches) {
    Launch game;
    const auto answers = game.run("actions\n");
    // The whole list arrives as one JSON array on one line.
    ASSERT_EQ(answers.size(), 1U);
    const auto names = RecordJson::parse(answers[0]).get<std::vector<std::string>>();
    EXPECT_TRUE(std::ranges::is_sorted(names));
    for (const char* name : {"Maps.nextNanDu", "RewardedAdsButton.getAdsReward",
                             "Fight.PlayerExpCalculation", "DaZao.QiangHua"}) {
        EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
    }
    EXPECT_EQ(
        game.run("press RewardedAdsButton.getAdsReward\ntips\nget /yongJiuZiYuanData/jinBi\n"),
        (std::vector<std::string>{"[\"获得60金币,1点贡献\"]", "60.0"}));
}

// set stores the number as given, here the largest signed 32-bit value, and the game brings it
// back to 8, the top of its range, by the time get reads it. The log entry proves it was corrected
// and not refused.
TEST(QaConsole, SetKeepsThePlaceInRange) {
    Launch game;
    EXPECT_EQ(game.run("set /diTuData/curNanDu 2147483647\nplay 3\nget /diTuData/curNanDu\n"),
              std::vector<std::string>{"8"});
    EXPECT_TRUE(game.host.logged("Saved curNanDu 2147483647 out of range 1..8, set to 8"));
}

// The detail and forge views opened by the two presses keep hold of the piece itself. A later set
// must therefore write into the existing object; replacing it would leave the views working on a
// piece no longer in the bag.
TEST(QaConsole, SetKeepsThePiecesThatOpenViewsHold) {
    Launch game;
    game.run(
        "set /playerZhuangBeiBeiBaoLanData "
        "[{\"type\":0,\"dengJie\":1,\"pinZhi\":2,\"zhuangBeiLeiXing\":0}]\n"
        "press Equi.ChaKanZhuangBeiXiangQing bag 0\n"
        "press Equi.ZhuangBeiDaZao\n");
    const auto& bag = game.session.scene().get<PlayerManager>().player.playerZhuangBeiBeiBaoLanData;
    // The raw address is kept only for comparison, to show that the bag still holds the same
    // object after the set.
    const ZhuangBeiData* open = bag.at(0).get();
    game.run(
        "set /playerZhuangBeiBeiBaoLanData/0/zhuangBeiQiangHuaLv 4\n"
        "set /yongJiuZiYuanData/zhuangBeiChongSuShi 1\n"
        "press DaZao.ChongSu\n");
    EXPECT_EQ(bag.at(0).get(), open);
    EXPECT_EQ(bag.at(0)->zhuangBeiQiangHuaLv, 0);  // the reforge reached the bag's piece
}

TEST(QaConsole, ReadsALongListByPosition) {
    Launch game;
    // Three materials in the bag; the page binds its rows when refreshed.
    const auto answers = game.run(
        "press CaiLiao.CaiLiaoGeneration 40008 5\n"
        "press CaiLiao.CaiLiaoGeneration 40009 6\n"
        "press CaiLiao.CaiLiaoGeneration 40010 7\n"
        "press BeiBao.RefreshCaiLiaoBeiBao\n"
        "rows BeiBao.CaiLiao 1 5\n"
        "rows BeiBao.CaiLiao\n");
    ASSERT_EQ(answers.size(), 2U);
    const auto window = RecordJson::parse(answers[0]);
    EXPECT_EQ(window["count"], 3);
    // The command asks for up to 5 rows starting at row 1, but the list has 3, so rows 1 and 2
    // come back while count still reports the full length.
    ASSERT_EQ(window["rows"].size(), 2U);  // rows 1 and 2: the list ends there
    EXPECT_EQ(window["rows"][0]["count"], "6");
    EXPECT_EQ(window["rows"][1]["icon"], "icon/40010");
    EXPECT_EQ(RecordJson::parse(answers[1])["rows"].size(), 3U);

    // Asked directly, the list is stricter than the rows command: a position at the end or below
    // zero throws instead of giving a shorter answer.
    const auto& actions = game.session.scene().actions();
    EXPECT_THROW((void)actions.listRow("BeiBao.CaiLiao", 3), ActionError);
    EXPECT_THROW((void)actions.listRow("BeiBao.CaiLiao", -1), ActionError);
    EXPECT_THROW((void)actions.listCount("NoSuchList"), ActionError);
}

// Scripts with a faulty second line show that the number follows the script and is not fixed at 1.
// Messages are compared as prefixes, so a case may stop before the end of the text.
TEST(QaConsole, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Kept in a named string because the case list holds only a pointer to its characters. Depth
    // is limited to 64, so 100000 brackets must be refused with a message and not followed down
    // level by level.
    const std::string deep = "set /playerData " + std::string(100000, '[') + "\n";
    const Case cases[] = {
        {deep.c_str(), "line 1: the value is nested deeper than 64 levels"},
        {"get /diTuData/curArea\nbogus\n", "line 2: unknown command \"bogus\""},
        {"play soon\n", "line 1: play \"soon\" is not a number"},
        {"get /noSuchField\n", "line 1: the record has nothing at /noSuchField"},
        {"set /diTuData/curMap \"x\"\n", "line 1: cannot set /diTuData/curMap"},
        {"press Nobody.nothing\n", "line 1: unknown action Nobody.nothing"},
        {"get /diTuData/curArea\nexpect \"\" 2\n", "line 2: expected 2 at , found 1"},
        {"set /name \"open\n", "line 1: unterminated quote"},
        {"rows BeiBao.CaiLiao 0\n", "line 1: rows takes a list name"},
        {"rows BeiBao.CaiLiao 0 9\nrows NoSuchList\n", "line 2: unknown list NoSuchList"},
        {"play inf\n", "line 1: play \"inf\" is not a number"},
        {"play nan\n", "line 1: play \"nan\" is not a number"},
        {"frames 2 inf\n", "line 1: frame length \"inf\" is not a number"},
        {"pause soon\n", "line 1: pause takes on or off, got \"soon\""},
        // Numbers a cast to an integer could not hold.
        {"seed 1e300\n", "line 1: seed must be a whole number from 0 to 2^64 - 1"},
        {"seed 18446744073709551616\n", "line 1: seed must be a whole number from 0 to 2^64"},
        {"seed -1\n", "line 1: seed must be a whole number"},
        {"frames 1e300 0.05\n", "line 1: frames takes a whole count"},
        {"frames 9223372036854775808 0.05\n", "line 1: frames takes a whole count"},
        {"frames 1 1e9\n", "line 1: frames takes a whole count and a frame length of 0 to 3600"},
        {"play 1e300\n", "line 1: play takes 0 to 1e9 seconds"},
        {"rows BeiBao.CaiLiao 0 3e9\n", "line 1: rows takes a whole first row"},
        {"rows BeiBao.CaiLiao 1e300 1\n", "line 1: rows takes a whole first row"},
        {"get\n", "line 1: get needs a JSON pointer"},
        {"get /name /noSuchField\n", "line 1: the record has nothing at /noSuchField"},
        {"get /name nameless\n", "line 1: bad JSON pointer \"nameless\""},
        {"wait -1\n", "line 1: wait takes seconds of zero or more"},
    };
    for (const auto& c : cases) {
        // A new launch per case, so nothing set by one script can influence the next.
        Launch game;
        try {
            game.run(c.script);
            ADD_FAILURE() << "no error for " << c.script;
        } catch (const ConsoleError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0U) << e.what();
        }
    }
}

TEST(QaConsole, AFailingActionStillNamesItsLine) {
    Launch game;
    game.session.scene().actions().add(
        "Test.broken", [](const ActionArgs&) { throw std::out_of_range("no such slot"); });
    try {
        game.run("play 1\npress Test.broken\n");
        ADD_FAILURE() << "no error";
    } catch (const ConsoleError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("no such slot"), std::string::npos) << e.what();
    }
}

// Expected saves: none for the first pause on, one for the pause after a resume, and one more when
// focus is lost.
TEST(QaConsole, PauseAndFocusReachTheSaveRules) {
    Launch game;
    // Saves finish in the background, so the count is read only after that work is done; otherwise
    // a check could run too early.
    const auto written = [&] {
        game.session.scene().finishBackgroundWork();
        return game.session.counts().saves;
    };
    const int64_t before = written();
    game.run("pause on\n");  // the launch's own notification
    EXPECT_EQ(written(), before);
    game.run("pause off\npause on\n");
    EXPECT_EQ(written(), before + 1);
    game.run("focus on\nfocus off\n");
    EXPECT_EQ(written(), before + 2);
}

TEST(GameSession, SameSeedAndClockPlayTheSameGame) {
    auto playOnce = [] {
        // A fresh directory for each run, so the second game cannot load what the first one saved.
        testing::TempDir dir;
        ManualHost host(dir.path(), std::make_unique<Pcg32Random>(3), kMorning);
        MainSceneOptions options;
        options.autoClimb = true;
        GameSession session(host, shippedTables(), options);
        session.play(120, 0.05);
        session.saveAndWait();
        // Everything compared is copied into the tuple by make_tuple, because session and scene
        // are gone once the lambda returns.
        const auto& player = session.scene().get<PlayerManager>().player;
        return std::make_tuple(player.diTuData.curArea, player.playerData.level,
                               player.playerData.Exp, session.counts().victories,
                               session.counts().saves);
    };
    const auto first = playOnce();
    EXPECT_EQ(first, playOnce());
    // Guards against two runs that agree only because nothing happened in either.
    EXPECT_GT(std::get<3>(first), 0);
    EXPECT_GT(std::get<4>(first), 0);
}

TEST(GameSession, ALongFrameMovesTheGameAsFarAsTheClock) {
    // The scene plays at most a third of a second of one frame: a longer
    // frame must not move the clock ahead of the game.
    Launch a;
    const double sceneBefore = a.session.scene().time();
    const DateTime clockBefore = a.host.localNow();
    // At a third of a second per step, 2 seconds need at least six scene steps, and scene time,
    // clock and played time must all arrive at 2.
    a.session.frame(2.0);
    EXPECT_NEAR(a.session.scene().time() - sceneBefore, 2.0, 1e-9);
    EXPECT_NEAR(a.host.localNow().secondsSince(clockBefore), 2.0, 1e-6);
    EXPECT_NEAR(a.session.playedSeconds(), 2.0, 1e-9);
}

}  // namespace
}  // namespace kelvora
