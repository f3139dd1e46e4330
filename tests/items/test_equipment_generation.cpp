/*
 * Checks how a piece of equipment is rolled, by scripting the random draws in the order the
 * generator uses them. That order is slot, grade, quality, then a fixed id and a factor for each
 * matching table row, then an id and an amount for each affix. A grade or quality passed in as
 * zero or more is taken as it is and costs no draw, while -1 asks for a roll. The ItemsTest cases
 * at the end go through the drop calls, which add the drop chance, the bag limit and the boss's
 * unique chance around the same generator.
 */
#include <gtest/gtest.h>

#include <utility>

#include "items/DiaoLuoZhuangBei.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

// Records the range of every float draw and answers its lower end.
class RangeRecorder final : public Random {
  public:
    float rangeFloat(float a, float b) override {
        ranges.emplace_back(a, b);
        return a;
    }
    // Integer draws are answered but not recorded, so the ranges list says nothing about them.
    int32_t rangeInt(int32_t a, int32_t /*b*/) override { return a; }
    std::vector<std::pair<float, float>> ranges;
};

// Each generator() call builds a new generator over the current tables and player_, so a test may
// change either between calls. All of them draw from the one script in random(). player_ is
// separate from the player() save that the drop tests change.
class GenerationTest : public ItemsTest {
  protected:
    DiaoLuoZhuangBei generator() { return DiaoLuoZhuangBei(tables, player_, random()); }
    PlayerSaveData player_;
};

// The list holds rising upper bounds, and the result is the first index whose bound is at least
// the draw. A draw equal to a bound still belongs to it: 0.2 gives 0, 0.2000001 gives 1. A draw
// above the last bound, or an empty list, gives -1.
TEST_F(GenerationTest, CumulativePickTakesTheFirstEntryTheDrawReaches) {
    const std::vector<float> slots = {0.2F, 0.4F, 0.6F, 0.8F, 1.0F};
    const struct {
        std::vector<float> list;
        float r;
        int32_t expected;
    } cases[] = {
        {slots, 0.0F, 0}, {slots, 0.2F, 0},          {slots, 0.2000001F, 1}, {slots, 0.4F, 1},
        {slots, 1.0F, 4}, {{0.5F, 0.9F}, 0.95F, -1}, {{}, 0.3F, -1},
    };
    for (const auto& c : cases) {
        random().thenFloat(c.r);
        EXPECT_EQ(generator().GetShuZhi(c.list), c.expected) << "r = " << c.r;
    }
}

TEST_F(GenerationTest, SlotDecidesTheFixedAttributeAndSlotFourIsReversed) {
    // Slots 0 and 1 have one grade-0 row each, slots 2 … 4 two (one per id),
    // so the fixed id is drawn once or twice with the same r.
    const struct {
        int32_t slot;
        float r;
        int32_t expected;
    } cases[] = {
        {0, 0.9F, 30001}, {1, 0.1F, 30002}, {2, 0.5F, 30003}, {2, 0.5000001F, 30004},
        {3, 0.5F, 30007}, {3, 0.6F, 30008}, {4, 0.5F, 30006}, {4, 0.5000001F, 30005},
    };
    for (const auto& c : cases) {
        // Aims at the middle of the slot's band, for example 0.7 for slot 3 between 0.6 and 0.8,
        // so float rounding cannot tip the draw into a neighbouring slot.
        random().thenFloat(0.2F * static_cast<float>(c.slot) + 0.1F);
        const int rows = c.slot < 2 ? 1 : 2;
        for (int i = 0; i < rows; ++i) {
            random().thenFloat(c.r).thenFloat(1.0F);
        }
        const ZhuangBeiPtr piece = generator().InitAndGet(0, 0);
        EXPECT_EQ(piece->zhuangBeiLeiXing, static_cast<float>(c.slot));
        EXPECT_EQ(piece->zhuangBeiGuDingShuXing.Id, c.expected)
            << "slot " << c.slot << " r = " << c.r;
        // Leftover answers would mean that a matching row was skipped: slots 2 to 4 must use up
        // two pairs of id and factor.
        EXPECT_EQ(random().remaining(), 0U);
    }
}

