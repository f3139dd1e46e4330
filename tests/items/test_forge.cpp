/*
 * Drives the forge window through scene actions and checks what each step leaves on the piece, in
 * the stocks and in the panel. A test fills the bag and the material stacks, opens the piece's
 * detail view and from there the forge, then presses one of the forge actions. Where a step draws
 * random numbers, the answers are queued beforehand in the order the step asks for them. Reading
 * tips() also empties them, so a bare call before a press discards older messages and leaves only
 * that step's answer to compare.
 */
#include <gtest/gtest.h>

#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

// Cost rows of the small tables: row L needs 10 + L level-1 stones, from
// row 5 on also 5 level-2 stones, and row 14 one level-5 stone.
class ForgeTest : public ItemsTest {
  protected:
    // A slot-0 grade-1 piece (growth row: 30001, base 20, spread 0.1) of the
    // given quality, level and affixes, put on the forge.
    ZhuangBeiPtr onForge(int32_t pinZhi, float level, size_t affixes) {
        // The bag receives the same shared piece that is returned, so a test can still alter it
        // once the forge is open and read the outcome through its own pointer.
        ZhuangBeiPtr p = Piece(0, 1, pinZhi);
        p->zhuangBeiGuDingShuXing.value = 20;
        p->zhuangBeiQiangHuaLv = level;
        for (size_t i = 0; i < affixes; ++i) {
            // The entry holds the affix id, its rolled amount, the amount added by enhancement and
            // how often it has grown; a fresh affix has zero for the last two.
            p->zhuangBeiCiTiao.push_back({30009, 0.01F, 0, 0});
        }
        bag() = {p};
        // The detail view comes first because the forge opens on the piece shown there; index 0
        // fits because the bag was just replaced by this one piece.
        press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
        press("Equi.ZhuangBeiDaZao");
        return p;
    }
    float stones(int32_t id) { return static_cast<float>(caiLiao().GetCaiLiaoQuantity(id)); }
    nlohmann::json view() { return panel("DaZao"); }
};

// Going from level 2 to 3 is paid by the row of the level being left: row 2 costs 10 + 2 = 12
// stones, so 88 of 100 remain.
TEST_F(ForgeTest, EnhancingToAMultipleOfThreeAddsANewAffix) {
    materials() = {Stack(40008, 100)};
    const ZhuangBeiPtr p = onForge(2, 2, 2);
    // Drops the ranges recorded while setting up, so the comparison below sees the three draws of
    // this step alone.
    ranges().clear();
    random().thenFloat(0.9F).thenFloat(0.055F).thenFloat(21);  // id 30008, amount, growth
    press("DaZao.QiangHua");
    EXPECT_EQ(random().remaining(), 0U);
    EXPECT_EQ(tips(), std::vector<std::string>{"强化成功"});
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 3);
    EXPECT_EQ(stones(40008), 100 - 12);
    ASSERT_EQ(p->zhuangBeiCiTiao.size(), 3U);
    EXPECT_EQ(p->zhuangBeiCiTiao[2], (EquiEntry{30008, 0.055F, 0, 0}));
    // The growth is kept apart from the base value; the panel shows their sum, 20 + 21 = 41.
    EXPECT_EQ(p->zhuangBeiGuDingShuXing.extValue, 21);
    // The amount and the growth come from the piece's own grade row.
    const std::vector<std::pair<float, float>> expected = {
        {0, 1}, {0.05F, 0.06F}, {20.0F * (1 - 0.1F), 20.0F * (1 + 0.1F)}};
    EXPECT_EQ(ranges(), expected);
    const nlohmann::json v = view();
    // The list has five lines: one for each affix held, then question marks for the places still
    // empty. Only the affix added by this step carries the mark.
    EXPECT_EQ(v["ciTiao"],
              (nlohmann::json{"力量+1.00%", "力量+1.00%",
                              "暴击伤害+5.50%  <color=green>New</color>", "???", "???"}));
    EXPECT_EQ(v["guDingShuXing"], "生命值+41  <color=green>Up</color>");
    EXPECT_EQ(v["qiangHua"], "+3");
    EXPECT_EQ(v["qiangHuaShown"], true);
}

// Level 4 is no multiple of three, so a single draw is used, for the fixed attribute, and the
// affix line carries no mark.
TEST_F(ForgeTest, OtherLevelsOnlyGrowTheFixedAttribute) {
    materials() = {Stack(40008, 100)};
    const ZhuangBeiPtr p = onForge(2, 3, 3);
    random().thenFloat(19);
    press("DaZao.QiangHua");
    EXPECT_EQ(random().remaining(), 0U);
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 4);
    EXPECT_EQ(p->zhuangBeiCiTiao.size(), 3U);
    EXPECT_EQ(p->zhuangBeiGuDingShuXing.extValue, 19);
    EXPECT_EQ(view()["ciTiao"][2], "力量+1.00%");
}

