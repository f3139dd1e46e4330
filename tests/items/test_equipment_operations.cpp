/*
 * Covers what a player does with finished equipment: scoring, describing, wearing, replacing,
 * selling and sorting it. Most tests fill the bag and worn lists, open a piece in the detail view
 * by bag position, worn position or slot, and then press a button action, which works on the piece
 * held by that view. The results are read from the lists, the tips and the panel's JSON. Pieces
 * move between lists as the same object, so the lists are compared by pointer. The score also
 * decides which pieces a bulk sale takes and when a row shows its marker.
 */
#include <gtest/gtest.h>

#include "items/ItemText.h"
#include "items/ZhuangBeiPinFen.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

using OperationsTest = ItemsTest;

// Builds a piece whose score depends on the arguments alone. The fixed value is the number divided
// by 15 times the row's base; for slot 0 and grade 2 that is 15 × 30 = 450.
ZhuangBeiPtr Scored(int32_t slot, int32_t dengJie, float fixedValue,
                    std::vector<EquiEntry> affixes = {}) {
    ZhuangBeiPtr p = Piece(slot, dengJie, 1);
    p->zhuangBeiGuDingShuXing.value = fixedValue;
    p->zhuangBeiCiTiao = std::move(affixes);
    return p;
}

// A score is a base for the grade plus weighted parts. Grade 2 starts at 20 and adds 2 × q, so 450
// gives 22, and q stops counting at 2, so 1350 gives 24. Grade 3 starts at 40, grade 4 at 60 with
// weight 4: 375 / 750 = 0.5 adds 2. Affixes count per percentage point with weights of their own
// and are capped too, which holds grade 1 at 20, the start of grade 2.
TEST_F(OperationsTest, ScoreBandsWeightsAndCaps) {
    // Slot 0 rows have guDingShuXing 10 × (grade + 1); 15 times that is q = 1.
    const struct {
        const char* what;
        ZhuangBeiPtr piece;
        float score;
    } cases[] = {
        {"grade 2, q = 1", Scored(0, 2, 450), 22},
        {"grade 2, q = 3 stops at twice the base", Scored(0, 2, 1350), 24},
        {"grade 1 affix 30009 0.2 capped", Scored(0, 1, 0, {{30009, 0.2F, 0, 0}}), 20},
        {"grade 0 critical rate", Scored(0, 0, 75, {{30007, 0.05F, 0, 0}}), 0.5F + 5},
        {"grade 3 critical damage with extValue", Scored(0, 3, 0, {{30008, 0.03F, 0.02F, 1}}),
         40 + 0.2F * 0.05F * 100},
        {"grade 4 fixed value plus extValue", Scored(0, 4, 375), 60 + 2},
        {"other affix ids add nothing", Scored(0, 4, 0, {{30001, 5, 0, 0}, {-1, 0, 0, 0}}), 60},
        {"unique grade scores in band 4 on its own row", Scored(0, 5, 900), 60 + 4 * 1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(equi().GetZhuangBeiPinFen(*c.piece), c.score) << c.what;
    }
    // extValue counts like value.
    ZhuangBeiPtr enhanced = Scored(0, 4, 375);
    enhanced->zhuangBeiGuDingShuXing.extValue = 375;
    // 375 + 375 = 750 makes q = 1 on the grade 4 row, hence 60 + 4.
    EXPECT_FLOAT_EQ(equi().GetZhuangBeiPinFen(*enhanced), 64);
}

TEST_F(OperationsTest, MythicPieceScoresOnTheGradeFourRow) {
    ZhuangBeiPtr mythic = Scored(0, 6, 750);
    EXPECT_FLOAT_EQ(equi().GetZhuangBeiPinFen(*mythic), 64);  // b = 4, q = 1 on 50
    // Without any row the ratio has no base: the fixed part counts in full.
    tables.zhuangBeiDengJiXiangGuanExcelData.clear();
    // 20 + 2 × 2: the same top value that a large fixed attribute reaches with a row present.
    EXPECT_FLOAT_EQ(GetZhuangBeiPinFen(tables, *Scored(0, 2, 10)), 24);
}

// The two functions know different ids: 30001 to 30008 as fixed attributes, 30007 to 30012 as
// affixes, so just the two critical ones have both texts. Value and extValue are added before
// formatting. Flat amounts round to whole numbers with halves going up, 10.5 to 11, where rounding
// halves to even would give 10; rates become percentages with two decimals.
TEST(ItemTexts, AttributeAndQualityTexts) {
    const struct {
        EquiEntry e;
        const char* fixed;
        const char* affix;
    } cases[] = {
        {{30001, 120.4F, 30, 0}, "生命值+150", "未知词条"},
        {{30002, 10.5F, 0, 0}, "攻击力+11", "未知词条"},
        {{30003, 7, 0, 0}, "物理防御+7", "未知词条"},
        {{30004, 7.49F, 0, 0}, "法术防御+7", "未知词条"},
        {{30005, 0.05F, 0, 0}, "闪避率+5.00%", "未知词条"},
        {{30006, 0.1234F, 0, 0}, "命中率+12.34%", "未知词条"},
        {{30007, 0.01F, 0.005F, 0}, "暴击率+1.50%", "暴击率+1.50%"},
        {{30008, 0.2F, 0, 0}, "暴击伤害+20.00%", "暴击伤害+20.00%"},
        {{30009, 0.0512F, 0, 0}, "未知词条", "力量+5.12%"},
        {{30010, 0.01F, 0, 0}, "未知词条", "智力+1.00%"},
        {{30011, 0.02F, 0, 0}, "未知词条", "敏捷+2.00%"},
        {{30012, 0.03F, 0, 0}, "未知词条", "体质+3.00%"},
        {{0, 1, 0, 0}, "未知词条", "未知词条"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CiTiaoText(c.e), c.fixed) << c.e.Id;
        EXPECT_EQ(CiTiaoExtText(c.e), c.affix) << c.e.Id;
    }
    // The quality is cut to a whole number toward zero before the lookup. So 7.9 still reads as 7
    // and -0.5 as 0, while 8 and -1 fall outside the eight known names.
    const struct {
        float q;
        const char* text;
    } qualities[] = {
        {0, "<color=#878787>破旧</color>"},
        {1, "<color=#FFFFFF>一般</color>"},
        {2, "<color=#85FF64>精良</color>"},
        {3, "<color=#64BCFF>稀有</color>"},
        {4, "<color=#BD64FF>史诗</color>"},
        {5, "<color=#FFE306>传说</color>"},
        {6, "<color=#9C8B3C>独特</color>"},
        {7.9F, "<color=#FF2C00>神话</color>"},
        {-0.5F, "<color=#878787>破旧</color>"},
        {8, "未知品质"},
        {-1, "未知品质"},
    };
    for (const auto& c : qualities) {
        EXPECT_EQ(PinZhiText(c.q), c.text) << c.q;
    }
}

TEST_F(OperationsTest, PutOnMovesTheSamePieceToTheWornList) {
    const ZhuangBeiPtr a = Piece(3, 1, 2);
    const ZhuangBeiPtr b = Piece(0, 0, 1);
    bag() = {a, b};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "1"});
    EXPECT_EQ(panel("Equi")["mainButton"], "穿上");
    EXPECT_EQ(panel("Equi")["sellShown"], true);
    // Presses whatever action the panel itself names, so the button's label and its effect are
    // tested together.
    press(panel("Equi")["mainButtonAction"]);
    EXPECT_EQ(worn(), std::vector<ZhuangBeiPtr>{b});
    EXPECT_EQ(bag(), std::vector<ZhuangBeiPtr>{a});
    // The flag has to change together with the list the piece is in, because views and sales treat
    // worn pieces differently.
    EXPECT_TRUE(b->isChuanDai);
    EXPECT_EQ(tips(), std::vector<std::string>{"已穿上装备"});
    // The refresh closed the view; nothing is left to act on.
    EXPECT_EQ(panel("Equi")["open"], false);
    press("Equi.ChuanShangZhuangBei");
    EXPECT_EQ(bag(), std::vector<ZhuangBeiPtr>{a});
    EXPECT_TRUE(tips().empty());
}

