#include <gtest/gtest.h>

#include "core/tables/Loader.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::FightScene;
using testing::MonsterRow;

// Def and pDef, and the four rates, all differ, so a value copied into the wrong field shows up in
// the checks. HP is not set here; the generated monster must still start at full health.
MonsterData Attacker(int32_t id) {
    MonsterData m = MonsterRow(id, "石像", 7);
    m.attack = 100;
    m.maxHP = 1000;
    m.Def = 30;
    m.pDef = 40;
    m.criticalRate = 0.05F;
    m.criticalDamage = 1.5F;
    m.dodgeRate = 0.1F;
    m.hitRate = 0.9F;
    m.attackInterval = 2;
    m.attackTiming = 0.25F;
    m.type = 1;
    m.level = 0.3F;
    m.Exp = 42;
    m.talent = {7001, 7006};
    m.talentLv = 2;
    m.pinZhi = 0;
    return m;
}

// Floor 7 has one monster on map 3 (1030001) and one on map 1 (1010001). The chance row and the
// floor bonus count for map 1 alone: map 3 at difficulty 1 keeps attack 100 although the same
// bonus row is present.
Tables OneRowPerMap() {
    Tables t;
    t.monsterExcelData = {Attacker(1030001), Attacker(1010001)};
    t.guaiWuGaiLvExcelData = {testing::Pick(7, 1010001, 1)};
    CengShuJiaChengData bonus = testing::Floor(7);
    bonus.attack = 10;
    bonus.maxHP = 100;
    bonus.Def = 3;
    bonus.pDef = 4;
    bonus.attackInterval = 0.5F;
    bonus.attackTiming = 0.5F;
    bonus.criticalRate = 0.01F;
    bonus.criticalDamage = 0.2F;
    bonus.dodgeRate = 0.02F;
    bonus.hitRate = 0.03F;
    t.cengShuJiaChengExcelData = {bonus};
    return t;
}

TEST(MonsterGeneration, DifficultyOneCopiesTheRow) {
    FightScene s(OneRowPerMap());
    s.random().then(0.2F).then(2.2F);  // the pick, then the interval
    const MonsterData m = s.scene().get<AllMonsterData>().GetMonster(3, 7, 1);
    EXPECT_EQ(m.Id, 1030001);
    EXPECT_EQ(m.name, "石像");
    EXPECT_EQ(m.attack, 100);
    EXPECT_EQ(m.Def, 30);
    EXPECT_EQ(m.pDef, 40);
    EXPECT_EQ(m.HP, 1000);
    EXPECT_EQ(m.maxHP, 1000);
    EXPECT_EQ(m.criticalRate, 0.05F);
    EXPECT_EQ(m.criticalDamage, 1.5F);
    EXPECT_EQ(m.dodgeRate, 0.1F);
    EXPECT_EQ(m.hitRate, 0.9F);
    EXPECT_EQ(m.attackTiming, 0.25F);
    EXPECT_EQ(m.attackInterval, 2.2F);
    EXPECT_EQ(m.type, 1);
    EXPECT_EQ(m.level, 0.3F);
    EXPECT_EQ(m.Exp, 42);
    EXPECT_EQ(m.talent, (std::vector<int32_t>{7001, 7006}));
    EXPECT_EQ(m.talentLv, 2);
    // These counters are left unset by Attacker and must stay zero on a freshly generated monster.
    EXPECT_EQ(m.killCnt + m.shuLianDuExp + static_cast<float>(m.shuLianDuLv), 0);
    // The interval is drawn within ±20 % of the scaled value.
    ASSERT_EQ(s.random().ranges.size(), 2U);
    EXPECT_FLOAT_EQ(s.random().ranges[1].first, 1.6F);
    EXPECT_FLOAT_EQ(s.random().ranges[1].second, 2.4F);
}

