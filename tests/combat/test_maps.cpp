/*
 * Checks moves between difficulties, floors and towers by pressing the registered actions on a
 * started scene. A move reads the place and the won places from the save, then either changes the
 * place and ends the encounter or leaves both alone, and gives a tip in either case. The fixture
 * runs no frames, so no group is generated and no draws are needed. Tips are removed as they are
 * read, so each check sees those given since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::FightScene;

struct Place {
    int map;
    int area;
    int nanDu;
    // Lets the tests compare a whole place at once, so a move that changes one coordinate too many
    // fails.
    bool operator==(const Place&) const = default;
};

// Found by argument-dependent lookup, so a failed comparison prints the three numbers instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << "[" << p.map << ", " << p.area << ", " << p.nanDu << "]";
}

// A started scene standing on `at`, the given places won, fighting an
// (empty) encounter so that ending it shows.
class MapsTest : public ::testing::Test {
  protected:
    void stand(Place at, std::vector<Place> won = {}) {
        DiTuData& d = s_.player().diTuData;
        d.curMap = at.map;
        d.curArea = at.area;
        d.curNanDu = at.nanDu;
        for (const Place& p : won) {
            // Wins are recorded per difficulty: winning a floor at 3 does not count as winning it
            // at 1.
            d.mapJiLu.set(p.map, p.area, p.nanDu, true);
        }
        s_.start();
        // Set by hand because the opening pause never ends here. A move that ends the encounter
        // clears it again.
        s_.fight().fighting = true;
        s_.scene().presentation().take();
    }
    Place place() {
        const DiTuData& d = s_.player().diTuData;
        return {d.curMap, d.curArea, d.curNanDu};
    }
    std::vector<std::string> tips() { return s_.scene().presentation().takeTips(); }
    // Nothing sets the flag again after a move, so a refused move has to be checked before the
    // first successful one.
    bool encounterEnded() { return !s_.fight().fighting; }
    void press(const std::string& action, const ActionArgs& args = {}) {
        s_.scene().actions().press(action, args);
    }

    FightScene s_{Tables{}};
};

TEST_F(MapsTest, DifficultyMovesWithinItsLimits) {
    // 8 is the highest difficulty, so the first press must be refused and leave the encounter
    // running.
    stand({1, 7, 8});
    press("Maps.nextNanDu");
    EXPECT_EQ(place(), (Place{1, 7, 8}));
    EXPECT_EQ(tips(), std::vector<std::string>{"最大难度"});
    EXPECT_FALSE(encounterEnded());
    press("Maps.beforeNanDu");
    EXPECT_EQ(place(), (Place{1, 7, 7}));
    EXPECT_EQ(tips(), std::vector<std::string>{"选择难度7"});
    EXPECT_TRUE(encounterEnded());
    s_.player().diTuData.curNanDu = 1;
    press("Maps.beforeNanDu");
    EXPECT_EQ(tips(), std::vector<std::string>{"最低难度"});
    // Any difficulty may be chosen on any floor, won or not.
    press("Maps.nextNanDu");
    EXPECT_EQ(place(), (Place{1, 7, 2}));
    EXPECT_EQ(tips(), std::vector<std::string>{"选择难度2"});
}

TEST_F(MapsTest, TheNextFloorOpensOnceThisOneIsWonAtDifficultyOne) {
    // Winning at difficulty 3 is not enough, because the next floor asks for the win at difficulty
    // 1.
    stand({1, 7, 3}, {{1, 7, 3}});
    press("Maps.nextProgress");
    EXPECT_EQ(place(), (Place{1, 7, 3}));
    EXPECT_EQ(tips(), std::vector<std::string>{"需通关该层难度1"});
    EXPECT_FALSE(encounterEnded());
    s_.player().diTuData.mapJiLu.set(1, 7, 1, true);
    press("Maps.nextProgress");
    // A move between floors keeps difficulty 3, unlike entering another tower, which resets it to
    // 1.
    EXPECT_EQ(place(), (Place{1, 8, 3}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前往8层"});
    EXPECT_TRUE(encounterEnded());
    press("Maps.beforeProgress");
    EXPECT_EQ(place(), (Place{1, 7, 3}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前往7层"});
}

TEST_F(MapsTest, FromFloorFiftyTheNextTowerOpensOnceItIsWon) {
    // Floor 50 is the top, so going on from here is a tower move with the same condition and tip
    // as nextMap.
    stand({1, 50, 4});
    press("Maps.nextProgress");
    EXPECT_EQ(place(), (Place{1, 50, 4}));
    EXPECT_EQ(tips(), std::vector<std::string>{"需通关初始之塔新手难度"});
    press("Maps.nextMap");
    EXPECT_EQ(tips(), std::vector<std::string>{"需通关初始之塔新手难度"});
    EXPECT_FALSE(encounterEnded());
    s_.player().diTuData.mapJiLu.set(1, 50, 1, true);
    press("Maps.nextProgress");
    EXPECT_EQ(place(), (Place{2, 1, 1}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前往天枢塔"});
    EXPECT_TRUE(encounterEnded());
}

TEST_F(MapsTest, TowersEndInMistAndGoingDownEntersAtTheTop) {
    // Entering a tower asks only that the tower below it was won.
    stand({3, 20, 6}, {{1, 50, 1}});
    press("Maps.beforeMap");
    EXPECT_EQ(place(), (Place{2, 50, 1}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前往天枢塔"});
    // Replaces the whole record: back to tower 1, floor 1, difficulty 1, with the wins gone as
    // well.
    s_.player().diTuData = DiTuData{};
    press("Maps.beforeProgress");
    EXPECT_EQ(place(), (Place{1, 1, 1}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前方一团迷雾"});
    s_.player().diTuData.curMap = 10;
    press("Maps.nextMap");
    EXPECT_EQ(place(), (Place{10, 1, 1}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前方一团迷雾"});
    // Below floor 1 of tower 10 lies the top of tower 9, and entering that asks for a win in tower
    // 8, which is not recorded.
    press("Maps.beforeProgress");
    EXPECT_EQ(place(), (Place{10, 1, 1}));
    EXPECT_EQ(tips(), std::vector<std::string>{"需通关浮屠塔新手难度"});
}

TEST_F(MapsTest, ChoosingATowerByNumber) {
    stand({1, 9, 5}, {{4, 50, 1}});
    press("Maps.choiceMap", {"5", "1"});
    EXPECT_EQ(place(), (Place{5, 1, 1}));
    EXPECT_EQ(tips(), std::vector<std::string>{"前往雷霆塔"});
    // −1 enters at the top, floor 50, while 1 enters at floor 1. Tower 1 has no tower below it, so
    // no win is asked for.
    press("Maps.choiceMap", {"1", "-1"});
    EXPECT_EQ(place(), (Place{1, 50, 1}));
    // Tower 11 is out of range and the next call lacks its second argument. Both must fail before
    // the place changes.
    EXPECT_THROW(press("Maps.choiceMap", {"11", "1"}), ActionError);
    EXPECT_THROW(press("Maps.choiceMap", {"2"}), ActionError);
    EXPECT_EQ(place(), (Place{1, 50, 1}));
}

TEST_F(MapsTest, AutomaticClimbingAfterEncounters) {
    stand({2, 1, 5}, {{2, 1, 5}});
    s_.maps().ZiDongChuangGuan(false);  // switch off: nothing
    EXPECT_EQ(place(), (Place{2, 1, 5}));
    EXPECT_TRUE(tips().empty());
    s_.fight().ziDongFightToggle = true;
    // Won only at difficulty 5: the hero stays and is told so.
    s_.maps().ZiDongChuangGuan(true);
    EXPECT_EQ(place(), (Place{2, 1, 5}));
    EXPECT_EQ(tips(), std::vector<std::string>{"需通关该层难度1"});
    // A defeat goes one floor back, here from floor 1 of tower 2 to the top of tower 1, and then
    // turns the switch off, hence two tips in that order.
    s_.maps().ZiDongChuangGuan(false);
    EXPECT_EQ(place(), (Place{1, 50, 1}));
    EXPECT_EQ(tips(), (std::vector<std::string>{"前往初始之塔", "战斗失败停止自动闯关"}));
    EXPECT_FALSE(s_.fight().ziDongFightToggle);
    // With this win the way up is open, so staying put below is due to the switch alone.
    s_.player().diTuData.mapJiLu.set(1, 50, 1, true);
    s_.maps().ZiDongChuangGuan(true);
    EXPECT_EQ(place(), (Place{1, 50, 1}));
}

TEST_F(MapsTest, PlaceNames) {
    stand({1, 1, 1});
    const Maps& maps = s_.maps();
    EXPECT_EQ(maps.MapAreaDifficulty(1, 1, 1), "初始之塔1层\n新手");
    EXPECT_EQ(maps.MapAreaDifficulty(10, 50, 8), "镇魔塔50层\n<color=#4B4B4BFF>天穹</color>");
    EXPECT_EQ(maps.MapAreaDifficulty(6, 23, 5), "噬魂塔23层\n<color=#FFA500FF>噩梦</color>");
    // Valid values are 1 to 10 for the tower, 1 to 50 for the floor and 1 to 8 for the difficulty.
    // One step outside, or a negative number, gives an empty text.
    for (const Place& outside : {Place{0, 1, 1}, Place{1, 0, 1}, Place{1, 1, 0}, Place{11, 1, 1},
                                 Place{1, 51, 1}, Place{1, 1, 9}, Place{-3, 1, 1}}) {
        EXPECT_EQ(maps.MapAreaDifficulty(outside.map, outside.area, outside.nanDu), "") << outside;
    }
    const nlohmann::json panel = s_.scene().actions().panel("Maps");
    EXPECT_EQ(panel["place"], "初始之塔1层\n新手");
    EXPECT_EQ(panel["mapName"], "初始之塔");
}

}  // namespace
}  // namespace kelvora
