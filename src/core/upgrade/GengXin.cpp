#include "core/upgrade/GengXin.h"

#include "core/save/PlayerManager.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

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

TuJianMap upDataAllTuJian(const TuJianMap& codex, const std::vector<MonsterData>& rows) {
    const size_t n = codex.size();
    if (n == rows.size()) {
        return codex;
    }
    TuJianMap upgraded;
    upgraded.reserve(rows.size() > n ? rows.size() : n);
    for (const auto& [key, entry] : codex) {
        if (!upgraded.contains(entry.Id)) {
            upgraded.add(entry.Id, codexEntry(entry, true));
        }
    }
    for (size_t i = n; i < rows.size(); ++i) {
        // A monster the codex holds already (rows reordered rather than
        // appended) keeps the player's entry instead of ending the start.
        if (!upgraded.contains(rows[i].Id)) {
            upgraded.add(rows[i].Id, codexEntry(rows[i], false));
        }
    }
    return upgraded;
}

std::vector<ChengJiuData> upDataAllChengJiu(const std::optional<std::vector<ChengJiuData>>& list,
                                            const std::vector<ChengJiuData>& rows) {
    const size_t n = list ? list->size() : 0;
    if (list && n == rows.size()) {
        return *list;
    }
    std::vector<ChengJiuData> upgraded;
    if (list) {
        upgraded = *list;
    }
    for (size_t i = n; i < rows.size(); ++i) {
        ChengJiuData entry = rows[i];
        entry.isWanCheng = false;
        upgraded.push_back(std::move(entry));
    }
    return upgraded;
}

void upgradePlayer(PlayerSaveData& player, const Tables& tables) {
    if (player.playerTuJianData.size() != tables.monsterExcelData.size()) {
        player.playerTuJianData = upDataAllTuJian(player.playerTuJianData, tables.monsterExcelData);
    }
    const auto& achievements = player.playerChengJiuData;
    if (!achievements || achievements->size() != tables.chengJiuExcelData.size()) {
        player.playerChengJiuData = upDataAllChengJiu(achievements, tables.chengJiuExcelData);
    }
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
