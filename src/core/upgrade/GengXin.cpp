/*
 * Brings a loaded player record in line with the current design tables while keeping the player's
 * progress. GengXin::Start takes the player and the tables from the scene and passes them to
 * upgradePlayer, which tests each collection with CoversTable and rebuilds it only on a mismatch.
 * The rebuild functions return new collections and leave their inputs alone. The player must
 * therefore be loaded before Start runs, or the upgrade works on the wrong data.
 */
#include "core/upgrade/GengXin.h"

#include <algorithm>

#include "core/save/PlayerManager.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// Copies the descriptive fields in every case, and the three progress fields only when
// keepProgress is set; otherwise those stay at their defaults. A field not named here is reset to
// its default by an upgrade.
MonsterData codexEntry(const MonsterData& from, bool keepProgress) {
    MonsterData entry;
    if (keepProgress) {
        entry.killCnt = from.killCnt;
        entry.shuLianDuLv = from.shuLianDuLv;
        entry.shuLianDuExp = from.shuLianDuExp;
    }
    entry.Id = from.Id;
    entry.name = from.name;
    entry.pinZhi = from.pinZhi;
    entry.shuLianDuZengFuId = from.shuLianDuZengFuId;
    entry.meiJiZengFuValue = from.meiJiZengFuValue;
    entry.maxShuLianDuLv = from.maxShuLianDuLv;
    entry.waiKuangId = from.waiKuangId;
    entry.meiJiShuLianDuNeedKillCnt = from.meiJiShuLianDuNeedKillCnt;
    return entry;
}

}  // namespace

namespace {

// Order is not compared, since codex entries are found by id. A codex that still holds a dropped
// monster is larger than the table, so it counts as a mismatch and is rebuilt with the same
// content at each start.
bool CoversTable(const TuJianMap& codex, const std::vector<MonsterData>& rows) {
    if (codex.size() != rows.size()) {
        return false;
    }
    return std::ranges::all_of(rows,
                               [&](const MonsterData& row) { return codex.contains(row.Id); });
}

// Unlike the codex test this compares position by position: ids 1, 3, 2 against rows 1, 2, 3 do
// not match.
bool CoversTable(const std::optional<std::vector<ChengJiuData>>& list,
                 const std::vector<ChengJiuData>& rows) {
    if (!list || list->size() != rows.size()) {
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if ((*list)[i].chengJiuId != rows[i].chengJiuId) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Tables are generated in id order, so a new floor's monsters land between
// existing rows: entries are matched by id, never by position.
TuJianMap upDataAllTuJian(const TuJianMap& codex, const std::vector<MonsterData>& rows) {
    if (CoversTable(codex, rows)) {
        return codex;
    }
    TuJianMap upgraded;
    upgraded.reserve(rows.size() > codex.size() ? rows.size() : codex.size());
    for (const MonsterData& row : rows) {
        // The first row with an Id wins; adding a second would repeat a key.
        if (upgraded.contains(row.Id)) {
            continue;
        }
        const MonsterData* known = codex.find(row.Id);
        // A known monster is rebuilt from the codex entry, not from the row, so its name and other
        // descriptive fields stay as saved.
        upgraded.add(row.Id, known != nullptr ? codexEntry(*known, true) : codexEntry(row, false));
    }
    // A monster the table dropped keeps the player's progress.
    for (const auto& [key, entry] : codex) {
        if (!upgraded.contains(entry.Id)) {
            upgraded.add(entry.Id, codexEntry(entry, true));
        }
    }
    return upgraded;
}

// Entry i must stay matched with table row i, so the list follows the
// table's order; entries of rows the table dropped follow at the end.
std::vector<ChengJiuData> upDataAllChengJiu(const std::optional<std::vector<ChengJiuData>>& list,
                                            const std::vector<ChengJiuData>& rows) {
    if (CoversTable(list, rows)) {
        return *list;
    }
    const std::vector<ChengJiuData> none;
    // Binds to the caller's list without copying it; the named empty vector gives the reference
    // something to refer to when the list is absent.
    const std::vector<ChengJiuData>& old = list ? *list : none;
    // Each old entry is handed out once, so if an id occurs twice in both lists, each row takes
    // its own entry.
    std::vector<bool> used(old.size(), false);
    std::vector<ChengJiuData> upgraded;
    upgraded.reserve(rows.size());
    for (const ChengJiuData& row : rows) {
        size_t known = 0;
        // With old ids 1, 3 and rows 1, 2, 3, rows 1 and 3 find their entries and row 2 runs to
        // the end and gets a fresh one.
        while (known < old.size() && (used[known] || old[known].chengJiuId != row.chengJiuId)) {
            ++known;
        }
        if (known < old.size()) {
            used[known] = true;
            upgraded.push_back(old[known]);
        } else {
            ChengJiuData entry = row;
            entry.isWanCheng = false;
            upgraded.push_back(std::move(entry));
        }
    }
    for (size_t i = 0; i < old.size(); ++i) {
        if (!used[i]) {
            upgraded.push_back(old[i]);
        }
    }
    return upgraded;
}

void upgradePlayer(PlayerSaveData& player, const Tables& tables) {
    if (!CoversTable(player.playerTuJianData, tables.monsterExcelData)) {
        player.playerTuJianData = upDataAllTuJian(player.playerTuJianData, tables.monsterExcelData);
    }
    // This refers to the player's own field; the new list is complete before the assignment
    // replaces it.
    const auto& achievements = player.playerChengJiuData;
    if (!CoversTable(achievements, tables.chengJiuExcelData)) {
        player.playerChengJiuData = upDataAllChengJiu(achievements, tables.chengJiuExcelData);
    }
    // Only an absent sub-record is created, with default values; an existing one is kept as it is.
    if (!player.linShiZiYuanData) {
        player.linShiZiYuanData.emplace();
    }
    if (!player.talentData) {
        player.talentData.emplace();
    }
}

void GengXin::Start() {
    upgradePlayer(scene().get<PlayerManager>().player, scene().get<const Tables>());
}

}  // namespace kelvora