// Level 15 is a multiple of three, but the piece already has five affixes, so one of them grows
// instead of a sixth being added. Row 14 costs 24, 5 and 1 stones, exactly the stock given here.
TEST_F(ForgeTest, LastStepGrowsARandomAffixThenTheCapRefuses) {
    materials() = {Stack(40008, 24), Stack(40009, 5), Stack(40012, 1)};
    const ZhuangBeiPtr p = onForge(5, 14, 5);
    // The integer picks the affix by index, the first float is its growth and the second the
    // growth of the fixed attribute. Index 2 goes from 0.01 to 0.01 + 0.015, shown as 2.50%.
    random().thenInt(2).thenFloat(0.015F).thenFloat(20);
    press("DaZao.QiangHua");
    EXPECT_EQ(random().remaining(), 0U);
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 15);
    EXPECT_EQ(random_->intRanges, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));
    EXPECT_EQ(p->zhuangBeiCiTiao[2], (EquiEntry{30009, 0.01F, 0.015F, 1}));
    EXPECT_EQ(view()["ciTiao"][2], "力量+2.50%  <color=green>Up</color>");
    EXPECT_EQ(stones(40008) + stones(40009) + stones(40012), 0);
    tips();

    press("DaZao.QiangHua");
    EXPECT_EQ(tips(), std::vector<std::string>{"已达强化上限"});
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 15);
    const nlohmann::json panel = view();
    ASSERT_EQ(panel["caiLiaoSlots"].size(), 5U);
    // At the cap there is no next cost row to show: all five slots stay visible without a lack,
    // while the button still reads as not affordable.
    for (const auto& slot : panel["caiLiaoSlots"]) {
        EXPECT_EQ(slot, (nlohmann::json{{"shown", true}, {"count", "∞"}, {"lack", false}}));
    }
    EXPECT_EQ(panel["okAffordable"], false);
}

TEST_F(ForgeTest, MissingStonesRefuseAndChangeNothing) {
    // Level 5 needs 15 level-1 and 5 level-2 stones; level-3 stones are never
    // asked for because their amount is 0.
    const struct {
        float yiJie;
        float erJie;
        bool ok;
    } cases[] = {{15, 5, true}, {14, 5, false}, {15, 4, false}};
    for (const auto& c : cases) {
        materials() = {Stack(40008, c.yiJie), Stack(40009, c.erJie)};
        const ZhuangBeiPtr p = onForge(2, 5, 2);
        // The button looks as the step will answer.
        EXPECT_EQ(view()["okAffordable"], c.ok);
        tips();
        // A standing answer instead of a counted queue, as this test does not look at what is
        // drawn.
        random().otherwiseFloat(20);
        press("DaZao.QiangHua");
        EXPECT_EQ(tips(), std::vector<std::string>{c.ok ? "强化成功" : "材料不足"});
        EXPECT_EQ(p->zhuangBeiQiangHuaLv, c.ok ? 6 : 5);
        // Being one stone short on either level must leave both stacks whole: with 15 and 4, the
        // 15 level-1 stones are not spent.
        EXPECT_EQ(stones(40008), c.ok ? 0 : c.yiJie);
        EXPECT_EQ(stones(40009), c.ok ? 0 : c.erJie);
    }
}

// The slots follow the stone ids from 40008 to 40012. A slot is hidden by a need of 0, not by the
// stock: three 40010 stones are held and their slot is still hidden.
TEST_F(ForgeTest, MaterialSlotsShowNeedAndStockAndHideUnusedLevels) {
    materials() = {Stack(40008, 7), Stack(40010, 3)};
    onForge(2, 5, 2);
    const nlohmann::json slots = view()["caiLiaoSlots"];
    const nlohmann::json hidden{{"shown", false}, {"count", ""}, {"lack", false}};
    EXPECT_EQ(slots, (nlohmann::json{{{"shown", true}, {"count", "15\n(7)"}, {"lack", true}},
                                     {{"shown", true}, {"count", "5\n(0)"}, {"lack", true}},
                                     hidden,
                                     hidden,
                                     hidden}));
    EXPECT_EQ(view()["okButton"], "强化");
    EXPECT_EQ(view()["open"], true);
    EXPECT_TRUE(player().xinShouJiaoChengData.daZaoJieMianJiaoCheng);
}

