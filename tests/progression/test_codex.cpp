/*
 * Drives the monster codex through its panel actions: choosing a page, opening an entry and
 * levelling it with proficiency. Kills unlock an entry, proficiency pays for its levels, and the
 * level sets an amplification that the player's attributes pick up when they are next rebuilt. The
 * tests compare the page's cells, the open detail and the stored entry, since each has its own
 * rule for the same numbers.
 */
#include <gtest/gtest.h>

#include "attributes/BonusSources.h"
#include "attributes/PlayerAllAttribute.h"
#include "combat/Maps.h"
#include "progression/TuJian.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

// Each level needs 10 × (level + 1) proficiency, so 10 from level 0 and 20 from level 1, and each
// level reached adds 1% to the amplification. A kill count of 0 leaves the entry locked.
MonsterData Entry(int32_t id, float killCnt, float exp, int32_t lv = 0, float maxLv = 5) {
    MonsterData e;
    e.Id = id;
    e.name = "怪" + std::to_string(id);
    e.waiKuangId = 7;
    e.pinZhi = 2;
    e.killCnt = killCnt;
    e.shuLianDuExp = exp;
    e.shuLianDuLv = lv;
    e.maxShuLianDuLv = maxLv;
    e.meiJiShuLianDuNeedKillCnt = 10;
    e.shuLianDuZengFuId = 2002;
    e.meiJiZengFuValue = 0.01F;
    return e;
}

class CodexTest : public ProgressionTest {
  protected:
    // The entry must have been added before, as the result of the lookup is dereferenced
    // unchecked.
    MonsterData& entry(int32_t id) { return *player().playerTuJianData.find(id); }
    nlohmann::json detail() { return panel("TuJian")["xiangQing"]; }
    // A cell of the page shown, as the window's grid reads it.
    nlohmann::json cell(size_t i) {
        return rows("TuJian." + std::to_string(panel("TuJian")["curX"].get<int>()))[i];
    }
};

TEST_F(CodexTest, TheMarkerShowsAtTheNeedButTheLevelUpWantsMore) {
    // Proficiency equals the need exactly, 10 of 10. The cell's marker accepts equality, but the
    // level-up requires more than the need.
    player().playerTuJianData.add(1010001, Entry(1010001, 1, 10));
    press("TuJian.RefreshTuJianPanel", {"1"});
    EXPECT_EQ(cell(0)["upLv"], true);
    press("TuJianShuJu.XiangQing", {"0"});
    EXPECT_EQ(detail()["sliderText"], "10 / 10");
    EXPECT_EQ(detail()["sliderValue"], 1.0);
    // The button looks as the level-up answers: at the need, not yet.
    EXPECT_EQ(detail()["shengJiReady"], false);

    press("TuJian.TuJianShengJi");
    EXPECT_EQ(tips(), std::vector<std::string>{"熟练度不足无法升级"});
    EXPECT_EQ(entry(1010001).shuLianDuLv, 0);

    // One point above the need is enough: 11 − 10 leaves 1, which carries over to the next level's
    // bar of 20.
    entry(1010001).shuLianDuExp = 11;
    press("TuJian.TuJianShengJi");
    EXPECT_EQ(tips(), std::vector<std::string>{"图鉴升级成功"});
    EXPECT_EQ(entry(1010001).shuLianDuLv, 1);
    EXPECT_EQ(entry(1010001).shuLianDuExp, 1);
    EXPECT_EQ(detail()["lvText"], "Lv:1");
    EXPECT_EQ(detail()["sliderText"], "1 / 20");
    EXPECT_EQ(cell(0)["lvText"], "Lv:1");
    EXPECT_EQ(cell(0)["upLv"], false);

    // The strict comparison holds at later levels too: 20 of 20 is still refused.
    entry(1010001).shuLianDuExp = 20;
    press("TuJian.TuJianShengJi");
    EXPECT_EQ(tips(), std::vector<std::string>{"熟练度不足无法升级"});

    // One press, one level, however much proficiency there is.
    entry(1010001).shuLianDuExp = 1000;
    // Only the current need is taken, 1000 − 20 = 980, although the rest would pay for further
    // levels.
    press("TuJian.TuJianShengJi");
    EXPECT_EQ(entry(1010001).shuLianDuLv, 2);
    EXPECT_EQ(entry(1010001).shuLianDuExp, 980);
}

