/*
 * Checks the lookup functions on small tables built in code, with no files involved. The cases
 * settle what the function names leave open: which row wins when an id is repeated, what an
 * unknown id gives, and whether the caller gets the table's own row or a copy. These answers
 * differ between the functions, so callers can't carry a habit from one to another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/tables/Lookups.h"

namespace kelvora {
namespace {

// Fields not set here keep their defaults, so rows built this way differ only in id and name.
MonsterData monster(int32_t id, std::string name) {
    MonsterData m;
    m.Id = id;
    m.name = std::move(name);
    return m;
}

// `lv` goes into both the description and the level, so rows that share an id can still be told
// apart when compared as a whole.
ShenQiData artifact(int32_t id, std::string name, int32_t lv) {
    ShenQiData s;
    s.shenQiId = id;
    s.shenQiName = std::move(name);
    s.shenQiwaiKuangId = 1005;
    s.shenQiJianJie = "简介" + std::to_string(lv);
    s.shenQiShuXinJiaChengId = 2005;
    s.shenQiMeiJiShuXinJiaChengValue = 0.02f;
    s.shenQiLv = lv;
    s.shenQiMaxLv = 50;
    s.shenQiTuPoCnt = 1;
    s.shenQiShengJiNeedCaiLiao = {5000, 20};
    return s;
}

TEST(Lookups, MonsterByIdIsTheFirstMatchingRowItself) {
    Tables t;
    t.monsterExcelData = {monster(1, "甲"), monster(2, "乙"), monster(2, "丙")};
    // Comparing addresses proves two things: the result is the table's own row, and of the two
    // rows with id 2 the first wins.
    EXPECT_EQ(GetMonsterForId(t, 2), &t.monsterExcelData[1]);
    EXPECT_EQ(GetMonsterForId(t, 3), nullptr);
}

TEST(Lookups, DungeonBossesAreTheTableRowsInFightOrder) {
    Tables t;
    t.monsterExcelData = {monster(10, "甲"), monster(20, "乙"), monster(30, "丙")};
    // Boss 30 is listed twice and must come back twice. The second row for dungeon 6001 would give
    // a single boss if it were used or merged.
    t.fuBenExcelData = {{6001, {30, 10, 30}, {5000}}, {6002, {20}, {50}}, {6001, {20}, {1}}};
    const std::vector<const MonsterData*> bosses = GetFuBenBossList(t, 6001);
    // The first dungeon row with the id; the same objects the table holds, so
    // a caller that changes a boss must copy it first.
    ASSERT_EQ(bosses.size(), 3u);
    EXPECT_EQ(bosses[0], &t.monsterExcelData[2]);
    EXPECT_EQ(bosses[1], &t.monsterExcelData[0]);
    EXPECT_EQ(bosses[2], &t.monsterExcelData[2]);
    EXPECT_TRUE(GetFuBenBossList(t, 6003).empty());

    // No monster has id 99. It is left out of the result, so callers get a shorter list rather
    // than a null entry.
    t.fuBenExcelData[1].fuBenBossId = {99, 20};
    const std::vector<const MonsterData*> withGap = GetFuBenBossList(t, 6002);
    ASSERT_EQ(withGap.size(), 1u);
    EXPECT_EQ(withGap[0], &t.monsterExcelData[1]);
}

TEST(Lookups, ArtifactIsACopyOfTheLastRowUnlessOwned) {
    Tables t;
    // Id 5001 appears twice and the last row wins, the reverse of the monster lookup.
    t.shenQiExcelData = {artifact(5001, "旧名", 0), artifact(5002, "乙", 0),
                         artifact(5001, "新名", 3)};
    PlayerSaveData player;

    const std::optional<ShenQiData> got = GetShenQi(t, player, 5001);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, t.shenQiExcelData[2]);
    EXPECT_NE(&*got, &t.shenQiExcelData[2]);

    // An unknown id gives a value with default fields, not an empty optional. Empty means already
    // owned, so a caller has to look at shenQiId to spot an unknown artifact.
    const std::optional<ShenQiData> none = GetShenQi(t, player, 5009);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->shenQiId, 0);
    EXPECT_EQ(none->shenQiName, "");
    EXPECT_EQ(*none, ShenQiData{});

    // Owned already: nothing, even though the table has the row.
    player.playerShenQiData.push_back(artifact(5001, "已有", 7));
    EXPECT_FALSE(GetShenQi(t, player, 5001).has_value());
    EXPECT_TRUE(GetShenQi(t, player, 5002).has_value());
}

TEST(Lookups, FreshCodexHasOneZeroedEntryPerMonsterInTableOrder) {
    Tables t;
    // The ids are out of order on purpose: a map sorted by key would return 10, 20, 30 and fail
    // the order check below.
    for (const int32_t id : {30, 10, 20}) {
        MonsterData m = monster(id, "怪" + std::to_string(id));
        m.pinZhi = 3;
        m.shuLianDuZengFuId = 2002;
        m.meiJiZengFuValue = 0.01f;
        m.maxShuLianDuLv = 10;
        m.waiKuangId = 1104;
        m.meiJiShuLianDuNeedKillCnt = 4;
        // Fight and progress values of the row stay out of the codex.
        m.killCnt = 5;
        m.shuLianDuLv = 2;
        m.shuLianDuExp = 3;
        m.attack = 100;
        m.talent = {7001};
        t.monsterExcelData.push_back(m);
    }
    const TuJianMap codex = InitAllTuJian(t);
    ASSERT_EQ(codex.size(), 3u);
    std::vector<int32_t> order;
    for (const auto& [id, entry] : codex) {
        order.push_back(id);
        // Starts from defaults and sets only the fields the codex keeps, so a stray attack or
        // killCnt from the row makes the comparison fail.
        MonsterData expected;
        expected.Id = id;
        expected.name = "怪" + std::to_string(id);
        expected.pinZhi = 3;
        expected.shuLianDuZengFuId = 2002;
        expected.meiJiZengFuValue = 0.01f;
        expected.maxShuLianDuLv = 10;
        expected.waiKuangId = 1104;
        expected.meiJiShuLianDuNeedKillCnt = 4;
        EXPECT_EQ(entry, expected) << id;
    }
    EXPECT_EQ(order, (std::vector<int32_t>{30, 10, 20}));

    // Id 10 is already in the table. The codex can hold one entry per id, and a repeat must throw
    // rather than drop or overwrite a row.
    t.monsterExcelData.push_back(monster(10, "重复"));
    EXPECT_THROW(InitAllTuJian(t), std::invalid_argument);
}

TEST(Lookups, FreshAchievementsAreUnfinishedCopiesInTableOrder) {
    Tables t;
    // The first row is marked finished in the table, yet its copy must be unfinished. The
    // remaining fields and the row order carry over.
    t.chengJiuExcelData = {{true, 3002, "乙", 3, "条件乙", "金币x150"},
                           {false, 3001, "甲", 2, "条件甲", "金币x100"}};
    const std::vector<ChengJiuData> list = InitAllChengJiu(t);
    const std::vector<ChengJiuData> expected = {{false, 3002, "乙", 3, "条件乙", "金币x150"},
                                                {false, 3001, "甲", 2, "条件甲", "金币x100"}};
    EXPECT_EQ(list, expected);
}

}  // namespace
}  // namespace kelvora
