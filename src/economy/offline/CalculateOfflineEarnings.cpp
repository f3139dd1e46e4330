#include "economy/offline/CalculateOfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "economy/EconomyContext.h"
#include "engine/LocalTimeZone.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// Float to int32 toward zero; beyond the range it stops at the ends, NaN is 0.
int32_t TruncInt32(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0F) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0F) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t SaturatedAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

nlohmann::json ToJson(const LiXianShouYiView& view) {
    return {{"visible", view.visible}, {"liXianShouYiText", view.liXianShouYiText}};
}

CalculateOfflineEarnings::CalculateOfflineEarnings(Scene& scene) : Controller(scene) {
    scene.actions().add("CalculateOfflineEarnings.CloseSummary",
                        [this](const ActionArgs&) { CloseSummary(); });
    scene.actions().addPanel("LiXianShouYi", [this] {
        nlohmann::json j = ToJson(view_);
        j["fightCnt"] = GamePlayer(this->scene()).liXianData.fightCnt;
        j["offlineTime"] = offlineTime;
        return j;
    });
}

void CalculateOfflineEarnings::CalculateOfflineTime(DateTime t) {
    const PlayerSaveData& player = GamePlayer(scene());
    // Real elapsed time: a daylight-saving change between the two local
    // instants neither adds nor removes an hour. A clock set back gives a
    // negative span, which is kept.
    timeSinceLastLogin = RealSecondsBetween(scene(), t, GameNow(scene()));
    offlineTime = static_cast<float>(std::trunc(timeSinceLastLogin));
    const float cap =
        player.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime * 3600.0F;
    if (offlineTime > cap) {
        offlineTime = cap;
    }
}

void CalculateOfflineEarnings::CalOfflineTimeGet() {
    PlayerSaveData& player = GamePlayer(scene());
    CalculateOfflineTime(player.logoutTime);
    const float halves = std::trunc(offlineTime * 0.5F);
    const float rate =
        player.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineShouYiRate;
    player.liXianData.fightCnt =
        SaturatedAdd(player.liXianData.fightCnt, TruncInt32(rate * halves));
}

void CalculateOfflineEarnings::CaiLiaoGenerationForOffline() {
    const float r = scene().random().rangeFloat(0, 1);
    for (const CaiLiaoDiaoLvData& row : GameTables(scene()).caiLiaoDiaoLvExcelData) {
        if (r > row.gaiLv) {
            continue;
        }
        const auto id = static_cast<float>(row.caiLiaoId);
        auto it = std::find_if(caiLiaoDict.begin(), caiLiaoDict.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == caiLiaoDict.end()) {
            caiLiaoDict.emplace_back(id, 1);
        } else {
            it->second = SaturatedAdd(it->second, 1);
        }
    }
}

void CalculateOfflineEarnings::AwardGenerationForOffline() {
    PlayerSaveData& player = GamePlayer(scene());
    const Tables& tables = GameTables(scene());
    view_.liXianShouYiText.clear();
    view_.visible = true;
    scene().presentation().panel("LiXianShouYi", true);
    for (const auto& [id, count] : caiLiaoDict) {
        AddCaiLiaoToBag(player, tables, static_cast<int32_t>(id), static_cast<float>(count));
        caiLiaoAllNumb = SaturatedAdd(caiLiaoAllNumb, count);
    }
    view_.liXianShouYiText += fmt::format("累计战斗{}次\n", fightCnt);
    view_.liXianShouYiText += fmt::format("获得经验值:{}\n", exp);
    view_.liXianShouYiText += fmt::format("获得装备{}个\n", equiNumb);
    view_.liXianShouYiText += fmt::format("获得材料{}个\n", caiLiaoAllNumb);
    fightCnt = 0;
    exp = 0;
    equiNumb = 0;
    caiLiaoAllNumb = 0;
    caiLiaoDict.clear();
}

void CalculateOfflineEarnings::CloseSummary() {
    if (view_.visible) {
        view_.visible = false;
        scene().presentation().panel("LiXianShouYi", false);
    }
}

}  // namespace kelvora
