/*
 * Answers questions about the loaded design tables by scanning their rows in order, with no index
 * or cache. GetMonsterForId and GetFuBenBossList hand out pointers into the tables, so the caller
 * must not use them after the tables are gone. The other three functions return new records that
 * the caller may change without touching a table. A lookup that finds nothing reports it through
 * its return value, not by throwing.
 */
#include "core/tables/Lookups.h"

#include <algorithm>

namespace kelvora {

const MonsterData* GetMonsterForId(const Tables& tables, int32_t guaiWuId) {
    // The row is bound by reference because its address is returned; a copy would die with the
    // loop.
    for (const MonsterData& row : tables.monsterExcelData) {
        if (row.Id == guaiWuId) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<const MonsterData*> GetFuBenBossList(const Tables& tables, int32_t fuBenId) {
    std::vector<const MonsterData*> bosses;
    const auto& dungeons = tables.fuBenExcelData;
    const auto dungeon = std::find_if(dungeons.begin(), dungeons.end(),
                                      [&](const FuBenBiaoData& d) { return d.fuBenId == fuBenId; });
    if (dungeon == dungeons.end()) {
        return bosses;
    }
    bosses.reserve(dungeon->fuBenBossId.size());
    for (const int32_t id : dungeon->fuBenBossId) {
        // The cross-check rules out unknown ids; a fight must never get a null boss.
        if (const MonsterData* boss = GetMonsterForId(tables, id)) {
            bosses.push_back(boss);
        }
    }
    return bosses;
}

std::optional<ShenQiData> GetShenQi(const Tables& tables, const PlayerSaveData& player,
                                    int32_t id) {
    const auto& owned = player.playerShenQiData;
    if (std::any_of(owned.begin(), owned.end(),
                    [&](const ShenQiData& s) { return s.shenQiId == id; })) {
        return std::nullopt;
    }
    // Every matching row is copied whole, so the last one decides every field.
    const auto& rows = tables.shenQiExcelData;
    // The search runs from the back, so with rows of ids 5, 7, 7 a request for 7 stops at the
    // third row.
    const auto last = std::find_if(rows.rbegin(), rows.rend(),
                                   [&](const ShenQiData& s) { return s.shenQiId == id; });
    // An id no row has still yields a value, a default-constructed record; nullopt is kept for an
    // artifact the player owns.
    return last == rows.rend() ? ShenQiData{} : *last;
}

TuJianMap InitAllTuJian(const Tables& tables) {
    TuJianMap codex;
    codex.reserve(tables.monsterExcelData.size());
    for (const MonsterData& row : tables.monsterExcelData) {
        // Only these eight fields come from the row and the rest keep their defaults. codexEntry
        // in the upgrade step copies the same eight, so a field added here belongs there too.
        MonsterData entry;
        entry.Id = row.Id;
        entry.name = row.name;
        entry.pinZhi = row.pinZhi;
        entry.shuLianDuZengFuId = row.shuLianDuZengFuId;
        entry.meiJiZengFuValue = row.meiJiZengFuValue;
        entry.maxShuLianDuLv = row.maxShuLianDuLv;
        entry.waiKuangId = row.waiKuangId;
        entry.meiJiShuLianDuNeedKillCnt = row.meiJiShuLianDuNeedKillCnt;
        codex.add(entry.Id, std::move(entry));
    }
    return codex;
}

std::vector<ChengJiuData> InitAllChengJiu(const Tables& tables) {
    std::vector<ChengJiuData> list;
    list.reserve(tables.chengJiuExcelData.size());
    for (const ChengJiuData& row : tables.chengJiuExcelData) {
        ChengJiuData entry;
        entry.isWanCheng = false;
        entry.chengJiuId = row.chengJiuId;
        entry.chengJiuName = row.chengJiuName;
        entry.chengJiuPinZhi = row.chengJiuPinZhi;
        entry.wanChengTiaoJian = row.wanChengTiaoJian;
        entry.wanChengJiangLi = row.wanChengJiangLi;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace kelvora
