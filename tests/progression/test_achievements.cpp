/*
 * Checks when achievements are met, what gold they pay and what their cells show. Small setup
 * functions fill a player record that either just meets or just misses one achievement; the
 * condition test uses both sides, and the progress test reuses the missed side to see how far a
 * cell has come. The panel tests run a scene with a few table rows, where a refresh evaluates the
 * conditions, marks the entries and pays the gold.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/tables/Lookups.h"
#include "progression/ChengJiu.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

// Ids continue from the current size of the map, so several calls on one record add new monsters
// instead of meeting an id used before.
void AddMonsters(PlayerSaveData& p, int32_t pinZhi, int n, float killCnt = 1) {
    for (int i = 0; i < n; ++i) {
        MonsterData e;
        e.Id = 1010001 + static_cast<int32_t>(p.playerTuJianData.size());
        e.pinZhi = pinZhi;
        e.killCnt = killCnt;
        p.playerTuJianData.add(e.Id, e);
    }
}

// The achievement just met (meet) or just missed (!meet).
using Setup = std::function<void(PlayerSaveData&, bool meet)>;

Setup LunHui(int32_t n) {
    return [n](PlayerSaveData& p, bool meet) { p.zhuanShengData.lunHuiCnt = meet ? n : n - 1; };
}
// Adds n - 1 killed monsters of the wanted quality and lets the last one decide. For 20 of quality
// 3, the missed record holds 22 monsters of which only 19 count.
Setup Kills(int32_t pinZhi, int n) {
    return [=](PlayerSaveData& p, bool meet) {
        AddMonsters(p, pinZhi, n - 1);
        AddMonsters(p, pinZhi == 3 ? 1 : 3, 2);   // other kinds never count
        AddMonsters(p, pinZhi, 1, meet ? 1 : 0);  // a kind never killed does not count
    };
}
// The missed record has three near hits: the floor below at the right difficulty, the top floor of
// the next map, and the right floor one difficulty too low.
Setup Tower(int map, int nanDu) {
    return [=](PlayerSaveData& p, bool meet) {
        p.diTuData.mapJiLu.set(map, 49, nanDu, true);
        p.diTuData.mapJiLu.set(map + 1, 50, nanDu, true);
        p.diTuData.mapJiLu.set(map, 50, meet ? nanDu : nanDu - 1, true);
    };
}
// The best single piece decides, not a sum: for 85 the missed record has 84 worn and 84.99 in the
// bag. The deciding piece lies in the bag, so looking at worn pieces alone would fail.
Setup Rating(float need) {
    return [=](PlayerSaveData& p, bool meet) {
        p.playerZhuangBeiLanData = {ScoredPiece(3, 0, need - 1)};
        p.playerZhuangBeiBeiBaoLanData = {ScoredPiece(3, 0, meet ? need : need - 0.01F)};
    };
}
Setup Rebirths(int64_t n) {
    return
        [n](PlayerSaveData& p, bool meet) { p.zhuanShengData.reincarnationCnt = meet ? n : n - 1; };
}
// The quality 6 pieces in both lists must not count, so a missed record for 5 still holds six
// pieces, four of them good enough.
Setup Quality7(int n) {
    return [n](PlayerSaveData& p, bool meet) {
        p.playerZhuangBeiLanData = {ScoredPiece(3, 6)};
        p.playerZhuangBeiBeiBaoLanData = {ScoredPiece(3, 6)};
        const int count = meet ? n : n - 1;
        for (int i = 0; i < count; ++i) {
            // Worn and bag pieces both count, and so does a quality above 7.
            auto& list = i == 0 ? p.playerZhuangBeiLanData : p.playerZhuangBeiBeiBaoLanData;
            list.push_back(ScoredPiece(3, i % 2 == 0 ? 7 : 8));
        }
    };
}
// The value below is passed in because a float cannot hold every whole number this large. Just
// under 50000000 neighbouring floats are 4 apart and just under 100000000 they are 8 apart, so
// subtracting 1 would round back to the threshold.
Setup Silver(float need, float below) {
    return [=](PlayerSaveData& p, bool meet) { p.yongJiuZiYuanData.yinBi = meet ? need : below; };
}
Setup Contribution(float need) {
    return [=](PlayerSaveData& p, bool meet) {
        p.playerShenMiLiLiangData.gongXianDengJiData.contribute = meet ? need : need - 1;
    };
}

// One fixed present for both the creation times and the checks, so the results do not depend on
// the real clock.
const DateTime kNow = At("2026-03-01T08:00:00");

// The creation time is moved back from the fixed present: for 648000 seconds, which is 180 hours,
// a record 648001 seconds old meets the condition.
Setup Played(double seconds) {
    // Strictly more than the time: exactly the time is not enough.
    return [=](PlayerSaveData& p, bool meet) {
        p.createTime = kNow.addSeconds(-(meet ? seconds + 1 : seconds));
    };
}

struct Case {
    int32_t id;
    float gold;
    Setup setup;
};

TEST(ChengJiuConditions, EveryAchievementMeetsAtItsThresholdAndPaysItsGold) {
    const std::vector<Case> cases = {
        {3001, 100, LunHui(1)},
        {3002, 150, LunHui(5)},
        {3003, 200, LunHui(20)},
        {3004, 100, Kills(3, 3)},
        {3005, 200, Kills(3, 20)},
        {3006, 500, Kills(3, 50)},
        {3007, 50, Kills(1, 3)},
        {3008, 150, Kills(1, 20)},
        {3009, 300, Kills(1, 50)},
        {3010, 100, Tower(1, 1)},
        {3011, 300, Tower(2, 1)},
        {3012, 500, Tower(3, 1)},
        {3013, 100, Rating(85)},
        {3014, 100, Rating(95)},
        {3015, 200, Rating(99)},
        {3016, 1000, Tower(1, 8)},
        {3017, 2000, Tower(2, 8)},
        {3018, 3000, Tower(3, 8)},
        {3019, 50, Rebirths(1)},
        {3020, 100, Rebirths(50)},
        {3021, 200, Rebirths(500)},
        {3022, 100, Quality7(1)},
        {3023, 150, Quality7(3)},
        {3024, 300, Quality7(5)},
        {3025, 100, Silver(10000000, 9999999)},
        {3026, 1000, Silver(50000000, 49999996)},
        {3027, 3000, Silver(100000000, 99999992)},
        {3028, 100, Contribution(1000)},
        {3029, 1000, Contribution(5000)},
        {3030, 2000, Contribution(10000)},
        {3031, 100, Played(648000)},
        {3032, 1000, Played(2419200)},
        {3033, 1000, Played(4838400)},
    };
    ASSERT_EQ(cases.size(), 33U);
    // Each side starts from a fresh record created at the present moment, so its play time is zero
    // unless the setup changes it.
    for (const Case& c : cases) {
        PlayerSaveData missed;
        missed.createTime = kNow;
        c.setup(missed, false);
        PlayerSaveData met;
        met.createTime = kNow;
        c.setup(met, true);
        // The result is optional, so comparing with false also fails when the id has no condition
        // at all.
        EXPECT_EQ(ChengJiu::Condition(c.id, missed, kNow), false) << c.id;
        EXPECT_EQ(ChengJiu::Condition(c.id, met, kNow), true) << c.id;
        EXPECT_EQ(ChengJiu::Reward(c.id), c.gold) << c.id;
    }
    // The ids on either side of the range have no condition, which is distinct from an unmet one.
    EXPECT_EQ(ChengJiu::Condition(3000, PlayerSaveData{}, kNow), std::nullopt);
    EXPECT_EQ(ChengJiu::Condition(3034, PlayerSaveData{}, kNow), std::nullopt);
    EXPECT_EQ(ChengJiu::Reward(3034), std::nullopt);
}

// The reward text is only for display: row 3001 reads as 3001 gold while 100 is paid.
ChengJiuData Row(int32_t id, int32_t pinZhi) {
    ChengJiuData row;
    row.chengJiuId = id;
    row.chengJiuName = "成就" + std::to_string(id);
    row.chengJiuPinZhi = pinZhi;
    row.wanChengTiaoJian = "条件" + std::to_string(id);
    row.wanChengJiangLi = "金币×" + std::to_string(id);
    return row;
}

class AchievementPanelTest : public ProgressionTest {};

TEST_F(AchievementPanelTest, ThreeFinishInOneRefreshAndEachPaysOnce) {
    // The rows go in before the first player() call because the new save's list is made from them.
    // Their order is also the order of the cells, so 3013 comes last.
    tables.chengJiuExcelData = {Row(3001, 1), Row(3025, 2), Row(3019, 6), Row(9999, 7),
                                Row(3013, 4)};
    withSaves = true;
    PlayerSaveData& p = player();
    ASSERT_EQ(p.playerChengJiuData->size(), 5U);  // the new save's list
    const int savesBefore = savesWritten();
    p.zhuanShengData.lunHuiCnt = 1;
    p.zhuanShengData.reincarnationCnt = 1;
    p.playerZhuangBeiBeiBaoLanData = {ScoredPiece(2, 1, 85)};
    p.yongJiuZiYuanData.jinBi = 7;

    press("ChengJiu.RefreshChengJiuPanel");
    // The 7 already held plus 100 for 3001, 50 for 3019 and 100 for 3013, whose score of 85 just
    // reaches its need.
    EXPECT_EQ(p.yongJiuZiYuanData.jinBi, 7 + 100 + 50 + 100);
    EXPECT_EQ(savesWritten() - savesBefore, 3) << "one save per achievement";
    nlohmann::json view = panel("ChengJiu");
    EXPECT_EQ(view["chengJiuCntText"], "3/5");
    std::vector<bool> finished;
    const nlohmann::json cells = rows("ChengJiu");
    for (const auto& cell : cells) {
        finished.push_back(cell["yiWanChengTuPian"]);
    }
    EXPECT_EQ(finished, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(cells[0]["chengJiuNameText"], "成就3001");
    EXPECT_EQ(cells[0]["wanChengTiaoJianText"], "条件3001");
    EXPECT_EQ(cells[0]["wanChengJiangLiText"], "金币×3001");

    // Finished stays finished when the condition goes; nothing pays twice.
    p.zhuanShengData.lunHuiCnt = 0;
    // Only 3025 is newly met in this second refresh, which adds its 100 to the 250 paid before.
    p.yongJiuZiYuanData.yinBi = 10000000;
    press("ChengJiu.RefreshChengJiuPanel");
    EXPECT_EQ(p.yongJiuZiYuanData.jinBi, 7 + 250 + 100);
    EXPECT_EQ(panel("ChengJiu")["chengJiuCntText"], "4/5");
    EXPECT_FALSE((*p.playerChengJiuData)[3].isWanCheng) << "an id without a condition";
}

TEST_F(AchievementPanelTest, NothingIsCheckedWhileThePanelStaysClosed) {
    tables.chengJiuExcelData = {Row(3019, 1)};
    // The list is filled by hand here, and the condition below is clearly met, so only the absence
    // of a refresh can keep the entry unfinished.
    player().playerChengJiuData = InitAllChengJiu(tables);
    player().zhuanShengData.reincarnationCnt = 3;
    scene().frame(1.0);
    EXPECT_FALSE((*player().playerChengJiuData)[0].isWanCheng);
    EXPECT_EQ(player().yongJiuZiYuanData.jinBi, 0);
}

TEST(ChengJiuPackageScroll, AnUnfinishedCellShowsHowFarItIs) {
    // The setup type is fully qualified because a test body is a member of a googletest class,
    // whose own Setup member would be found first.
    const struct {
        int32_t id;
        ::kelvora::testing::Setup setup;
        const char* text;
        float value;
    } cases[] = {
        {3002, LunHui(5), "4/5", 0.8F},
        {3005, Kills(3, 20), "19/20", 0.95F},
        {3010, Tower(1, 1), "49/50层", 0.98F},
        {3014, Rating(95), "94/95", 94.99F / 95},
        {3024, Quality7(5), "4/5", 0.8F},
        {3031, [](PlayerSaveData& p, bool) { p.createTime = kNow.addSeconds(-36000 - 59); },
         "10/180小时", 10.0F / 180},
        // More than the need reads as the need.
        {3026, Silver(50000000, 60000000), "50000000/50000000", 1},
    };
    for (const auto& c : cases) {
        PlayerSaveData p;
        p.createTime = kNow;
        // The missed side gives an unfinished cell. Text shows whole units while the bar keeps the
        // fraction: a best score of 94.99 reads 94/95 but fills 94.99 / 95. Likewise 36059 seconds
        // read as 10 hours.
        c.setup(p, false);
        const ChengJiuShuJu cell = ChengJiuPackageScroll::InitImg(0, Row(c.id, 1), p, kNow);
        EXPECT_EQ(cell.jinDuText, c.text) << c.id;
        EXPECT_NEAR(cell.jinDuValue, c.value, 1e-6) << c.id;
    }
    // Finished: the stamp says it, no progress.
    PlayerSaveData done;
    // The first argument of InitImg is the position in this list, so one entry is enough for index
    // 0.
    done.playerChengJiuData = std::vector<ChengJiuData>(1);
    (*done.playerChengJiuData)[0].isWanCheng = true;
    EXPECT_EQ(ChengJiuPackageScroll::InitImg(0, Row(3002, 1), done, kNow).jinDuText, "");
}

// Quality 6 has no single colour and gives an empty text, as does 0, which lies outside the scale.
TEST(ChengJiuPackageScroll, NameColourByQuality) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1, "#FFFFFF"}, {2, "#85FF64"}, {3, "#64BCFF"}, {4, "#BD64FF"},
        {5, "#FFE306"}, {6, ""},        {7, "#FF2C00"}, {0, ""}};
    for (const auto& [pinZhi, colour] : cases) {
        EXPECT_EQ(ChengJiuPackageScroll::PinZhiText(pinZhi), colour) << pinZhi;
    }
}

}  // namespace
}  // namespace kelvora::testing