TEST(MonsterGeneration, HigherDifficultyScalesByMapFloorAndDifficulty) {
    FightScene s(OneRowPerMap());
    // Two GetMonster calls follow, so the draws are pick, interval, pick, interval, and ranges[3]
    // belongs to the second call's interval.
    s.random().then(0.2F).then(2).then(0.5F).then(2);
    AllMonsterData& generator = s.scene().get<AllMonsterData>();
    // f = 7 × 0.1 + (3 × 0.7 + 2) = 4.8
    const MonsterData m = generator.GetMonster(3, 7, 2);
    // Attack follows f: 100 × 4.8 × 2.5 = 1200 here, and (100 + 10) × 3.4 × 2.5 = 935 on map 1.
    // Health grows by another factor: 1000 becomes 69120, 69.12 times as much, against 10.2 times
    // on map 1 (1100 to 11220).
    EXPECT_FLOAT_EQ(m.attack, 1200);
    EXPECT_FLOAT_EQ(m.maxHP, 69120);
    EXPECT_EQ(m.HP, m.maxHP);
    EXPECT_EQ(m.Def, 0);
    EXPECT_EQ(m.pDef, 0);
    // The rates grow by fixed steps, not by f: 0.1 on both critical values, 0.05 on dodge and hit.
    EXPECT_FLOAT_EQ(m.criticalRate, 0.15F);
    EXPECT_FLOAT_EQ(m.criticalDamage, 1.6F);
    EXPECT_FLOAT_EQ(m.dodgeRate, 0.15F);
    EXPECT_FLOAT_EQ(m.hitRate, 0.95F);
    EXPECT_EQ(m.Exp, 42);  // experience does not grow with difficulty
    // Map 1 adds the floor bonus first: f = 0.7 + (0.7 + 2) = 3.4.
    const MonsterData first = generator.GetMonster(1, 7, 2);
    EXPECT_EQ(first.Id, 1010001);
    EXPECT_FLOAT_EQ(first.attack, 935);
    EXPECT_FLOAT_EQ(first.maxHP, 11220);
    EXPECT_EQ(first.Def, 0);
    EXPECT_FLOAT_EQ(first.criticalRate, 0.1F + (0.05F + 0.01F));
    EXPECT_FLOAT_EQ(first.hitRate, 0.05F + (0.9F + 0.03F));
    // The floor bonus interval is taken away before the ±20 % draw.
    EXPECT_FLOAT_EQ(s.random().ranges[3].first, 1.2F);
    // The base is 2 - 0.5 = 1.5, which gives 1.2 to 1.8. The scripted draw of 2 lies outside that,
    // so the recorded bounds are what count here, not the resulting interval.
    EXPECT_FLOAT_EQ(s.random().ranges[3].second, 1.8F);
}

TEST(MonsterGeneration, FirstMapAtDifficultyOneAddsTheFloorBonus) {
    FightScene s(OneRowPerMap());
    s.random().then(1).then(1.5F);
    const MonsterData m = s.scene().get<AllMonsterData>().GetMonster(1, 7, 1);
    // Each value is row plus bonus with no factor: 100 + 10, 1000 + 100, 30 + 3, 40 + 4. The pick
    // draw of 1 still succeeds because it equals the row's chance of 1.
    EXPECT_EQ(m.attack, 110);
    EXPECT_EQ(m.maxHP, 1100);
    EXPECT_EQ(m.Def, 33);
    EXPECT_EQ(m.pDef, 44);
    EXPECT_EQ(m.attackTiming, 0.75F);
    EXPECT_FLOAT_EQ(m.criticalDamage, 1.7F);
    EXPECT_FLOAT_EQ(m.dodgeRate, 0.12F);
}

// The leading digits 102 put a row on map 2; 1030001 is there to be left out. The third argument
// is the floor and the fourth the quality: 0 ordinary, 1 rare, 2 elite, 3 boss. Rare rows carry
// 101 or 102 in place of a floor, naming the band of floors they appear in.
Tables TowerTwo() {
    Tables t;
    t.monsterExcelData = {
        MonsterRow(1020001, "甲", 10, 0),      MonsterRow(1020002, "乙", 10, 0),
        MonsterRow(1020003, "丙", 10, 0),      MonsterRow(1020004, "首领", 10, 3),
        MonsterRow(1020005, "精英", 10, 2),    MonsterRow(1020006, "稀有一", 101, 1),
        MonsterRow(1020007, "稀有二", 102, 1), MonsterRow(1020008, "丁", 5, 0),
        MonsterRow(1020009, "戊", 5, 2),       MonsterRow(1020010, "己", 5, 3),
        MonsterRow(1020011, "庚", 7, 2),       MonsterRow(1030001, "外塔", 10, 0),
        MonsterRow(1020012, "辛", 11, 0),
    };
    return t;
}

