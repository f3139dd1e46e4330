/*
 * Tests the gates that stand before the rebirth, campaign and artifact panels, and the
 * contribution panel with its ranks. A gate reads the save when pressed and either opens and draws
 * its panel, setting the tutorial flag, or shows a tip and leaves its view untouched. Contribution
 * points select a rank, whose rates are copied into the save and listed as text lines.
 */
#include <gtest/gtest.h>

#include "core/json/ViewJson.h"
#include "progression/OpenLimit.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

class GateTest : public ProgressionTest {};

TEST_F(GateTest, EachGateOpensItsPanelOrShowsItsTip) {
    struct Case {
        const char* action;
        float level;
        int64_t rebirths;
        size_t artifacts;
        const char* panel;  // opened, or nullptr
        const char* tip;
    };
    // Each pair of rows brackets a threshold. Rebirth opens at level 100 or, at whatever level,
    // after one rebirth. The campaign asks for five rebirths and the artifacts for one owned
    // piece; a level of 500 helps with neither.
    const std::vector<Case> cases = {
        {"OpenLimit.zhuanShengOpen", 99, 0, 0, nullptr, "你还太弱小了\n请100级再来"},
        {"OpenLimit.zhuanShengOpen", 100, 0, 0, "zhuanShengJieMian", nullptr},
        {"OpenLimit.zhuanShengOpen", 1, 1, 0, "zhuanShengJieMian", nullptr},
        {"OpenLimit.zhengZhanOpen", 500, 4, 0, nullptr, "你还太弱小了\n请5次转生再来"},
        {"OpenLimit.zhengZhanOpen", 1, 5, 0, "zhengZhanJieMian", nullptr},
        {"OpenLimit.shenQiOpen", 500, 9, 0, nullptr, "尚未拥有任何神器"},
        {"OpenLimit.shenQiOpen", 1, 0, 1, "shenQiJieMian", nullptr},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so an opened panel or a tip cannot carry over into the next
        // one. The player is fetched again after it.
        resetScene();
        player().playerData.level = c.level;
        player().zhuanShengData.reincarnationCnt = c.rebirths;
        player().zhuanShengData.zhuanShengRandomSTR = 1;  // no roll when the panel opens
        // Default-made artifacts will do, because the gate looks at their number alone.
        player().playerShenQiData.resize(c.artifacts);
        press(c.action);
        const nlohmann::json view = panel("OpenLimit");
        const std::vector<std::string> shown = tips();
        if (c.panel == nullptr) {
            EXPECT_EQ(shown, std::vector<std::string>{c.tip}) << c.action << " " << c.level;
            // Comparing the whole view with a default one shows that a refused press opened
            // nothing at all, not just that the wanted panel stayed shut.
            EXPECT_EQ(view, viewToJson(OpenLimitView{})) << c.action;
        } else {
            EXPECT_TRUE(shown.empty()) << c.action;
            // The frame around the function panels has to open together with the panel itself.
            EXPECT_EQ(view["gongNengZhuJieMian"], true) << c.action;
            EXPECT_EQ(view[c.panel], true) << c.action;
        }
    }
}

TEST_F(GateTest, OpeningTheRebirthAndArtifactPanelsDrawsThem) {
    player().playerData.level = 100;
    player().zhuanShengData.zhuanShengRandomSTR = 3;
    player().playerShenQiData.resize(1);
    press("OpenLimit.zhuanShengOpen");
    EXPECT_EQ(panel("Reincarnation")["randomSTRText"], "3");
    EXPECT_TRUE(player().xinShouJiaoChengData.zhuanShengJieMianJiaoCheng);
    press("OpenLimit.shenQiOpen");
    // One artifact owned against a catalogue this test leaves empty.
    EXPECT_EQ(panel("ShenQi")["shenQiCntText"], "1/0");
    EXPECT_TRUE(player().xinShouJiaoChengData.shenQiJieMianJiaoCheng);
}

TEST_F(GateTest, TheCampaignTutorialWaitsForTheOpenedPanel) {
    // A reference into the save, so the same variable shows the flag after each press. It must
    // stay false at four rebirths, where just the tip appears.
    bool& flag = player().xinShouJiaoChengData.zhengZhanJieMianJiaoCheng;
    player().zhuanShengData.reincarnationCnt = 4;
    press("OpenLimit.zhengZhanOpen");
    EXPECT_FALSE(flag);
    player().zhuanShengData.reincarnationCnt = 5;
    press("OpenLimit.zhengZhanOpen");
    EXPECT_TRUE(flag);
}

TEST_F(GateTest, ContributionPanelShowsThePointsAndRefreshesTheRank) {
    GongXianDengJiData low;
    GongXianDengJiData high;
    high.contribute = 100;
    high.contributeFlnalExpRate = 0.1F;
    high.contributeIntervalRate = 0.95F;
    high.contributeOfflineTime = 8;
    high.contributeOfflineShouYiRate = 1.2F;
    // The ranks are listed with rising thresholds. 150.5 points reach the second, so its rates
    // apply and no further rank is left to name.
    tables.gongXianDengJiExcelData = {low, high};
    player().playerShenMiLiLiangData.gongXianDengJiData.contribute = 150.5F;
    press("Contribute.RefreshContributePanel");
    EXPECT_EQ(panel("Contribute")["curGongXian"], "贡献值:150.5");
    const GongXianDengJiData& g = player().playerShenMiLiLiangData.gongXianDengJiData;
    // The refresh takes over the rank's rates but must keep the player's own points: copying the
    // whole row would cut 150.5 down to the threshold of 100.
    EXPECT_EQ(g.contribute, 150.5F);
    EXPECT_EQ(g.contributeFlnalExpRate, 0.1F);
    EXPECT_EQ(g.contributeOfflineTime, 8);
    EXPECT_EQ(panel("Contribute")["lines"],
              nlohmann::json({"当前等级加成:", "最终经验倍率+10%", "攻击间隔×0.95",
                              "离线时长上限8小时", "离线收益×1.2", "已是最高贡献等级",
                              "签到、观看广告与礼包码都会增加贡献值"}));
}

TEST(ContributeLinesTest, NamesTheNextRankUntilTheTopOne) {
    GongXianDengJiData low;
    GongXianDengJiData high;
    high.contribute = 100;
    const std::vector<GongXianDengJiData> ranks{low, high};
    struct Case {
        float contribute;
        const char* next;
    };
    // Reaching the threshold exactly already counts: 100 is the top rank, while 99.5 is not
    // rounded up and still names 100 as the next goal.
    for (const Case& c : {Case{0, "下一级需要贡献值100"}, Case{99.5F, "下一级需要贡献值100"},
                          Case{100, "已是最高贡献等级"}}) {
        GongXianDengJiData mine = low;
        mine.contribute = c.contribute;
        // The next-rank line is the sixth, after the heading and the four rates.
        EXPECT_EQ(ContributeLines(mine, ranks).at(5), c.next) << c.contribute;
    }
}

}  // namespace
}  // namespace kelvora::testing