// The two pieces trade places: chosen takes position 1 in the worn list and old takes position 1
// in the bag. The bag's size stays at 2 throughout, which is why the limit of 2 does not stop a
// replacement. Taking a piece off, by contrast, needs a free place.
TEST_F(OperationsTest, ReplaceSwapsWithTheWornPieceOfTheSlotEvenInAFullBag) {
    player().yongJiuZiYuanData.equiBageCap = 2;
    const ZhuangBeiPtr old = Piece(2, 0, 0);
    old->isChuanDai = true;
    const ZhuangBeiPtr other = Piece(4, 0, 0);
    other->isChuanDai = true;
    const ZhuangBeiPtr chosen = Piece(2, 3, 3);
    const ZhuangBeiPtr kept = Piece(1, 0, 5);
    worn() = {other, old};
    bag() = {kept, chosen};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "1"});
    EXPECT_EQ(panel("Equi")["mainButton"], "替换");
    press("Equi.TiHuanZhuangBei");
    EXPECT_EQ(worn(), (std::vector<ZhuangBeiPtr>{other, chosen}));
    EXPECT_EQ(bag(), (std::vector<ZhuangBeiPtr>{kept, old}));
    EXPECT_TRUE(chosen->isChuanDai);
    EXPECT_FALSE(old->isChuanDai);
    EXPECT_EQ(tips(), std::vector<std::string>{"已替换装备"});
}