TEST(MonsterGeneration, CandidatesOfTheOtherTowersByFloorAndQuality) {
    // An ordinary monster on a multiple of 5 weighs 0.3 however many share the floor, so the
    // totals differ: floor 10 reaches 1.0, floor 5 only 0.4 and floor 7 only 0.34.
    const Tables t = TowerTwo();
    using W = MonsterWeights;
    // Floor 10: ordinary 0.3, the boss 0.09, the band's rare 0.01; no elite,
    // nothing of another tower.
    EXPECT_EQ(
        AllMonsterData::Candidates(t, 2, 10),
        (W{{1020001, 0.3F}, {1020002, 0.3F}, {1020003, 0.3F}, {1020004, 0.09F}, {1020006, 0.01F}}));
    // Floor 5: the elite instead of the boss.
    EXPECT_EQ(AllMonsterData::Candidates(t, 2, 5),
              (W{{1020006, 0.01F}, {1020008, 0.3F}, {1020009, 0.09F}}));
    // Floor 7 is not a multiple of 5: 0.33 whatever the quality.
    EXPECT_EQ(AllMonsterData::Candidates(t, 2, 7), (W{{1020006, 0.01F}, {1020011, 0.33F}}));
    // Floor 11 belongs to the second band.
    EXPECT_EQ(AllMonsterData::Candidates(t, 2, 11), (W{{1020007, 0.01F}, {1020012, 0.33F}}));
}

TEST(MonsterGeneration, WeightedPickAtExactDraws) {
    FightScene s(TowerTwo());
    AllMonsterData& generator = s.scene().get<AllMonsterData>();
    // The running totals are 0.3, 0.6 and 0.69. A draw belongs to the first entry whose total it
    // does not exceed, so 0.6 still gives 2, and a draw beyond 0.69 gives -1.
    const MonsterWeights kv{{1, 0.3F}, {2, 0.3F}, {3, 0.09F}};
    struct Case {
        float r;
        int32_t expected;
    };
    for (const Case& c : {Case{0, 1}, Case{0.3F, 1}, Case{0.30001F, 2}, Case{0.6F, 2},
                          Case{0.65F, 3}, Case{0.69F, 3}, Case{0.7F, -1}, Case{1, -1}}) {
        s.random().then(c.r);
        EXPECT_EQ(generator.GenerateMonster(kv), c.expected) << c.r;
    }
}

TEST(MonsterGeneration, ADrawAboveTheTotalWeightYieldsTheFallback) {
    FightScene s(TowerTwo());
    s.random().then(0.5F);  // floor 7 adds up to 0.34
    // GenerateMonster's -1 turns into the fallback here: its values are fixed, including the
    // interval of 0.1, and difficulty 3 does not scale them.
    const MonsterData m = s.scene().get<AllMonsterData>().GetMonster(2, 7, 3);
    EXPECT_EQ(m.name, "未知??");
    EXPECT_EQ(m.HP, 1e13F);
    EXPECT_EQ(m.maxHP, 1e13F);
    EXPECT_EQ(m.attack, 1e12F);
    EXPECT_EQ(m.Def, 1e12F);
    EXPECT_EQ(m.pDef, 1e12F);
    EXPECT_EQ(m.hitRate, 1e9F);
    EXPECT_EQ(m.dodgeRate, 1e9F);
    EXPECT_EQ(m.attackInterval, 0.1F);
    EXPECT_EQ(m.Id, 0);
    EXPECT_EQ(m.Exp, 0);
    EXPECT_TRUE(m.talent.empty());
    EXPECT_TRUE(s.host().logged("未找到怪物数据"));
}