TEST_F(GenerationTest, RolledPieceTakesEveryFieldFromItsRows) {
    random()
        .thenFloat(0.1F)     // slot 0
        .thenFloat(0.8F)     // grade: rebirth row {0.5, 0.8, 1} → 1
        .thenFloat(0.6F)     // quality: samsara row 0 → 1, one affix
        .thenFloat(0.7F)     // fixed id (slot 0 has only 30001)
        .thenFloat(1.05F)    // fixed value factor
        .thenFloat(0.5F)     // affix id: threshold 0.5 → 30009
        .thenFloat(0.015F);  // affix amount
    const ZhuangBeiPtr piece = generator().InitAndGet(-1, -1);
    EXPECT_EQ(random().remaining(), 0U);

    // The whole record is compared, so a field the generator forgets shows up as well as a wrong
    // one. The frame id is 1001 plus the quality, here 1002.
    ZhuangBeiData expected;
    expected.type = 0;
    expected.zhuangBeiLeiXing = 0;
    expected.dengJie = 1;
    expected.pinZhi = 1;
    expected.waiKuangId = 1002;
    expected.imageId = 1000002;
    expected.name = "装备0-1";
    expected.jianJie = "简介0";
    expected.pingFen = 10;
    expected.zhuangBeiGuDingShuXing = {30001, 20.0F * 1.05F, 0, 0};
    expected.zhuangBeiCiTiao = {{30009, 0.015F, 0, 0}};
    EXPECT_EQ(*piece, expected);
}

// The same draw of 0.15 gives grade 0 at 9 rebirths and grade 1 at 10, which shows where the first
// row takes over. More rebirths than that row needs, as with 11, still use it.
TEST_F(GenerationTest, GradeRowFollowsTheRebirthCount) {
    // Rows run from the highest need down: 10 rebirths use the first row.
    const struct {
        int64_t rebirths;
        float r;
        int32_t grade;
    } cases[] = {{0, 0.5F, 0}, {0, 0.5000001F, 1}, {9, 0.15F, 0}, {10, 0.15F, 1}, {11, 0.95F, 4}};
    for (const auto& c : cases) {
        player_.zhuanShengData.reincarnationCnt = c.rebirths;
        // Answers in order: slot, grade, fixed id, factor. Quality is passed in as 0, so it takes
        // none.
        random().thenFloat(0.1F).thenFloat(c.r).thenFloat(0.5F).thenFloat(1.0F);
        EXPECT_EQ(generator().InitAndGet(-1, 0)->dengJie, c.grade) << c.rebirths << " " << c.r;
    }
}

TEST_F(GenerationTest, NoQualifyingRowsLeaveMinusOneAndTheDefaults) {
    // The one grade row left asks for a rebirth that the fresh player_ does not have.
    tables.zhuanShengDiaoLuoDengJieGaiLvExcelData = {{1, {1.0F}}};
    player_.zhuanShengData.lunHuiCnt = 7;  // no samsara row
    random().thenFloat(0.1F);
    // Only the slot is drawn: no grade or quality row, hence no grade data.
    const ZhuangBeiPtr piece = generator().InitAndGet(-1, -1);
    EXPECT_EQ(random().remaining(), 0U);
    EXPECT_EQ(piece->dengJie, -1);
    EXPECT_EQ(piece->pinZhi, -1);
    // The frame id is not computed from the missing quality, which would give 1000; it stays at
    // -1.
    EXPECT_EQ(piece->waiKuangId, -1);
    EXPECT_EQ(piece->imageId, -1);
    EXPECT_TRUE(piece->zhuangBeiCiTiao.empty());
}

TEST_F(GenerationTest, EveryMatchingRowIsAppliedAndTheLastDecides) {
    // Slot 2 grade 0: the 30003 row, then the 30004 row with other numbers.
    for (auto& row : tables.zhuangBeiDengJiXiangGuanExcelData) {
        if (row.chuanDaiLeiXing == 2 && row.zhuangBeiDengJie == 0 && row.guDingShuXingId == 30004) {
            row.guDingShuXing = 99;
            row.name = "后行";
        }
    }
    random()
        .thenFloat(0.5F)  // slot 2
        .thenFloat(0.1F)  // first row: 30003
        .thenFloat(1.0F)
        .thenFloat(0.9F)   // second row: 30004
        .thenFloat(0.9F);  // factor of the second row
    // The id follows the draw, while the base number and the name follow the row. Both rows write
    // to the same piece, so the second overwrites 30003 with 30004 and its own 99 × 0.9. Stopping
    // at the first match would leave two answers unused.
    const ZhuangBeiPtr piece = generator().InitAndGet(0, 0);
    EXPECT_EQ(random().remaining(), 0U);
    EXPECT_EQ(piece->zhuangBeiGuDingShuXing.Id, 30004);
    // EXPECT_EQ compares floats exactly, so the expected value is the same float product and not a
    // rounded 89.1.
    EXPECT_EQ(piece->zhuangBeiGuDingShuXing.value, 99.0F * 0.9F);
    EXPECT_EQ(piece->name, "后行");
}

