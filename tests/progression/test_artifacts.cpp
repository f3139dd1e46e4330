/*
 * Checks artifact upgrades by pressing the panel's actions on a test save and reading back the
 * views, list rows, tips and player data. Opening an artifact's detail selects it, and the upgrade
 * press that follows acts on that selection. Cost and amplification are both worked out from the
 * artifact's own level. An upgrade spends the save's resources and redraws the detail, while the
 * list waits for its own refresh.
 */
#include <gtest/gtest.h>

#include "attributes/BonusSources.h"
#include "core/tables/Lookups.h"
#include "progression/ShenQi.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

// The cost pair is silver first, then shards, both for the first level. The needed amount is base
// × (level + 1) × (breakthroughs + 1), so the defaults ask 1000 and 10 at level 0.
ShenQiData Artifact(int32_t id, int32_t amplification, int32_t lv, int32_t maxLv, int32_t tuPo,
                    std::vector<float> cost = {1000, 10}) {
    ShenQiData a;
    a.shenQiId = id;
    a.shenQiName = "神器" + std::to_string(id);
    a.shenQiwaiKuangId = 3;
    a.shenQiJianJie = "简介";
    a.shenQiShuXinJiaChengId = amplification;
    a.shenQiMeiJiShuXinJiaChengValue = 0.05F;
    a.shenQiLv = lv;
    a.shenQiMaxLv = maxLv;
    a.shenQiTuPoCnt = tuPo;
    a.shenQiShengJiNeedCaiLiao = std::move(cost);
    return a;
}

class ArtifactTest : public ProgressionTest {
  protected:
    // Fetches the panel again on each call, so a check after a press sees the redrawn detail and
    // not an earlier copy.
    nlohmann::json detail() { return panel("ShenQi")["xiangQing"]; }
    // Returns a reference, so tests write straight into the live save.
    YongJiuZiYuanData& res() { return player().yongJiuZiYuanData; }
};

TEST_F(ArtifactTest, CostsGrowWithLevelAndMultiplier) {
    // The second artifact is at level 4 with one breakthrough: 1000 × 5 × 2 = 10000 silver and 10
    // × 5 × 2 = 100 shards. Its amplification is 4 × 5% = 20%, so the breakthrough raises the cost
    // but not the bonus.
    player().playerShenQiData = {Artifact(5001, 2005, 0, 10, 0), Artifact(5002, 2009, 4, 10, 1)};
    res().yinBi = 1500;
    res().shenYunSuiPian = 12.5F;
    press("ShenQi.ChaKanShenQiXiangQing", {"0"});
    EXPECT_EQ(detail()["shenQiCaiLiaoText"], (std::vector<std::string>{"1500/1000", "12.5/10"}));
    EXPECT_EQ(detail()["shenQiCaiLiaoLack"], (std::vector<bool>{false, false}));
    EXPECT_EQ(detail()["shengJiAffordable"], true);
    press("ShenQi.ChaKanShenQiXiangQing", {"1"});
    EXPECT_EQ(scene().get<ShenQi>().yinBiNeed, 10000);
    EXPECT_EQ(scene().get<ShenQi>().shenQiNeedCaiLiaoNumb, 100);
    EXPECT_EQ(detail()["shenQiCaiLiaoText"], (std::vector<std::string>{"1500/10000", "12.5/100"}));
    EXPECT_EQ(detail()["shenQiCaiLiaoLack"], (std::vector<bool>{true, true}));
    EXPECT_EQ(detail()["shengJiAffordable"], false);
    EXPECT_EQ(detail()["shenQiJiaChengText"], "二阶经验增幅+20.0%");
    EXPECT_EQ(detail()["shenQiLvText"], "Lv:4");
    EXPECT_EQ(detail()["tuPian"], "icon/5002");
    EXPECT_EQ(detail()["waiKuang"], "icon/3");
}