// On map 1 the chances are thresholds, not weights to be added up. With 0.2, 0.5 and 1, a draw of
// 0.21 reaches 0.5 first; that id has no monster row, so the next threshold, 1, supplies 哥布林.
TEST(MonsterGeneration, FirstMapPicksTheLowestChanceReachedAndSkipsMissingRows) {
    Tables t;
    t.monsterExcelData = {MonsterRow(1010001, "史莱姆"), MonsterRow(1010002, "哥布林")};
    // Out of order on purpose; 1019999 has no row.
    t.guaiWuGaiLvExcelData = {testing::Pick(1, 1010002, 1), testing::Pick(1, 1019999, 0.5F),
                              testing::Pick(1, 1010001, 0.2F), testing::Pick(2, 1010002, 0.1F)};
    // The bonus row is required: without it map 1 would return the fallback name instead of the
    // picked one.
    t.cengShuJiaChengExcelData = {testing::Floor(1)};
    struct Case {
        float r;
        const char* expected;
    };
    for (const Case& c :
         {Case{0, "史莱姆"}, Case{0.2F, "史莱姆"}, Case{0.21F, "哥布林"}, Case{1, "哥布林"}}) {
        FightScene s(t);
        s.random().then(c.r).then(100);
        EXPECT_EQ(s.scene().get<AllMonsterData>().GetMonster(1, 1, 1).name, c.expected) << c.r;
    }
    // A floor whose chances do not reach the draw.
    FightScene s(t);
    // Floor 2 has a single entry with chance 0.1, below the draw of 0.5.
    s.random().then(0.5F);
    EXPECT_EQ(s.scene().get<AllMonsterData>().GetMonster(1, 2, 1).name, "未知??");
    EXPECT_TRUE(s.host().logged("未找到怪物数据"));
}

// The pick succeeds and only the bonus lookup fails, so the result mixes the row's Id with
// fallback values. The two log messages tell this case from a failed pick.
TEST(MonsterGeneration, FirstMapWithoutAFloorBonusRowGivesTheFallbackValues) {
    Tables t;
    t.monsterExcelData = {MonsterRow(1010001, "史莱姆")};
    t.guaiWuGaiLvExcelData = {testing::Pick(3, 1010001, 1)};
    FightScene s(t);
    s.random().then(0.5F).then(100);
    const MonsterData m = s.scene().get<AllMonsterData>().GetMonster(1, 3, 1);
    EXPECT_EQ(m.name, "未知??");
    EXPECT_EQ(m.HP, 1e13F);
    EXPECT_EQ(m.attackInterval, 0.1F);
    EXPECT_EQ(m.Id, 1010001);  // identity still comes from the row
    EXPECT_TRUE(s.host().logged("未找到层数数据"));
    EXPECT_FALSE(s.host().logged("未找到怪物数据"));
}

TEST(MonsterGeneration, NoTowerBelowOne) {
    FightScene s(TowerTwo());
    EXPECT_EQ(s.scene().get<AllMonsterData>().GetMonster(0, 10, 1).name, "未知??");
    // The map is refused before any draw is made, so the random sequence is not advanced.
    EXPECT_EQ(s.random().ranges.size(), 0U);
}

// The shipped tables hold a monster for every place, at the lowest and the
// highest draw alike (a weight sum that rounds below 1 would let a draw of
// exactly 1 meet the fallback).
TEST(MonsterGeneration, EveryPlaceOfTheShippedTablesHasItsMonsters) {
    FightScene s(*loadTables(KELVORA_TABLES_DIR));
    AllMonsterData& generator = s.scene().get<AllMonsterData>();
    int fallbacks = 0;
    for (const float r : {0.0F, 1.0F}) {
        for (int map = 1; map <= Maps::kMaxMap; ++map) {
            for (int area = 1; area <= Maps::kMaxArea; ++area) {
                for (int nanDu = 1; nanDu <= Maps::kMaxNanDu; ++nanDu) {
                    s.random().then(r).then(1);
                    const MonsterData m = generator.GetMonster(map, area, nanDu);
                    // The name is the marker because a fallback can carry a real Id, as it does
                    // when the floor bonus is missing.
                    if (m.name == "未知??") {
                        ++fallbacks;
                        ADD_FAILURE() << "fallback at [" << map << ", " << area << ", " << nanDu
                                      << "] for a draw of " << r;
                    }
                }
            }
        }
    }
    EXPECT_EQ(fallbacks, 0);
}

}  // namespace
}  // namespace kelvora