TEST_F(GenerationTest, UniquePieceTakesItsAffixIdsInOrder) {
    // Slot, fixed id and factor are scripted, and 0.02 answers whatever follows. Were the affix
    // ids drawn, 0.02 would pick 30009 each time, so the list of different ids shows that they
    // come from a fixed sequence.
    random().thenFloat(0.1F).thenFloat(0.5F).thenFloat(1.0F).otherwiseFloat(0.02F);
    const ZhuangBeiPtr piece = generator().InitAndGet(5, 6);
    EXPECT_EQ(piece->dengJie, 5);
    EXPECT_EQ(piece->pinZhi, 6);
    EXPECT_EQ(piece->waiKuangId, 1007);
    std::vector<int32_t> ids;
    for (const EquiEntry& e : piece->zhuangBeiCiTiao) {
        ids.push_back(e.Id);
        EXPECT_EQ(e.value, 0.02F);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{30012, 30011, 30010, 30009, 30007}));
}

TEST_F(GenerationTest, AffixIdIsTheSmallestThresholdReachingTheDraw) {
    const struct {
        float r;
        int32_t id;
    } cases[] = {{0.0F, 30009}, {0.5F, 30009}, {0.5000001F, 30007}, {0.8F, 30007}, {1.0F, 30008}};
    for (const auto& c : cases) {
        random().thenFloat(c.r);
        EXPECT_EQ(generator().GetExtCiTiaoId(), c.id) << c.r;
    }
    // Listed out of order, the thresholds still count in rising order.
    tables.fuJiaCiTiaoGaiLvExcelData = {{30011, 0.9F}, {30010, 0.4F}};
    // 0.3 lies under both thresholds. The smaller one, 0.4, wins although it is listed second; 0.5
    // passes it and reaches 0.9, and 0.95 is above both and gives -1.
    random().thenFloat(0.3F).thenFloat(0.5F).thenFloat(0.95F);
    EXPECT_EQ(generator().GetExtCiTiaoId(), 30010);
    EXPECT_EQ(generator().GetExtCiTiaoId(), 30011);
    EXPECT_EQ(generator().GetExtCiTiaoId(), -1);
}

// The id arrives as a float and loses its fraction, so 30010.7 counts as 30010. An id without a
// range gives 0 and makes no draw, hence the empty range lists. The recorder answers the lower
// end, which is therefore the expected amount.
TEST_F(GenerationTest, AffixAmountUsesTheRangeOfItsAttribute) {
    const ZhuangBeiDengJieXiangGuanData row = GradeRow(0, 0, 30001, 10);
    const struct {
        float id;
        std::vector<std::pair<float, float>> ranges;
        float expected;
    } cases[] = {
        {30007, {{0.03F, 0.04F}}, 0.03F},
        {30008, {{0.05F, 0.06F}}, 0.05F},
        {30009, {{0.01F, 0.02F}}, 0.01F},
        {30012, {{0.01F, 0.02F}}, 0.01F},
        {30010.7F, {{0.01F, 0.02F}}, 0.01F},
        {30001, {}, 0.0F},
        {-1, {}, 0.0F},
    };
    for (const auto& c : cases) {
        RangeRecorder recorder;
        DiaoLuoZhuangBei g(tables, player_, recorder);
        EXPECT_EQ(g.GetExtCiTiaoValue(c.id, row), c.expected) << c.id;
        EXPECT_EQ(recorder.ranges, c.ranges) << c.id;
    }
}