TEST_F(OperationsTest, AStaleViewActsOnItsOwnPieceOrOnNone) {
    // A worn piece open: selling refuses, and the bag piece at the same
    // position is not touched.
    const ZhuangBeiPtr w = Piece(2, 1, 1);
    w->isChuanDai = true;
    const ZhuangBeiPtr b0 = Piece(2, 0, 0);
    worn() = {w};
    bag() = {b0};
    press("Equi.ChaKanZhuangBeiXiangQing", {"worn", "0"});
    // The refusal is silent, with no tip and no payment.
    press("Equi.ChuShouZhuangBei");
    EXPECT_EQ(bag(), std::vector<ZhuangBeiPtr>{b0});
    EXPECT_TRUE(materials().empty());
    EXPECT_TRUE(tips().empty());

    // Put on into an occupied slot swaps, as replace does.
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    press("Equi.ChuanShangZhuangBei");
    EXPECT_EQ(worn(), std::vector<ZhuangBeiPtr>{b0});
    EXPECT_EQ(bag(), std::vector<ZhuangBeiPtr>{w});
    EXPECT_FALSE(w->isChuanDai);
    EXPECT_EQ(tips(), std::vector<std::string>{"已替换装备"});

    // A view whose position now names another piece sells its own piece.
    const ZhuangBeiPtr b1 = Piece(3, 0, 0);
    bag() = {w, b1};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    // The view was opened at position 0, which held w. After this swap position 0 holds b1, so a
    // sale by position would remove the wrong piece.
    bag() = {b1, w};
    press("Equi.ChuShouZhuangBei");
    EXPECT_EQ(bag(), std::vector<ZhuangBeiPtr>{b1});
}

// A refused take-off changes neither list and keeps the view on its piece. That is why the second
// press, after the limit is raised to 2, works without opening the piece again.
TEST_F(OperationsTest, TakeOffNeedsRoomInTheBag) {
    player().yongJiuZiYuanData.equiBageCap = 1;
    const ZhuangBeiPtr w = Piece(0, 2, 2);
    w->isChuanDai = true;
    worn() = {w};
    bag() = {Piece(1, 0, 0)};
    press("Equi.ChaKanZhuangBeiXiangQing", {"slot", "0"});
    EXPECT_EQ(panel("Equi")["mainButton"], "卸下");
    EXPECT_EQ(panel("Equi")["sellShown"], false);
    press("Equi.XieXiaZhuangBei");
    EXPECT_EQ(tips(), std::vector<std::string>{"背包已满"});
    EXPECT_EQ(worn(), std::vector<ZhuangBeiPtr>{w});
    EXPECT_EQ(bag().size(), 1U);

    player().yongJiuZiYuanData.equiBageCap = 2;
    press("Equi.XieXiaZhuangBei");
    EXPECT_EQ(tips(), std::vector<std::string>{"已卸下装备"});
    EXPECT_TRUE(worn().empty());
    EXPECT_EQ(bag().size(), 2U);
    EXPECT_FALSE(w->isChuanDai);
}

