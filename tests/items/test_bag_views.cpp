/*
 * Presses the bag panel's actions by name and checks the JSON the panel shows afterwards. The
 * tests put pieces or stacks straight into the worn, bag and material lists, and a refresh then
 * rebuilds the view from them. That refresh changes state as well: it sorts the bag, drops empty
 * stacks and closes open sub-panels. The last test works the scroll list's cells directly.
 */
#include <gtest/gtest.h>

#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

using BagTest = ItemsTest;

TEST_F(BagTest, EmptyBagBindsNoRows) {
    press("BeiBao.Show");
    const nlohmann::json v = panel("BeiBao");
    EXPECT_EQ(v["page"], "ZhuangBei");
    EXPECT_EQ(v["bagSize"], "0/200");
    // A null would not compare equal to an empty array, so an empty bag still has to give a real
    // list.
    EXPECT_EQ(v["rows"], nlohmann::json::array());
    EXPECT_EQ(beiBao().zhuangBeiPackageScroll().totalCount(), 0);
    EXPECT_TRUE(player().xinShouJiaoChengData.beiBaoJieMianJiaoCheng);
}

// A cell's place is the piece's slot, its index the position in worn(). The slot 3 piece is stored
// first and gets index 0, the slot 0 piece second and gets index 1; slots without a piece carry
// -1.
TEST_F(BagTest, WornCellsSitInTheirSlotsWithTheirListPositions) {
    const ZhuangBeiPtr three = Piece(3, 2, 4);
    const ZhuangBeiPtr zero = Piece(0, 1, 1);
    zero->zhuangBeiQiangHuaLv = 4;
    three->isChuanDai = zero->isChuanDai = true;
    worn() = {three, zero};
    press("BeiBao.RefreshZhuangBeiBeiBao");
    const nlohmann::json lan = panel("BeiBao")["zhuangBeiLan"];
    ASSERT_EQ(lan.size(), 5U);
    EXPECT_EQ(lan[3]["index"], 0);
    EXPECT_EQ(lan[3]["dengJie"], "2阶");
    EXPECT_EQ(lan[3]["qiangHuaShown"], false);
    EXPECT_EQ(lan[0]["index"], 1);
    EXPECT_EQ(lan[0]["qiangHua"], "+4");
    EXPECT_EQ(lan[0]["qiangHuaShown"], true);
    for (int slot : {1, 2, 4}) {
        EXPECT_EQ(lan[slot]["index"], -1);
        EXPECT_EQ(lan[slot]["empty"], true);
    }
    // A worn-slot cell opens the piece at its worn-list position.
    press("Equi.ChaKanZhuangBeiXiangQing", {"slot", "0"});
    EXPECT_EQ(equi().zhuangBeiIndex(), 1);
    EXPECT_EQ(equi().data(), zero);
}

// The refresh reorders bag() itself, so row indexes keep naming bag positions. Quality 4 beats
// quality 0, which moves high from position 1 to 0.
TEST_F(BagTest, RefreshSortsTheBagAndDrawsItsRows) {
    const ZhuangBeiPtr low = Piece(1, 0, 0);
    const ZhuangBeiPtr high = Piece(2, 3, 4);
    low->waiKuangId = 1001;
    high->waiKuangId = 1005;
    bag() = {low, high};
    press("BeiBao.RefreshZhuangBeiBeiBao");
    EXPECT_EQ(bag(), (std::vector<ZhuangBeiPtr>{high, low}));
    const nlohmann::json rows = panel("BeiBao")["rows"];
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]["index"], 0);
    EXPECT_EQ(rows[0]["frame"], "icon/1005");
    EXPECT_EQ(rows[0]["pingFenUp"], true);  // nothing worn in its slot
    EXPECT_EQ(rows[1]["index"], 1);
    EXPECT_EQ(panel("BeiBao")["bagSize"], "2/200");
}