TEST_F(CodexTest, ACappedEntryShowsAFullSliderAndRefuses) {
    // At level 5 of 5, 999 proficiency is far beyond the 60 the formula would ask. The cap
    // overrides it: no marker, a full slider with its own text, and a refused press that spends
    // nothing.
    player().playerTuJianData.add(1010001, Entry(1010001, 3, 999, 5, 5));
    press("TuJian.RefreshTuJianPanel", {"1"});
    EXPECT_EQ(cell(0)["upLv"], false);
    press("TuJianShuJu.XiangQing", {"0"});
    EXPECT_EQ(detail()["sliderValue"], 1.0);
    EXPECT_EQ(detail()["sliderText"], "已达满级熟练度");
    EXPECT_EQ(detail()["nextText"], "已达等级上限");
    press("TuJian.TuJianShengJi");
    EXPECT_EQ(tips(), std::vector<std::string>{"已达等级上限"});
    EXPECT_EQ(entry(1010001).shuLianDuLv, 5);
    EXPECT_EQ(entry(1010001).shuLianDuExp, 999);
}

TEST_F(CodexTest, ALockedEntryIsMaskedAndCannotBeOpened) {
    // Proficiency 50 would pay for a level, but with no kills the cell is masked and the press on
    // it opens nothing, so the tutorial flag stays unset as well.
    player().playerTuJianData.add(1010001, Entry(1010001, 0, 50));
    press("TuJian.RefreshTuJianPanel", {"1"});
    EXPECT_EQ(cell(0)["zheZhao"], true);
    EXPECT_EQ(cell(0)["clickable"], false);
    press("TuJianShuJu.XiangQing", {"0"});
    EXPECT_EQ(detail()["visible"], false);
    EXPECT_FALSE(player().xinShouJiaoChengData.tuJianXiangQingJieMianJiaoCheng);
}

TEST_F(CodexTest, PagesShowTheirIdRangeInCodexOrder) {
    for (const int32_t id : {1020001, 1010000, 1020000, 1010001, 1110000, 1110001, 1055555}) {
        player().playerTuJianData.add(id, Entry(id, 1, 0));
    }
    // Page n runs from 1000000 + n × 10000 + 1 up to and including 1000000 + (n + 1) × 10000. So
    // 1020000 still belongs to page 1, while 1010000 lies before it and 1110001 after page 10.
    // Within a page the entries keep the order in which they were added, not id order.
    const std::vector<std::pair<int, std::vector<int32_t>>> pages = {
        {1, {1020000, 1010001}}, {2, {1020001}}, {5, {1055555}}, {10, {1110000}}, {9, {}}};
    for (const auto& [page, ids] : pages) {
        press("TuJian.RefreshTuJianPanel", {std::to_string(page)});
        std::vector<int32_t> shown;
        for (const auto& c : rows("TuJian." + std::to_string(page))) {
            shown.push_back(c["id"]);
        }
        EXPECT_EQ(shown, ids) << "page " << page;
        EXPECT_EQ(panel("TuJian")["curX"], page);
    }
    // Ten is the last page; a number beyond it is an error and not an empty page.
    EXPECT_THROW(press("TuJian.RefreshTuJianPanel", {"11"}), ActionError);
}

