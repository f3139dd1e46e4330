/*
 * Rolls pieces from the shipped tables across the combinations of rebirth and samsara rows and
 * checks each piece against the table row it should have come from. It ties drop generation to the
 * forge, since both depend on finding the same growth row by slot, grade and fixed attribute.
 */
#include <gtest/gtest.h>

#include "core/tables/Loader.h"
#include "items/DiaoLuoZhuangBei.h"
#include "items/ZhuangBeiPinFen.h"

namespace kelvora {
namespace {

// Pieces rolled from the shipped tables at every rebirth and samsara row
// carry values of their own fixed attribute's row, the base affixes that
// reforging keeps, and real affix ids; the forge finds their growth row.
TEST(ShippedItemTables, GeneratedPiecesFitTheirOwnRows) {
    const std::shared_ptr<const Tables> tables = loadTables(KELVORA_TABLES_DIR);
    // The fixed seed repeats the same rolls on each run, so a failure can be reproduced.
    Pcg32Random random(11);
    PlayerSaveData player;
    int pieces = 0;
    for (const auto& rebirthRow : tables->zhuanShengDiaoLuoDengJieGaiLvExcelData) {
        for (const auto& samsaraRow : tables->lunHuiDiaoLuoPinZhiGaiLvExcelData) {
            player.zhuanShengData.reincarnationCnt =
                static_cast<int64_t>(rebirthRow.zhuanShengCntNeed);
            player.zhuanShengData.lunHuiCnt = samsaraRow.lunHuiCnt;
            for (int i = 0; i < 40; ++i) {
                // Four of the 40 pieces, at 0, 10, 20 and 30, ask for fixed values; the others
                // pass -1 to have them rolled.
                const bool unique = i % 10 == 0;
                DiaoLuoZhuangBei generator(*tables, player, random);
                const ZhuangBeiPtr p =
                    unique ? generator.InitAndGet(5, 6) : generator.InitAndGet(-1, -1);
                ++pieces;
                ASSERT_GE(p->dengJie, 0);
                ASSERT_LE(p->dengJie, 5);
                ASSERT_GE(p->pinZhi, 0);
                ASSERT_LE(p->pinZhi, 6);
                const ZhuangBeiDengJieXiangGuanData* row =
                    FindGrowthRow(*tables, static_cast<int32_t>(p->zhuangBeiLeiXing),
                                  static_cast<float>(p->dengJie), p->zhuangBeiGuDingShuXing.Id);
                // Has to be an assertion that ends the test, because the lines below read through
                // the pointer.
                ASSERT_NE(row, nullptr);
                ASSERT_EQ(row->guDingShuXingId, p->zhuangBeiGuDingShuXing.Id);
                const float v = p->zhuangBeiGuDingShuXing.value;
                // The bounds are widened by 0.01% for float rounding: base 20 with spread 0.1
                // allows 17.9982 to 22.0022 instead of 18 to 22.
                EXPECT_GE(v, row->guDingShuXing * (1 - row->guDingShuXingFloat) * 0.9999F);
                EXPECT_LE(v, row->guDingShuXing * (1 + row->guDingShuXingFloat) * 1.0001F);
                // Up to quality 4 a fresh piece has as many affixes as its quality number; above
                // that the count is left unchecked.
                if (p->pinZhi <= 4) {
                    EXPECT_EQ(p->zhuangBeiCiTiao.size(), static_cast<size_t>(p->pinZhi));
                }
                for (const EquiEntry& affix : p->zhuangBeiCiTiao) {
                    EXPECT_GE(affix.Id, 30007);
                    EXPECT_LE(affix.Id, 30012);
                    EXPECT_GT(affix.value, 0.0F);
                }
                EXPECT_FALSE(p->name.empty());
                EXPECT_GE(GetZhuangBeiPinFen(*tables, *p), 0.0F);
                EXPECT_LE(GetZhuangBeiPinFen(*tables, *p), 100.0F);
            }
        }
    }
    // Empty row lists would skip the loops and pass without checking anything.
    EXPECT_GT(pieces, 0);
    // Fifteen steps of enhancement, one cost row each.
    EXPECT_GE(tables->qiangHuaCaiLiaoXiaoHaoExcelData.size(), 15U);
}

}  // namespace
}  // namespace kelvora