// The price follows the grade alone; quality stays at 5 in each case. Grades 0 to 4 pay stones,
// with ids running from 40008 upward by grade, and grades 5 and 6 pay into shenBingDian and add no
// material.
TEST_F(OperationsTest, SaleOfEveryGrade) {
    const struct {
        int32_t grade;
        int32_t stoneId;
        float amount;
        float shenBingDian;
        const char* tip;
    } cases[] = {
        {0, 40008, 500, 0, "出售获得\n1级强化石500个"},
        {1, 40009, 300, 0, "出售获得\n2级强化石300个"},
        {2, 40010, 150, 0, "出售获得\n3级强化石150个"},
        {3, 40011, 50, 0, "出售获得\n4级强化石50个"},
        {4, 40012, 25, 0, "出售获得\n5级强化石25个"},
        {5, 0, 0, 200, "出售获得\n神兵点x200"},
        {6, 0, 0, 500, "出售获得\n神兵点x500"},
    };
    for (const auto& c : cases) {
        // Without clearing, stones from the previous grade would remain and the check for a single
        // stack would fail.
        materials().clear();
        player().yongJiuZiYuanData.shenBingDian = 0;
        bag() = {Piece(1, c.grade, 5)};
        press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
        press("Equi.ChuShouZhuangBei");
        EXPECT_TRUE(bag().empty());
        EXPECT_EQ(tips(), std::vector<std::string>{c.tip});
        EXPECT_EQ(player().yongJiuZiYuanData.shenBingDian, c.shenBingDian);
        if (c.stoneId != 0) {
            ASSERT_EQ(materials().size(), 1U);
            EXPECT_EQ(materials()[0].caiLiaoId, c.stoneId);
            EXPECT_EQ(materials()[0].caiLiaoNumb, c.amount);
        } else {
            EXPECT_TRUE(materials().empty());
        }
    }
}

// Only scores strictly below the threshold are sold. With 40 given, 20 + 0.4 × 49 = 39.6 goes and
// exactly 40 stays; the third piece has 300 / 600 = 0.5 and so 40 + 2 × 0.5 = 41. The worn piece
// would score 0 but is not in the bag, so the sale does not reach it.
TEST_F(OperationsTest, SellAllBelowAScoreKeepsTheThresholdAndWornPieces) {
    const ZhuangBeiPtr below = Scored(0, 2, 0, {{30009, 0.49F, 0, 0}});  // 39.6
    const ZhuangBeiPtr at = Scored(1, 3, 0);                             // 40
    const ZhuangBeiPtr above = Scored(2, 3, 300);                        // 41
    const ZhuangBeiPtr low = Scored(3, 0, 0);                            // 0
    const ZhuangBeiPtr wornLow = Scored(4, 0, 0);
    wornLow->isChuanDai = true;
    worn() = {wornLow};
    bag() = {below, at, above, low};
    press("Equi.YiJianChuShou", {"40"});
    // One tip stands for the whole sale, although two pieces were sold.
    EXPECT_EQ(tips(), std::vector<std::string>{"一键出售成功"});
    EXPECT_EQ(bag(), (std::vector<ZhuangBeiPtr>{at, above}));
    EXPECT_EQ(worn(), std::vector<ZhuangBeiPtr>{wornLow});
    // Grade 2 pays 150 level-3 stones, grade 0 pays 500 level-1 stones; the
    // walk runs from the last piece, so the grade-0 stack comes first.
    ASSERT_EQ(materials().size(), 2U);
    EXPECT_EQ(materials()[0].caiLiaoId, 40008);
    EXPECT_EQ(materials()[0].caiLiaoNumb, 500);
    EXPECT_EQ(materials()[1].caiLiaoId, 40010);
    EXPECT_EQ(materials()[1].caiLiaoNumb, 150);

    // Nothing below the score, and an empty bag: nothing sold, and it says so.
    press("Equi.YiJianChuShou", {"0"});
    EXPECT_EQ(tips(), std::vector<std::string>{"没有可出售的装备"});
    EXPECT_EQ(bag().size(), 2U);
    bag().clear();
    press("Equi.YiJianChuShou", {"100"});
    EXPECT_EQ(tips(), std::vector<std::string>{"没有可出售的装备"});
}

// Quality 5 puts c first in spite of its grade 0. Among the three of quality 3, grade 4 puts d
// ahead, and a and b tie on both, so slot 1 comes before slot 4. Quality and grade run downward,
// the slot upward.
TEST_F(OperationsTest, SortPutsQualityThenGradeFirstAndThenTheLowerSlot) {
    const ZhuangBeiPtr a = Piece(4, 2, 3);
    const ZhuangBeiPtr b = Piece(1, 2, 3);
    const ZhuangBeiPtr c = Piece(0, 0, 5);
    const ZhuangBeiPtr d = Piece(0, 4, 3);
    bag() = {a, b, c, d};
    press("Equi.YiJianZhengLi");
    EXPECT_EQ(bag(), (std::vector<ZhuangBeiPtr>{c, d, b, a}));
}