// A quality 2 piece keeps its first two affixes of four. Their rolled amounts stay, while the
// added amounts and growth counts return to zero, as does the fixed attribute's growth.
TEST_F(ForgeTest, ReforgeUndoesEnhancementAndTrimsToTheQuality) {
    player().yongJiuZiYuanData.zhuangBeiChongSuShi = 1;
    const ZhuangBeiPtr p = onForge(2, 7, 4);
    p->zhuangBeiGuDingShuXing.extValue = 55;
    p->zhuangBeiCiTiao[1] = {30007, 0.03F, 0.02F, 2};
    press("DaZao.RefreshChongSuPanel");
    EXPECT_EQ(view()["chongSuShown"], true);
    EXPECT_EQ(view()["chongSuStock"], "库存:1");
    press("DaZao.ChongSu");
    EXPECT_EQ(tips(), std::vector<std::string>{"重塑成功"});
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 0);
    EXPECT_EQ(p->zhuangBeiGuDingShuXing.extValue, 0);
    EXPECT_EQ(p->zhuangBeiGuDingShuXing.value, 20);
    EXPECT_EQ(p->zhuangBeiCiTiao,
              (std::vector<EquiEntry>{{30009, 0.01F, 0, 0}, {30007, 0.03F, 0, 0}}));
    EXPECT_EQ(player().yongJiuZiYuanData.zhuangBeiChongSuShi, 0);
    // A successful reforge also closes its own panel and the enhancement panel.
    EXPECT_EQ(view()["chongSuShown"], false);
    EXPECT_EQ(view()["qiangHuaShown"], false);

    press("DaZao.ChongSu");
    EXPECT_EQ(tips(), std::vector<std::string>{"重塑石不足"});
}

// Five affixes fit quality 5, so none is cut, yet the growth on them is still wiped. The action
// works without its panel having been opened.
TEST_F(ForgeTest, HighQualityReforgeKeepsEveryAffix) {
    player().yongJiuZiYuanData.zhuangBeiChongSuShi = 3;
    const ZhuangBeiPtr p = onForge(5, 12, 5);
    p->zhuangBeiCiTiao[4].extValue = 0.5F;
    press("DaZao.ChongSu");
    EXPECT_EQ(p->zhuangBeiCiTiao.size(), 5U);
    EXPECT_EQ(p->zhuangBeiCiTiao[4].extValue, 0);
    EXPECT_EQ(player().yongJiuZiYuanData.zhuangBeiChongSuShi, 2);
}

// The piece's own conditions are tested before the stock: with no stone held, level 14 is told it
// does not qualify, and only at level 15 does the missing stone become the answer.
TEST_F(ForgeTest, PromotionTurnsAFullLegendaryGradeFourIntoMythic) {
    player().yongJiuZiYuanData.zhuangBeiJinShengShi = 0;
    ZhuangBeiPtr p = Piece(2, 4, 5);
    p->imageId = 3000005;
    p->name = "天剑";
    p->zhuangBeiQiangHuaLv = 14;
    bag() = {p};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    press("Equi.ZhuangBeiDaZao");
    press("DaZao.JinSheng");
    EXPECT_EQ(tips(), std::vector<std::string>{"装备不符合晋升条件"});
    p->zhuangBeiQiangHuaLv = 15;
    press("DaZao.JinSheng");
    EXPECT_EQ(tips(), std::vector<std::string>{"晋升石不足"});
    EXPECT_EQ(p->dengJie, 4);

    player().yongJiuZiYuanData.zhuangBeiJinShengShi = 1;
    press("DaZao.RefreshJinShengPanel");
    EXPECT_EQ(view()["jinShengStock"], "库存:1");
    press("DaZao.JinSheng");
    EXPECT_EQ(tips(), std::vector<std::string>{"晋升成功"});
    EXPECT_EQ(view()["jinShengShown"], false);  // its stock line would be stale
    // Promotion skips a grade, from 4 to 6, and a quality, from 5 to 7; the enhancement level
    // survives it.
    EXPECT_EQ(p->dengJie, 6);
    EXPECT_EQ(p->pinZhi, 7);
    EXPECT_EQ(p->waiKuangId, 1008);
    EXPECT_EQ(p->imageId, 3000008);
    EXPECT_EQ(p->name, "天剑(神)");
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 15);
    EXPECT_EQ(player().yongJiuZiYuanData.zhuangBeiJinShengShi, 0);
    EXPECT_EQ(view()["name"], "天剑(神)");
    EXPECT_EQ(view()["dengJie"], "6阶");
    EXPECT_EQ(view()["pinZhi"], "<color=#FF2C00>神话</color>");

    // Mythic pieces are done.
    player().yongJiuZiYuanData.zhuangBeiChongSuShi = 5;
    // Reforge stones are in stock here, so that refusal comes from the quality alone. The three
    // messages are collected together and compared in the order of the presses.
    press("DaZao.QiangHua");
    press("DaZao.ChongSu");
    press("DaZao.JinSheng");
    EXPECT_EQ(tips(), (std::vector<std::string>{"神话装备无法强化", "神话装备无法重塑",
                                                "装备不符合晋升条件"}));
    EXPECT_EQ(player().yongJiuZiYuanData.zhuangBeiChongSuShi, 5);
}