TEST_F(BagTest, RefreshClosesTheOpenSubPanels) {
    bag() = {Piece(0, 0, 0)};
    materials() = {Stack(40001, 1)};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    // Needs the detail view opened just before, as this panel takes its piece from there.
    press("Equi.ZhuangBeiDaZao");
    press("CaiLiao.ChaKanCaiLiaoXiangQing", {"0"});
    press("BeiBao.RefreshZhuangBeiBeiBao");
    EXPECT_EQ(panel("Equi")["open"], false);
    EXPECT_EQ(panel("DaZao")["open"], false);
    EXPECT_EQ(panel("CaiLiao")["open"], false);
    EXPECT_EQ(equi().zhuangBeiIndex(), -1);
}

// The stack of 12 starts at position 1 and ends with index 0, because the zero stacks leave the
// list before the rows are numbered. Counted earlier, the size would read 3/200.
TEST_F(BagTest, MaterialPageDropsEmptyStacksBeforeCounting) {
    materials() = {Stack(40001, 0), Stack(40008, 12), Stack(40002, 0)};
    press("BeiBao.RefreshCaiLiaoBeiBao");
    const nlohmann::json v = panel("BeiBao");
    EXPECT_EQ(v["page"], "CaiLiao");
    EXPECT_EQ(v["bagSize"], "1/200");
    EXPECT_EQ(
        v["rows"],
        (nlohmann::json{
            {{"index", 0}, {"icon", "icon/40008"}, {"frame", "icon/1008"}, {"count", "12"}}}));
}

// Fixed attributes and affixes of both pieces are summed per attribute, extValue included: 120.4 +
// 30 = 150.4 shows as +150. Attributes that get nothing stay listed at zero.
TEST_F(BagTest, BonusSummaryOfTheWornPieces) {
    const ZhuangBeiPtr a = Piece(0, 0, 0);
    a->zhuangBeiGuDingShuXing = {30001, 120.4F, 30, 0};
    a->zhuangBeiCiTiao = {{30009, 0.0512F, 0, 0}, {30007, 0.01F, 0, 0}};
    const ZhuangBeiPtr b = Piece(4, 0, 0);
    b->zhuangBeiGuDingShuXing = {30005, 0.025F, 0, 0};
    a->isChuanDai = b->isChuanDai = true;
    worn() = {a, b};
    press("BeiBao.RefreshZhuangBeiBeiBao");
    EXPECT_EQ(panel("BeiBao")["jiaCheng"], (nlohmann::json{{"maxHP", "生命值+150"},
                                                           {"attack", "攻击力+0"},
                                                           {"pDef", "法术防御+0"},
                                                           {"Def", "物理防御+0"},
                                                           {"criticalRate", "暴击率+1.00%"},
                                                           {"criticalDamage", "暴击伤害+0.00%"},
                                                           {"hitRate", "命中率+0.00%"},
                                                           {"dodgeRate", "闪避率+2.50%"},
                                                           {"STR", "力量+5.12%"},
                                                           {"AGI", "敏捷+0.00%"},
                                                           {"CON", "体质+0.00%"},
                                                           {"INT", "智力+0.00%"}}));
}

TEST_F(BagTest, ReturnedCellIsHandedOutBeforeANewOne) {
    bag() = {Piece(0, 0, 0), Piece(1, 0, 0), Piece(2, 0, 0)};
    auto& list = beiBao().zhuangBeiPackageScroll();
    list.InitBeiBao();
    EXPECT_EQ(list.totalCount(), 3);
    ZhuangBeiShuJuView* first = list.GetObject(0);
    ZhuangBeiShuJuView* second = list.GetObject(1);
    EXPECT_NE(first, second);
    list.ProvideData(*first, 2);
    EXPECT_EQ(first->index, 2);
    list.ReturnObject(first);
    EXPECT_EQ(list.GetObject(2), first);
    // Three requests made two cells, since the third was served by the returned one.
    EXPECT_EQ(list.cellsMade(), 2U);
    // A position past the bag draws an empty cell.
    list.ProvideData(*second, 3);
    EXPECT_EQ(second->index, -1);
}

}  // namespace
}  // namespace kelvora::testing