TEST_F(ArtifactTest, ExactCostIsEnoughAndTheLevelFeedsTheAmplification) {
    player().playerShenQiData = {Artifact(5001, 2005, 0, 10, 0)};
    res().yinBi = 1000;
    res().shenYunSuiPian = 10;
    // Fills the list while the artifact is still at level 0, which gives the stale row checked
    // after the upgrade.
    press("ShenQi.RefreshPanel");
    press("ShenQi.ChaKanShenQiXiangQing", {"0"});
    EXPECT_EQ(detail()["shenQiJiaChengText"], "二阶力量增幅+0.0%");
    EXPECT_EQ(GetZengFuJiaCheng(scene()).erJieSTRZengFu, 0);

    press("ShenQi.ShenQiShengJi");
    // Reading the tips also empties them, so each later check sees just the tips shown since.
    EXPECT_EQ(tips(), std::vector<std::string>{"神器升级成功"});
    EXPECT_EQ(player().playerShenQiData[0].shenQiLv, 1);
    EXPECT_EQ(res().yinBi, 0);
    EXPECT_EQ(res().shenYunSuiPian, 0);
    EXPECT_EQ(detail()["shenQiLvText"], "Lv:1");
    // Level 1 doubles the base cost, 1000 × 2 and 10 × 2, and both purses are now empty, so the
    // next press is refused.
    EXPECT_EQ(detail()["shenQiCaiLiaoText"], (std::vector<std::string>{"0/2000", "0/20"}));
    EXPECT_EQ(detail()["shenQiJiaChengText"], "二阶力量增幅+5.0%");
    EXPECT_FLOAT_EQ(GetZengFuJiaCheng(scene()).erJieSTRZengFu, 0.05F);
    // The list keeps its old level until it is filled again.
    EXPECT_EQ(rows("ShenQi")[0]["shenQiLvText"], "Lv:0");
    press("ShenQi.RefreshPanel");
    EXPECT_EQ(rows("ShenQi")[0]["shenQiLvText"], "Lv:1");

    press("ShenQi.ShenQiShengJi");
    EXPECT_EQ(tips(), std::vector<std::string>{"升级所需材料不足"});
    EXPECT_EQ(player().playerShenQiData[0].shenQiLv, 1);
}

TEST_F(ArtifactTest, TheCapIsTestedBeforeTheMaterials) {
    // The artifact stands at its cap of 3 and the test hands out no materials. Getting the cap's
    // tip alone shows which check answers first.
    player().playerShenQiData = {Artifact(5001, 2006, 3, 3, 0)};
    press("ShenQi.ChaKanShenQiXiangQing", {"0"});
    press("ShenQi.ShenQiShengJi");
    EXPECT_EQ(tips(), std::vector<std::string>{"已达等级上限"});
    EXPECT_EQ(player().playerShenQiData[0].shenQiLv, 3);
}

TEST_F(ArtifactTest, TheUpgradeButtonFollowsTheArtifactOnView) {
    player().playerShenQiData = {Artifact(5001, 2007, 0, 10, 0), Artifact(5002, 2008, 0, 10, 0)};
    res().yinBi = 5000;
    res().shenYunSuiPian = 50;
    press("ShenQi.ChaKanShenQiXiangQing", {"0"});
    press("ShenQi.ChaKanShenQiXiangQing", {"1"});
    // The upgrade press carries no index: it works on the artifact opened last, here the second.
    // The purse would pay for a further level, yet one press raises one.
    press("ShenQi.ShenQiShengJi");
    EXPECT_EQ(player().playerShenQiData[0].shenQiLv, 0);
    EXPECT_EQ(player().playerShenQiData[1].shenQiLv, 1);
    EXPECT_TRUE(player().xinShouJiaoChengData.shenQiXiangQingJieMianJiaoCheng);
}

TEST_F(ArtifactTest, PanelCountsAndCells) {
    // The table is the full catalogue of three and the save owns a copy of one of them, which
    // gives the "1/3" count.
    tables.shenQiExcelData = {Artifact(5001, 2005, 0, 10, 0), Artifact(5002, 2006, 1, 10, 0),
                              Artifact(5003, 2007, 0, 10, 0)};
    player().playerShenQiData = {*GetShenQi(tables, player(), 5002)};
    res().shenYunSuiPian = 42;
    press("ShenQi.RefreshPanel");
    const nlohmann::json view = panel("ShenQi");
    EXPECT_EQ(view["shenQiCntText"], "1/3");
    EXPECT_EQ(view["shenYunSuiPianText"], "神陨碎片:42");
    const nlohmann::json cells = rows("ShenQi");
    ASSERT_EQ(cells.size(), 1U);
    EXPECT_EQ(cells[0]["shenQiNameText"], "神器5002");
    EXPECT_EQ(cells[0]["shenQiLvText"], "Lv:1");
    EXPECT_EQ(cells[0]["shenQiJianJieText"], "简介");
    EXPECT_EQ(cells[0]["tuPian"], "icon/5002");
}

TEST(ShenQiJiaChengText, TemplatesByAmplification) {
    // Level 3 at 5% a level gives the 15.0% in each text. The ids run from 2005 to 2009; 2004 just
    // below belongs to the codex's own range and gets the unknown text without a number.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {2005, "二阶力量增幅+15.0%"}, {2006, "二阶智力增幅+15.0%"}, {2007, "二阶体质增幅+15.0%"},
        {2008, "二阶敏捷增幅+15.0%"}, {2009, "二阶经验增幅+15.0%"}, {2004, "未知增幅"}};
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(ShenQi::ShenQiJiaChengText(Artifact(5001, id, 3, 10, 0)), text) << id;
    }
}

}  // namespace
}  // namespace kelvora::testing