// Quality 2 asks for two affixes. A draw above the last threshold still fills a place, with id -1
// and zero amounts, and skips the amount draw; the next answer is therefore already the second
// affix's id. Code that reads affixes has to accept -1.
TEST_F(GenerationTest, AffixTableBelowOneCanGiveAnEmptyAffix) {
    tables.fuJiaCiTiaoGaiLvExcelData = {{30009, 0.5F}};
    random()
        .thenFloat(0.1F)  // slot 0
        .thenFloat(0.7F)  // fixed id
        .thenFloat(1.0F)  // factor
        .thenFloat(0.6F)  // affix 1: no threshold reaches it
        .thenFloat(0.4F)  // affix 2: 30009
        .thenFloat(0.012F);
    const ZhuangBeiPtr piece = generator().InitAndGet(0, 2);
    EXPECT_EQ(random().remaining(), 0U);
    ASSERT_EQ(piece->zhuangBeiCiTiao.size(), 2U);
    EXPECT_EQ(piece->zhuangBeiCiTiao[0], (EquiEntry{-1, 0, 0, 0}));
    EXPECT_EQ(piece->zhuangBeiCiTiao[1], (EquiEntry{30009, 0.012F, 0, 0}));
}

// Drops after a victory and offline.

TEST_F(ItemsTest, FullBagGetsNoDropAndOneBelowGetsOne) {
    player().yongJiuZiYuanData.equiBageCap = 3;
    bag() = {Piece(0, 0, 0), Piece(1, 0, 0), Piece(2, 0, 0)};
    EXPECT_EQ(equi().EquiGeneration(0), nullptr);
    // The bag limit is checked before the chance, so a full bag uses up no random numbers.
    EXPECT_EQ(random().drawsMade(), 0);
    EXPECT_EQ(bag().size(), 3U);

    bag().pop_back();
    // 0.0099 is just under the drop chance of 0.01; the later draws only have to give some valid
    // piece.
    random().thenFloat(0.0099F).otherwiseFloat(0.1F);
    const ZhuangBeiPtr piece = equi().EquiGeneration(0);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(bag().size(), 3U);
    EXPECT_EQ(bag().back(), piece);
    EXPECT_TRUE(tips().empty());
}

// The chance is strict: a draw of exactly 0.01 already misses, unlike the table thresholds, where
// an equal draw counts. A miss ends after this single draw.
TEST_F(ItemsTest, DropChanceIsOnePercent) {
    random().thenFloat(0.01F);
    EXPECT_EQ(equi().EquiGeneration(2), nullptr);
    EXPECT_EQ(random().drawsMade(), 1);
    EXPECT_TRUE(bag().empty());
}

// The first draw wins the drop and the second decides on the unique piece, with equality counting:
// at count 2 the limit is 0.3, and 0.3 passes. Count 5 has no row, so even a draw of 0 gives no
// unique piece.
TEST_F(ItemsTest, BossUniqueChanceComesFromTheSamsaraRowAtItsCount) {
    // Row k has duTeGaiLv 0.1 × (k + 1).
    const struct {
        int32_t lunHuiCnt;
        float r2;
        bool unique;
    } cases[] = {{0, 0.1F, true}, {0, 0.1000001F, false}, {2, 0.3F, true}, {5, 0.0F, false}};
    for (const auto& c : cases) {
        bag().clear();
        player().zhuanShengData.lunHuiCnt = c.lunHuiCnt;
        // A new script drops the unused answers and the fallback of the previous case, which would
        // otherwise shift the draws.
        random() = ScriptedRandom();
        random().thenFloat(0.0F).thenFloat(c.r2).otherwiseFloat(0.1F);
        const ZhuangBeiPtr piece = equi().EquiGeneration(3);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->dengJie == 5 && piece->pinZhi == 6, c.unique)
            << c.lunHuiCnt << " " << c.r2;
    }
}

// The counter is passed by reference and grows by one for a piece won, 4 to 5. The miss further
// down leaves it at 5, so a caller can carry one counter through many rolls.
TEST_F(ItemsTest, OfflineDropCountsThePiecesWon) {
    int32_t equiNumb = 4;
    // As a boss's second draw, 0.1 at count 0 would win the unique piece, so a quality of 0 below
    // shows that no such draw was made.
    random().thenFloat(0.0F).otherwiseFloat(0.1F);
    player().zhuanShengData.lunHuiCnt = 0;
    ASSERT_NE(equi().EquiGenerationForOffline(equiNumb), nullptr);
    EXPECT_EQ(equiNumb, 5);
    EXPECT_EQ(bag().size(), 1U);
    // No unique chance offline: quality comes from the samsara row (0.1 → 0).
    EXPECT_EQ(bag().back()->pinZhi, 0);

    random() = ScriptedRandom();
    random().thenFloat(0.5F);
    EXPECT_EQ(equi().EquiGenerationForOffline(equiNumb), nullptr);
    EXPECT_EQ(equiNumb, 5);
}

}  // namespace
}  // namespace kelvora::testing