// An icon without a promoted counterpart does not stop the promotion: the grade still rises, the
// old icon stays and a log entry tells of it.
TEST_F(ForgeTest, PromotionKeepsAnIconOutsideTheTableAndLogsIt) {
    player().yongJiuZiYuanData.zhuangBeiJinShengShi = 1;
    ZhuangBeiPtr p = Piece(0, 4, 5);
    p->imageId = 1234;
    p->zhuangBeiQiangHuaLv = 15;
    bag() = {p};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    press("Equi.ZhuangBeiDaZao");
    press("DaZao.JinSheng");
    EXPECT_EQ(p->dengJie, 6);
    EXPECT_EQ(p->imageId, 1234);
    EXPECT_TRUE(host_->logged("未知晋升图片"));
}

TEST_F(ForgeTest, APieceNoLongerHeldClosesTheForgeAndSpendsNothing) {
    // Each action gets the stock it would spend, so an unchanged count cannot be explained by an
    // empty one.
    for (const char* action : {"DaZao.QiangHua", "DaZao.ChongSu", "DaZao.JinSheng"}) {
        SCOPED_TRACE(action);
        materials() = {Stack(40008, 100)};
        player().yongJiuZiYuanData.zhuangBeiChongSuShi = 1;
        player().yongJiuZiYuanData.zhuangBeiJinShengShi = 1;
        // This pointer keeps the piece alive after the sale, so its level and grade can still be
        // checked.
        const ZhuangBeiPtr p = onForge(5, 15, 0);
        p->dengJie = 4;
        press("Equi.ChuShouZhuangBei");  // sold from the detail view behind the forge
        ASSERT_TRUE(bag().empty());
        tips();
        press(action);
        EXPECT_TRUE(tips().empty());
        EXPECT_EQ(view()["open"], false);
        EXPECT_EQ(p->zhuangBeiQiangHuaLv, 15);
        EXPECT_EQ(p->dengJie, 4);
        EXPECT_EQ(stones(40008), 100);
        EXPECT_EQ(player().yongJiuZiYuanData.zhuangBeiChongSuShi, 1);
        EXPECT_EQ(player().yongJiuZiYuanData.zhuangBeiJinShengShi, 1);
    }
}

// Being worn counts as being held, so moving the piece from the bag to the worn list must not
// close the forge.
TEST_F(ForgeTest, APiecePutOnStaysOnTheForge) {
    materials() = {Stack(40008, 100)};
    const ZhuangBeiPtr p = onForge(2, 0, 0);
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    press("Equi.ChuanShangZhuangBei");
    ASSERT_EQ(worn(), std::vector<ZhuangBeiPtr>{p});
    random().otherwiseFloat(20);
    tips();
    press("DaZao.QiangHua");
    EXPECT_EQ(tips(), std::vector<std::string>{"强化成功"});
    EXPECT_EQ(p->zhuangBeiQiangHuaLv, 1);
}

TEST_F(ForgeTest, EachForgeOperationRequestsASave) {
    withSaves = true;
    materials() = {Stack(40008, 100)};
    player().yongJiuZiYuanData.zhuangBeiChongSuShi = 1;
    onForge(2, 0, 2);
    // A baseline, so that saves made during setup are not counted as the forge's.
    const int before = savesWritten();
    random().otherwiseFloat(20);
    press("DaZao.QiangHua");
    EXPECT_EQ(savesWritten(), before + 1);
    press("DaZao.ChongSu");
    EXPECT_EQ(savesWritten(), before + 2);
    press("DaZao.ChongSu");  // refused: no save
    EXPECT_EQ(savesWritten(), before + 2);
}

}  // namespace
}  // namespace kelvora::testing
