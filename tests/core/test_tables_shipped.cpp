/*
 * Checks the data of the real tables rather than the code that reads them: ids that must exist,
 * chances that must reach 1, and rows that must agree with each other. The tests share one
 * read-only copy from shipped(), so they can run in any order. Several rules here are stricter
 * than the loader's, so tables that load may still fail. Anyone who edits the tables should expect
 * to update the fixed id lists and ranges below when the content grows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/tables/Checks.h"
#include "core/tables/Loader.h"
#include "core/tables/Lookups.h"

namespace kelvora {
namespace {

// The shipped tables, loaded once with the game's own loader and cross-check.
const Tables& shipped() {
    // Loading happens on the first call, and the tables then live until the program ends, so
    // references and row pointers stay valid. If loading throws, nothing is stored and the next
    // call tries again.
    static const std::shared_ptr<const Tables> tables = loadTables(KELVORA_TABLES_DIR);
    return *tables;
}

// Each map owns a block of ids, both ends included: map 1 has 1010001 to 1019999 and map 10 has
// 1100001 to 1109999.
bool inTower(int32_t id, int32_t map) {
    return id >= 1000001 + 10000 * map && id <= 1009999 + 10000 * map;
}

TEST(ShippedTables, LoadCleanWithTheGameLoader) {
    // Ends the test if loading fails, since the next line would only throw the same error again.
    ASSERT_NO_THROW(shipped());
    EXPECT_TRUE(findTableProblems(shipped()).empty());
}

// Map 1 picks by the floor table; every floor must end at 1 so a draw of 1
// never meets the unbeatable fallback, and every pick must be a map-1 row.
TEST(ShippedTables, EveryFloorOfMapOnePicksAMonster) {
    const Tables& t = shipped();
    std::map<int32_t, float> highest;
    for (const GuaiWuGaiLvData& row : t.guaiWuGaiLvExcelData) {
        // A floor seen for the first time starts at 0. A floor with no rows at all therefore reads
        // as 0 below and fails there.
        highest[row.area] = std::max(highest[row.area], row.guaiWuChuXianGaiLv);
        const MonsterData* m = GetMonsterForId(t, row.guaiWuId);
        ASSERT_NE(m, nullptr) << row.guaiWuId;
        EXPECT_TRUE(inTower(m->Id, 1)) << m->Id;
    }
    for (int32_t floor = 1; floor <= 50; ++floor) {
        EXPECT_EQ(highest[floor], 1.0f) << "floor " << floor;
        const auto bonus = std::find_if(
            t.cengShuJiaChengExcelData.begin(), t.cengShuJiaChengExcelData.end(),
            [&](const CengShuJiaChengData& b) { return b.cengShu == static_cast<float>(floor); });
        EXPECT_NE(bonus, t.cengShuJiaChengExcelData.end()) << "floor " << floor;
    }
}

// Maps 2 … 10 pick by id range with fixed weights; recompute them as the
// generator does and require each floor to add up to 1 (within float
// rounding), so the fallback monster is never the design.
TEST(ShippedTables, EveryFloorOfTheOtherMapsHasFullWeight) {
    const Tables& t = shipped();
    for (int32_t map = 2; map <= 10; ++map) {
        for (int32_t floor = 1; floor <= 50; ++floor) {
            float sum = 0;
            int bosses = 0;
            int elites = 0;
            for (const MonsterData& m : t.monsterExcelData) {
                if (!inTower(m.Id, map)) {
                    continue;
                }
                // A value up to 100 names a single floor. From 101 on it names a band of ten
                // floors: 101 leaves 0 and fits floors 1 to 10, 104 leaves 3 and fits floors 31 to
                // 40.
                const int32_t c = m.chuXianCengShu;
                if (c <= 100 && c == floor) {
                    if (floor % 5 != 0) {
                        // Three such monsters and one band monster make a full floor: 3 × 0.33 +
                        // 0.01 = 1.
                        sum += 0.33f;
                    } else if (m.pinZhi == 0) {
                        // On every fifth floor, three common monsters, one elite or boss and one
                        // band monster make 3 × 0.3 + 0.09 + 0.01 = 1.
                        sum += 0.3f;
                    } else if ((floor % 10 == 0 && m.pinZhi == 3) ||
                               (floor % 10 != 0 && m.pinZhi == 2)) {
                        // Floors 10, 20 and so on take quality 3, while floors 5, 15 and so on
                        // take quality 2. A row of another nonzero quality adds no weight, so it
                        // can't make up for a missing boss.
                        sum += 0.09f;
                        (m.pinZhi == 3 ? bosses : elites) += 1;
                    }
                } else if (c >= 101 && c % 101 == (floor - 1) / 10) {
                    sum += 0.01f;
                }
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f) << "map " << map << " floor " << floor;
            EXPECT_EQ(bosses, floor % 10 == 0 ? 1 : 0) << "map " << map << " floor " << floor;
            EXPECT_EQ(elites, floor % 5 == 0 && floor % 10 != 0 ? 1 : 0)
                << "map " << map << " floor " << floor;
        }
    }
}

TEST(ShippedTables, MonstersAreFitForTheCodexAndTheFights) {
    const Tables& t = shipped();
    // The talent ids a monster may carry. A table that uses a new one fails until the id is added
    // here.
    std::set<int32_t> talents = {7001, 7002, 7003, 7006, 7007, 7008, 7009, 7011, 7012};
    for (const MonsterData& m : t.monsterExcelData) {
        SCOPED_TRACE(m.Id);
        EXPECT_FALSE(m.name.empty());
        EXPECT_GT(m.maxHP, 0.0f);
        EXPECT_EQ(m.HP, m.maxHP);
        EXPECT_GT(m.attack, 0.0f);
        EXPECT_GT(m.attackInterval, 0.0f);
        EXPECT_GE(m.shuLianDuZengFuId, 2001);
        EXPECT_LE(m.shuLianDuZengFuId, 2004);
        EXPECT_GT(m.meiJiShuLianDuNeedKillCnt, 0.0f);
        EXPECT_TRUE(m.type == 0 || m.type == 1 || m.type == 3);
        if (m.type == 3) {
            // The share of current health and the execute threshold.
            EXPECT_GT(m.level, 0.0f);
            EXPECT_LT(m.level, 0.2f);
        }
        for (const int32_t id : m.talent) {
            EXPECT_TRUE(talents.contains(id)) << id;
        }
        EXPECT_EQ(m.killCnt, 0.0f);
        EXPECT_EQ(m.shuLianDuLv, 0);
    }
    // Building the codex throws on a repeated id, so this also proves that the monster ids are
    // unique.
    EXPECT_NO_THROW(InitAllTuJian(t));
}

TEST(ShippedTables, DungeonsFightBossesOutsideTheTowers) {
    const Tables& t = shipped();
    for (const int32_t id : {6001, 6002}) {
        const std::vector<const MonsterData*> bosses = GetFuBenBossList(t, id);
        // An unknown dungeon gives an empty list, and the loop below would then pass without
        // checking anything.
        EXPECT_GE(bosses.size(), 1u) << id;
        for (const MonsterData* boss : bosses) {
            EXPECT_EQ(boss->pinZhi, 3);
            for (int32_t map = 1; map <= 10; ++map) {
                EXPECT_FALSE(inTower(boss->Id, map)) << boss->Id;
            }
        }
    }
}

TEST(ShippedTables, EquipmentRowsCoverEverySlotGradeAndFixedAttribute) {
    const Tables& t = shipped();
    // Maps each slot to its fixed attribute ids in table order. Rows are compared by position, so
    // slot 4 must list 30006 before 30005.
    const std::map<int32_t, std::vector<int32_t>> fixedIds = {
        {0, {30001}}, {1, {30002}}, {2, {30003, 30004}}, {3, {30007, 30008}}, {4, {30006, 30005}}};
    // The affix count of quality 6. It stays 0 if that quality has no row, and the grade 5 check
    // below then expects empty lists.
    size_t affixesOfUnique = 0;
    for (const auto& q : t.zhuangBeiPinZhiXiangGuanExcelData) {
        if (q.zhuangBeiPinZhi == 6) {
            affixesOfUnique = static_cast<size_t>(q.zhuangBeiCiTiaoCnt);
        }
    }
    for (const auto& [slot, ids] : fixedIds) {
        for (int32_t grade = 0; grade <= 6; ++grade) {
            std::vector<const ZhuangBeiDengJieXiangGuanData*> rows;
            for (const auto& row : t.zhuangBeiDengJiXiangGuanExcelData) {
                if (row.chuanDaiLeiXing == slot && row.zhuangBeiDengJie == grade) {
                    rows.push_back(&row);
                }
            }
            SCOPED_TRACE(testing::Message() << "slot " << slot << " grade " << grade);
            // Stops before the loop could index past `ids`. As no id list is empty, it also makes
            // rows.back() valid.
            ASSERT_EQ(rows.size(), ids.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i]->guDingShuXingId, ids[i]);
                // A drop rolls the id but takes every value from the last
                // row, so the rows of one slot and grade may differ in
                // nothing else.
                EXPECT_EQ(rows[i]->guDingShuXing, rows.back()->guDingShuXing);
                EXPECT_EQ(rows[i]->name, rows.back()->name);
                EXPECT_EQ(rows[i]->imageId, rows.back()->imageId);
                EXPECT_GT(rows[i]->guDingShuXing, 0.0f);
            }
            if (grade == 4 || grade == 6) {
                // Promotion maps exactly these icons to the mythic ones.
                EXPECT_EQ(rows.back()->imageId, (slot + 1) * 1000000 + (grade == 4 ? 5 : 8));
            }
            if (grade == 5) {
                EXPECT_EQ(rows.back()->duTeZhuangBeiFuJiaCiTiaoId.size(), affixesOfUnique);
            }
        }
    }
}

TEST(ShippedTables, ChanceListsEndAtOneAndCoverEveryCount) {
    const Tables& t = shipped();
    for (const auto& row : t.lunHuiDiaoLuoPinZhiGaiLvExcelData) {
        ASSERT_FALSE(row.pinZhiGaiLv.empty());
        // A list that ended below 1 would leave a draw near 1 without a quality.
        EXPECT_EQ(row.pinZhiGaiLv.back(), 1.0f) << row.lunHuiCnt;
        EXPECT_EQ(row.pinZhiGaiLv.size(),
                  t.lunHuiDiaoLuoPinZhiGaiLvExcelData[0].pinZhiGaiLv.size());
    }
    // The last row ends the cycle: no chance, so the count never passes the
    // table and every drop still finds its row.
    EXPECT_EQ(t.lunHuiDiaoLuoPinZhiGaiLvExcelData.back().gaiLv, 0.0f);
    ASSERT_FALSE(t.zhuanShengDiaoLuoDengJieGaiLvExcelData.empty());
    // The cross-check wants these rows from the highest need down, so the last one has the lowest.
    // At 0 it fits a player with no rebirths.
    EXPECT_EQ(t.zhuanShengDiaoLuoDengJieGaiLvExcelData.back().zhuanShengCntNeed, 0.0f);
    for (const auto& row : t.zhuanShengDiaoLuoDengJieGaiLvExcelData) {
        ASSERT_FALSE(row.dengJieGaiLv.empty());
        EXPECT_EQ(row.dengJieGaiLv.back(), 1.0f);
    }
    // This table has one chance per row and no order is required here, so the highest is searched
    // for. Starting at 0 makes an empty table fail.
    float highestAffix = 0;
    for (const auto& row : t.fuJiaCiTiaoGaiLvExcelData) {
        highestAffix = std::max(highestAffix, row.gaiLv);
    }
    EXPECT_EQ(highestAffix, 1.0f);
}

TEST(ShippedTables, FixedIdsOfTheControllersHaveRows) {
    const Tables& t = shipped();
    std::set<int32_t> achievements;
    for (const auto& row : t.chengJiuExcelData) {
        EXPECT_FALSE(row.isWanCheng);
        achievements.insert(row.chengJiuId);
    }
    // Each id from 3001 to 3033 needs a row. Further achievements are allowed, as the test looks
    // only for missing ones.
    for (int32_t id = 3001; id <= 3033; ++id) {
        EXPECT_TRUE(achievements.contains(id)) << id;
    }
    std::set<int32_t> goods;
    for (const auto& row : t.shangPinExcelData) {
        goods.insert(row.shangPinId);
        EXPECT_GT(row.shangPinMoney, 0.0f);
    }
    // As with the achievements, these goods must exist but others may be added.
    for (const int32_t id :
         {50101, 50102, 50201, 50202, 50203, 50204, 50301, 50302, 50303, 50304, 50305}) {
        EXPECT_TRUE(goods.contains(id)) << id;
    }
    std::set<int32_t> materials;
    for (const auto& row : t.caiLiaoExcelData) {
        materials.insert(row.caiLiaoId);
    }
    for (int32_t id = 40001; id <= 40012; ++id) {
        EXPECT_TRUE(materials.contains(id)) << id;
    }
    for (const auto& row : t.caiLiaoDiaoLvExcelData) {
        // A drop chance for a material without its own row would refer to nothing, so each id is
        // looked up among the materials.
        EXPECT_TRUE(materials.contains(row.caiLiaoId)) << row.caiLiaoId;
    }
    for (const auto& row : t.shenQiExcelData) {
        EXPECT_GE(row.shenQiShuXinJiaChengId, 2005);
        EXPECT_LE(row.shenQiShuXinJiaChengId, 2009);
        EXPECT_EQ(row.shenQiShengJiNeedCaiLiao.size(), 2u);
        EXPECT_LE(row.shenQiLv, row.shenQiMaxLv);
    }
    ASSERT_FALSE(t.gongXianDengJiExcelData.empty());
    // The cross-check requires contributions to rise from row to row, so a first row at 0 gives a
    // rank to a player who has contributed nothing.
    EXPECT_EQ(t.gongXianDengJiExcelData.front().contribute, 0.0f);
}

}  // namespace
}  // namespace kelvora
