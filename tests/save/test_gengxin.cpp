/*
 * Checks how upgradePlayer fits a stored player to tables that have grown, shrunk or changed order
 * since the save was made. Most cases build a player from one set of tables, mark its entries with
 * recognisable values, upgrade it against another set and then look for the marks by id and by
 * position. Progress has to follow the id of a row, while rows new to the player start at zero.
 * The last case goes through a whole game start instead, to show that the upgrade runs there and
 * leaves the save file alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/tables/Lookups.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

// A player of an older build: codex and achievements of smaller tables, with
// progress and finished flags set.
PlayerSaveData olderPlayer(int monsters, int achievements) {
    // The old tables are needed only to create the entries; the caller passes its own, newer
    // tables to upgradePlayer.
    const auto old = testing::SaveTables(monsters, achievements);
    PlayerSaveData p;
    p.playerTuJianData = InitAllTuJian(*old);
    for (auto& [id, entry] : p.playerTuJianData) {
        // The count comes from the id, 1000103 giving 103, so progress that lands on the wrong
        // monster shows up.
        entry.killCnt = static_cast<float>(id % 1000);
        entry.shuLianDuLv = 2;
        entry.shuLianDuExp = 7;
        entry.attack = 99;  // not a codex field: a rebuild drops it
    }
    p.playerChengJiuData = InitAllChengJiu(*old);
    // Finishes indices 0, 2, 4 and so on; the alternation reveals flags that have slipped by one
    // place.
    for (size_t i = 0; i < p.playerChengJiuData->size(); i += 2) {
        (*p.playerChengJiuData)[i].isWanCheng = true;
    }
    return p;
}

TEST(GengXinUpgrade, MatchingSizesLeaveCodexAndAchievementsUntouched) {
    const auto tables = testing::SaveTables(6, 4);
    PlayerSaveData p = olderPlayer(6, 4);
    const PlayerSaveData before = p;
    upgradePlayer(p, *tables);
    EXPECT_EQ(testing::firstDifference(p, before), "");
    // The 99 survives only if the codex was not rebuilt, so this proves that equal sizes skip the
    // rebuild.
    EXPECT_EQ(p.playerTuJianData.find(1000101)->attack, 99);
}

TEST(GengXinUpgrade, GrownTablesAppendFreshEntriesAndKeepProgress) {
    const auto tables = testing::SaveTables(8, 33);
    PlayerSaveData p = olderPlayer(6, 30);
    upgradePlayer(p, *tables);

    ASSERT_EQ(p.playerTuJianData.size(), 8U);
    // Walks codex and table side by side, which checks the order of the entries as well as their
    // content.
    int position = 0;
    for (const auto& [id, entry] : p.playerTuJianData) {
        const MonsterData& row = tables->monsterExcelData[static_cast<size_t>(position)];
        EXPECT_EQ(id, row.Id);
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.meiJiShuLianDuNeedKillCnt, row.meiJiShuLianDuNeedKillCnt);
        EXPECT_EQ(entry.attack, 0);  // rebuilt entries carry only codex fields
        // The first six rows are the ones the older player knew; positions 6 and 7 are new and
        // must read zero.
        const bool existed = position < 6;
        EXPECT_EQ(entry.killCnt, existed ? static_cast<float>(id % 1000) : 0);
        EXPECT_EQ(entry.shuLianDuLv, existed ? 2 : 0);
        EXPECT_EQ(entry.shuLianDuExp, existed ? 7 : 0);
        ++position;
    }

    ASSERT_EQ(p.playerChengJiuData->size(), 33U);
    for (size_t i = 0; i < 33; ++i) {
        EXPECT_EQ((*p.playerChengJiuData)[i].chengJiuId, tables->chengJiuExcelData[i].chengJiuId);
        // Index 28 stays finished and 29 unfinished as before; 30 and 32 are even too, but new, so
        // they must be unfinished.
        EXPECT_EQ((*p.playerChengJiuData)[i].isWanCheng, i < 30 && i % 2 == 0) << i;
    }
}

TEST(GengXinUpgrade, MissingPartsAreFilledAndPresentOnesKept) {
    const auto tables = testing::SaveTables(3, 2);
    PlayerSaveData p = olderPlayer(3, 2);
    // The sizes of the tables match here, so only the absent parts give the upgrade something to
    // do.
    p.playerChengJiuData.reset();
    p.linShiZiYuanData.reset();
    p.talentData.reset();
    upgradePlayer(p, *tables);
    ASSERT_TRUE(p.playerChengJiuData.has_value());
    EXPECT_EQ(p.playerChengJiuData->size(), 2U);
    // The older player had finished this one; false shows that the list was created afresh.
    EXPECT_FALSE((*p.playerChengJiuData)[0].isWanCheng);
    ASSERT_TRUE(p.linShiZiYuanData.has_value());
    EXPECT_EQ(p.linShiZiYuanData->tongBi, 0);
    ASSERT_TRUE(p.talentData.has_value());
    EXPECT_EQ(*p.talentData, TalentData{});

    PlayerSaveData kept = olderPlayer(3, 2);
    // Values other than zero, so that replacing a present part with a default one would be
    // noticed.
    kept.linShiZiYuanData->tongBi = 12;
    kept.talentData->AllPoints = 4;
    upgradePlayer(kept, *tables);
    EXPECT_EQ(kept.linShiZiYuanData->tongBi, 12);
    EXPECT_EQ(kept.talentData->AllPoints, 4);
}

TEST(GengXinUpgrade, RowsInsertedInTheMiddleAreAddedInTableOrder) {
    const auto tables = testing::SaveTables(6, 5);
    // The player's build lacked the third monster and the second achievement.
    auto older = testing::SaveTables(6, 5);
    // Removing index 2 leaves 1000104 there in the older codex, while the current table has it at
    // index 3.
    older->monsterExcelData.erase(older->monsterExcelData.begin() + 2);
    older->chengJiuExcelData.erase(older->chengJiuExcelData.begin() + 1);
    PlayerSaveData p;
    p.playerTuJianData = InitAllTuJian(*older);
    for (auto& [id, entry] : p.playerTuJianData) {
        entry.killCnt = static_cast<float>(id % 1000);
    }
    p.playerChengJiuData = InitAllChengJiu(*older);
    for (ChengJiuData& entry : *p.playerChengJiuData) {
        // All are finished, so the inserted achievement is the only one that may come out
        // unfinished.
        entry.isWanCheng = true;
    }
    upgradePlayer(p, *tables);

    ASSERT_EQ(p.playerTuJianData.size(), 6U);
    size_t position = 0;
    for (const auto& [id, entry] : p.playerTuJianData) {
        EXPECT_EQ(id, tables->monsterExcelData[position].Id);
        // Copying by position would hand the inserted monster the count of 1000104; matching by id
        // leaves it at 0 and keeps 104 where it belongs.
        EXPECT_EQ(entry.killCnt, position == 2 ? 0 : static_cast<float>(id % 1000)) << id;
        ++position;
    }
    ASSERT_EQ(p.playerChengJiuData->size(), 5U);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ((*p.playerChengJiuData)[i].chengJiuId, tables->chengJiuExcelData[i].chengJiuId);
        // The old entry at index 1 must arrive at index 2 with its flag, leaving index 1 for the
        // new row.
        EXPECT_EQ((*p.playerChengJiuData)[i].isWanCheng, i != 1) << i;
    }
}

TEST(GengXinUpgrade, ReorderedOrDroppedRowsKeepEveryEntry) {
    auto tables = testing::SaveTables(4, 0);
    // The newer table moved a known monster behind the old size and dropped
    // none; the older one had three of them.
    std::swap(tables->monsterExcelData[1], tables->monsterExcelData[3]);
    PlayerSaveData p = olderPlayer(3, 0);  // 1000101 … 1000103
    // The table now reads 101, 104, 103, 102 in its last digits. Appending just the rows past the
    // old size of three would add 1000102 a second time and miss 1000104.
    upgradePlayer(p, *tables);
    EXPECT_EQ(p.playerTuJianData.size(), 4U);
    EXPECT_EQ(p.playerTuJianData.find(1000102)->shuLianDuLv, 2);
    EXPECT_EQ(p.playerTuJianData.find(1000104)->shuLianDuLv, 0);

    // A row the table lost: its entry stays, after the table's rows.
    PlayerSaveData q = olderPlayer(4, 0);
    // A table smaller than the codex must not cut it down: progress on the fourth monster outlives
    // its row.
    upgradePlayer(q, *testing::SaveTables(3, 0));
    ASSERT_EQ(q.playerTuJianData.size(), 4U);
    EXPECT_EQ(q.playerTuJianData.find(1000104)->shuLianDuLv, 2);
}

TEST(GengXinUpgrade, RunsAtStartAndWritesNothing) {
    testing::SaveGame game;
    game.tables = testing::SaveTables(3, 2);
    game.open();
    // Ends the first session before its file is read, so the bytes kept for comparison are those
    // it left behind.
    game.close();
    const auto written = testing::readBytes(game.mainFile());

    game.tables = testing::SaveTables(5, 3);
    game.open();
    EXPECT_EQ(game.player().playerTuJianData.size(), 5U);
    EXPECT_EQ(game.player().playerChengJiuData->size(), 3U);
    // The larger lists exist only in memory at this point; the file still holds the smaller ones
    // byte for byte.
    EXPECT_EQ(testing::readBytes(game.mainFile()), written);
}

}  // namespace
}  // namespace kelvora