TEST_F(OperationsTest, NothingOpenMeansNothingHappens) {
    bag() = {Piece(0, 0, 0)};
    for (const char* action :
         {"Equi.ChuanShangZhuangBei", "Equi.TiHuanZhuangBei", "Equi.ChuShouZhuangBei",
          "Equi.XieXiaZhuangBei", "Equi.ZhuangBeiDaZao"}) {
        press(action);
    }
    EXPECT_EQ(bag().size(), 1U);
    EXPECT_TRUE(worn().empty());
    EXPECT_TRUE(materials().empty());
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(panel("DaZao")["open"], false);
    // A button without an open piece is ignored, but opening a piece that does not exist is an
    // error: the bag holds just position 0, and nothing is worn in slot 2.
    EXPECT_THROW(press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "1"}), ActionError);
    EXPECT_THROW(press("Equi.ChaKanZhuangBeiXiangQing", {"slot", "2"}), ActionError);
}

TEST_F(OperationsTest, DetailViewTexts) {
    const ZhuangBeiPtr p = Scored(0, 2, 450, {{30009, 0.0512F, 0, 0}, {30007, 0.01F, 0.02F, 1}});
    p->zhuangBeiQiangHuaLv = 3;
    p->jianJie = "好剑";  // score 22 + 0.4 × 5.12 + 0.2 × 3 = 24.648
    bag() = {p, Piece(1, 0, 0)};
    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
    // The frame comes from the id stored in the piece and is not worked out from its quality. The
    // score is cut to one decimal, 24.648 to 24.6. Each affix line ends with a line break, the
    // last one included, and the second shows 0.01 + 0.02 as 3.00%.
    EXPECT_EQ(panel("Equi"), (nlohmann::json{{"open", true},
                                             {"icon", "icon/7"},
                                             {"frame", "icon/1001"},
                                             {"qiangHua", "+3"},
                                             {"qiangHuaShown", true},
                                             {"name", "件0"},
                                             {"dengJie", "2阶"},
                                             {"pinZhi", "<color=#FFFFFF>一般</color>"},
                                             {"pingFen", "装备评分:24.6"},
                                             {"jianJie", "装备简介:好剑"},
                                             {"guDingShuXing", "生命值+450"},
                                             {"ciTiao", "力量+5.12%\n暴击率+3.00%\n"},
                                             {"mainButton", "穿上"},
                                             {"mainButtonAction", "Equi.ChuanShangZhuangBei"},
                                             {"sellShown", true}}));
    EXPECT_TRUE(player().xinShouJiaoChengData.zhuangBeiXiangQingJieMianJiaoCheng);

    press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "1"});
    const nlohmann::json plain = panel("Equi");
    // A piece without affixes shows a word in place of an empty text.
    EXPECT_EQ(plain["ciTiao"], "无");
    EXPECT_EQ(plain["dengJie"], "0阶");
    EXPECT_EQ(plain["qiangHuaShown"], false);
}

// The marker needs a strictly higher score than the piece worn in the same slot: 40 against 22
// shows it, 22 against 22 does not. An empty slot counts as beaten even by a score of 0. The worn
// piece is compared with itself and so gets no marker.
TEST_F(OperationsTest, ScoreUpMarkerComparesWithTheWornPieceOfTheSlot) {
    const ZhuangBeiPtr wornPiece = Scored(0, 2, 450);  // 22
    wornPiece->isChuanDai = true;
    worn() = {wornPiece};
    const ZhuangBeiPtr better = Scored(0, 3, 0);   // 40
    const ZhuangBeiPtr equal = Scored(0, 2, 450);  // 22
    const ZhuangBeiPtr emptySlot = Scored(4, 0, 0);
    EXPECT_TRUE(equi().PingFenBiJiao(better));
    EXPECT_FALSE(equi().PingFenBiJiao(equal));
    EXPECT_TRUE(equi().PingFenBiJiao(emptySlot));
    EXPECT_FALSE(equi().PingFenBiJiao(wornPiece));
    EXPECT_TRUE(equi().InitImg(0, better, true).pingFenUp);
    // With the last argument false the marker stays off even for the better piece.
    EXPECT_FALSE(equi().InitImg(0, better, false).pingFenUp);
}

}  // namespace
}  // namespace kelvora::testing