TEST_F(CodexTest, DetailTextsAndTabs) {
    MonsterData e = Entry(1030002, 1, 4, 3);
    e.name = "石像鬼";
    e.pinZhi = 3;
    player().playerTuJianData.add(e.Id, e);
    player().diTuData.mapJiLu.set(1, 1, 1, true);
    player().diTuData.mapJiLu.set(3, 1, 1, true);
    player().diTuData.mapJiLu.set(2, 2, 1, true);  // not floor 1: no tab
    scene().add<Maps>();
    press("TuJian.OnEnable");
    EXPECT_TRUE(player().xinShouJiaoChengData.tuJianJieMianJiaoCheng);
    std::vector<bool> tabs = panel("TuJian")["tuJianQieHuan"];
    EXPECT_EQ(tabs, (std::vector<bool>{true, false, true, false, false, false, false, false, false,
                                       false}));
    // Each tab carries the name of the tower whose monsters its page lists.
    std::vector<std::string> names = panel("TuJian")["tuJianQieHuanText"];
    EXPECT_EQ(names, (std::vector<std::string>{"初始之塔", "天枢塔", "虚无塔", "迷惘塔", "雷霆塔",
                                               "噬魂塔", "幻梦塔", "浮屠塔", "神圣塔", "镇魔塔"}));

    // Takes the entry's id, whereas the cell's action takes its position on the page shown.
    press("TuJian.ChaKanTuJianXiangQing", {"1030002"});
    EXPECT_TRUE(player().xinShouJiaoChengData.tuJianXiangQingJieMianJiaoCheng);
    const nlohmann::json d = detail();
    EXPECT_EQ(d["visible"], true);
    EXPECT_EQ(d["tuPian"], "icon/1030002");
    EXPECT_EQ(d["waiKuang"], "icon/7");
    EXPECT_EQ(d["nameText"], "石像鬼");
    EXPECT_EQ(d["pinZhiText"], "<color=#64BCFF>Boss怪物</color>");
    EXPECT_EQ(d["lvText"], "Lv:3");
    EXPECT_EQ(d["sliderText"], "4 / 40");
    EXPECT_EQ(d["killCntText"], "击杀数量:1");
    EXPECT_EQ(d["zengFuText"], "智力增幅+3%");
    EXPECT_EQ(d["nextText"], "下一级：智力增幅+4%");
    EXPECT_EQ(d["shengJiReady"], false);  // 4 of 40
}

TEST(TuJianTexts, QualityAndAmplificationNames) {
    EXPECT_EQ(TuJian::PinZhiText(0), "<color=#878787>普通怪物</color>");
    // A fractional quality is cut down to its whole part: 1.9 reads as 1 and is not rounded up to
    // 2.
    EXPECT_EQ(TuJian::PinZhiText(1.9F), "<color=#FFFFFF>稀有怪物</color>");
    EXPECT_EQ(TuJian::PinZhiText(2), "<color=#85FF64>精英怪物</color>");
    EXPECT_EQ(TuJian::PinZhiText(4), "未知怪物");
    EXPECT_EQ(TuJian::ZengFuText(2001), "力量增幅");
    EXPECT_EQ(TuJian::ZengFuText(2003), "体质增幅");
    EXPECT_EQ(TuJian::ZengFuText(2004), "敏捷增幅");
    EXPECT_EQ(TuJian::ZengFuText(2005), "未知增幅");
}

TEST_F(CodexTest, ALevelRaisesTheAmplificationOfTheNextRebuild) {
    MonsterData e = Entry(1010001, 1, 11);
    e.shuLianDuZengFuId = 2001;
    player().playerTuJianData.add(e.Id, e);
    // A nonzero base strength gives the 1% amplification something to raise.
    player().playerData.STR = 100;
    scene().add<PlayerAllAttribute>();
    // Taken at level 0, before the press. The level-up itself only changes the entry; the higher
    // strength appears in the rebuild made afterwards.
    const float before = scene().get<PlayerAllAttribute>().InitPlayerData().STR;
    press("TuJian.ChaKanTuJianXiangQing", {"1010001"});
    press("TuJian.TuJianShengJi");
    EXPECT_FLOAT_EQ(GetZengFuJiaCheng(scene()).yiJieSTRZengFu, 0.01F);
    EXPECT_GT(scene().get<PlayerAllAttribute>().InitPlayerData().STR, before);
}

}  // namespace
}  // namespace kelvora::testing
