#include "progression/ChengJiu.h"

#include <fmt/format.h>
#include <array>

#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "progression/ProgressionContext.h"

namespace kelvora {
namespace {

struct Achievement {
    int32_t id;
    float gold;
    bool (*condition)(const PlayerSaveData&, DateTime);
};

using C = ChengJiu;

// The conditions and gold of every achievement, by id. The table rows only
// carry what is displayed.
constexpr std::array<Achievement, 33> kAchievements = {{
    {3001, 100, [](const PlayerSaveData& p, DateTime) { return C::CheckLunHuiCnt(p, 1); }},
    {3002, 150, [](const PlayerSaveData& p, DateTime) { return C::CheckLunHuiCnt(p, 5); }},
    {3003, 200, [](const PlayerSaveData& p, DateTime) { return C::CheckLunHuiCnt(p, 20); }},
    {3004, 100, [](const PlayerSaveData& p, DateTime) { return C::CheckBossUnlocked(p, 3); }},
    {3005, 200, [](const PlayerSaveData& p, DateTime) { return C::CheckBossUnlocked(p, 20); }},
    {3006, 500, [](const PlayerSaveData& p, DateTime) { return C::CheckBossUnlocked(p, 50); }},
    {3007, 50, [](const PlayerSaveData& p, DateTime) { return C::CheckRareMonsterUnlocked(p, 3); }},
    {3008, 150,
     [](const PlayerSaveData& p, DateTime) { return C::CheckRareMonsterUnlocked(p, 20); }},
    {3009, 300,
     [](const PlayerSaveData& p, DateTime) { return C::CheckRareMonsterUnlocked(p, 50); }},
    {3010, 100,
     [](const PlayerSaveData& p, DateTime) { return C::CheckTowerCleared(p, 1, 50, 1); }},
    {3011, 300,
     [](const PlayerSaveData& p, DateTime) { return C::CheckTowerCleared(p, 2, 50, 1); }},
    {3012, 500,
     [](const PlayerSaveData& p, DateTime) { return C::CheckTowerCleared(p, 3, 50, 1); }},
    {3013, 100, [](const PlayerSaveData& p, DateTime) { return C::CheckEquipmentRating(p, 85); }},
    {3014, 100, [](const PlayerSaveData& p, DateTime) { return C::CheckEquipmentRating(p, 95); }},
    {3015, 200, [](const PlayerSaveData& p, DateTime) { return C::CheckEquipmentRating(p, 99); }},
    {3016, 1000,
     [](const PlayerSaveData& p, DateTime) { return C::CheckTowerCleared(p, 1, 50, 8); }},
    {3017, 2000,
     [](const PlayerSaveData& p, DateTime) { return C::CheckTowerCleared(p, 2, 50, 8); }},
    {3018, 3000,
     [](const PlayerSaveData& p, DateTime) { return C::CheckTowerCleared(p, 3, 50, 8); }},
    {3019, 50, [](const PlayerSaveData& p, DateTime) { return C::CheckZhuanShengCnt(p, 1); }},
    {3020, 100, [](const PlayerSaveData& p, DateTime) { return C::CheckZhuanShengCnt(p, 50); }},
    {3021, 200, [](const PlayerSaveData& p, DateTime) { return C::CheckZhuanShengCnt(p, 500); }},
    {3022, 100,
     [](const PlayerSaveData& p, DateTime) { return C::CheckEquipmentPinZhiCnt(p, 7, 1); }},
    {3023, 150,
     [](const PlayerSaveData& p, DateTime) { return C::CheckEquipmentPinZhiCnt(p, 7, 3); }},
    {3024, 300,
     [](const PlayerSaveData& p, DateTime) { return C::CheckEquipmentPinZhiCnt(p, 7, 5); }},
    {3025, 100, [](const PlayerSaveData& p, DateTime) { return C::CheckYinBiNumb(p, 10000000); }},
    {3026, 1000, [](const PlayerSaveData& p, DateTime) { return C::CheckYinBiNumb(p, 50000000); }},
    {3027, 3000, [](const PlayerSaveData& p, DateTime) { return C::CheckYinBiNumb(p, 100000000); }},
    {3028, 100,
     [](const PlayerSaveData& p, DateTime) { return C::CheckGongXianDianNumb(p, 1000); }},
    {3029, 1000,
     [](const PlayerSaveData& p, DateTime) { return C::CheckGongXianDianNumb(p, 5000); }},
    {3030, 2000,
     [](const PlayerSaveData& p, DateTime) { return C::CheckGongXianDianNumb(p, 10000); }},
    {3031, 100,
     [](const PlayerSaveData& p, DateTime now) { return C::CheckYouWanAllTime(p, now, 648000); }},
    {3032, 1000,
     [](const PlayerSaveData& p, DateTime now) { return C::CheckYouWanAllTime(p, now, 2419200); }},
    {3033, 1000,
     [](const PlayerSaveData& p, DateTime now) { return C::CheckYouWanAllTime(p, now, 4838400); }},
}};

const Achievement* Find(int32_t id) {
    for (const Achievement& a : kAchievements) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

int32_t CountUnlocked(const PlayerSaveData& p, int32_t pinZhi) {
    int32_t count = 0;
    for (const auto& [id, entry] : p.playerTuJianData) {
        if (entry.pinZhi == pinZhi && entry.killCnt > 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace

std::string ChengJiuPackageScroll::PinZhiText(int32_t chengJiuPinZhi) {
    switch (chengJiuPinZhi) {
        case 1:
            return "#FFFFFF";
        case 2:
            return "#85FF64";
        case 3:
            return "#64BCFF";
        case 4:
            return "#BD64FF";
        case 5:
            return "#FFE306";
        case 7:
            return "#FF2C00";
        default:
            return {};
    }
}

ChengJiuShuJu ChengJiuPackageScroll::InitImg(int32_t index, const ChengJiuData& row,
                                             const PlayerSaveData& player) {
    ChengJiuShuJu cell;
    cell.index = index;
    cell.chengJiuNameText = row.chengJiuName;
    cell.wanChengTiaoJianText = row.wanChengTiaoJian;
    cell.wanChengJiangLiText = row.wanChengJiangLi;
    const auto& entries = player.playerChengJiuData;
    const auto i = static_cast<size_t>(index);
    cell.yiWanChengTuPian = entries && i < entries->size() && (*entries)[i].isWanCheng;
    cell.pinZhiColor = PinZhiText(row.chengJiuPinZhi);
    return cell;
}

void ChengJiuPackageScroll::InitChengJiu(const Tables& tables, const PlayerSaveData& player) {
    totalCount_ = static_cast<int32_t>(tables.chengJiuExcelData.size());
    cells_.clear();
    for (size_t i = 0; i < tables.chengJiuExcelData.size(); ++i) {
        cells_.push_back(InitImg(static_cast<int32_t>(i), tables.chengJiuExcelData[i], player));
    }
}

ChengJiu::ChengJiu(Scene& scene) : Controller(scene) {
    scene.actions().add("ChengJiu.RefreshChengJiuPanel",
                        [this](const ActionArgs&) { RefreshChengJiuPanel(); });
    scene.actions().addPanel("ChengJiu", [this] { return viewToJson(view_); });
    // The list as filled at the last refresh, for the window's recycling view.
    scene.actions().addList(
        "ChengJiu",
        {[this] { return static_cast<int32_t>(list_.cells().size()); },
         [this](int32_t i) { return viewToJson(list_.cells().at(static_cast<size_t>(i))); }});
}

void ChengJiu::RefreshChengJiuPanel() {
    view_.visible = true;
    CheckAchievements();
    const Tables& tables = GameTables(scene());
    list_.InitChengJiu(tables, GamePlayer(scene()));
    view_.chengJiuCntText =
        fmt::format("{}/{}", GetChengJiuOverCnt(), tables.chengJiuExcelData.size());
}

void ChengJiu::CheckAchievements() {
    PlayerSaveData& player = GamePlayer(scene());
    if (!player.playerChengJiuData) {
        return;
    }
    const DateTime now = scene().host().localNow();
    // By index: a reward never adds entries, but the list is the record's own.
    for (size_t i = 0; i < player.playerChengJiuData->size(); ++i) {
        ChengJiuData& entry = (*player.playerChengJiuData)[i];
        if (entry.isWanCheng) {
            continue;
        }
        if (Condition(entry.chengJiuId, player, now).value_or(false)) {
            entry.isWanCheng = true;
            GrantAchievementReward(entry.chengJiuId);
        }
    }
}

int32_t ChengJiu::GetChengJiuOverCnt() const {
    const auto& entries = GamePlayer(scene()).playerChengJiuData;
    int32_t count = 0;
    if (entries) {
        for (const ChengJiuData& e : *entries) {
            count += e.isWanCheng ? 1 : 0;
        }
    }
    return count;
}

void ChengJiu::GrantAchievementReward(int32_t id) {
    if (const std::optional<float> gold = Reward(id)) {
        GamePlayer(scene()).yongJiuZiYuanData.jinBi += *gold;
    }
    RequestSave(scene());
}

std::optional<float> ChengJiu::Reward(int32_t id) {
    const Achievement* a = Find(id);
    return a != nullptr ? std::optional<float>(a->gold) : std::nullopt;
}

std::optional<bool> ChengJiu::Condition(int32_t id, const PlayerSaveData& player, DateTime now) {
    const Achievement* a = Find(id);
    return a != nullptr ? std::optional<bool>(a->condition(player, now)) : std::nullopt;
}

bool ChengJiu::CheckLunHuiCnt(const PlayerSaveData& p, int32_t cnt) {
    return p.zhuanShengData.lunHuiCnt >= cnt;
}

bool ChengJiu::CheckZhuanShengCnt(const PlayerSaveData& p, int32_t cnt) {
    return p.zhuanShengData.reincarnationCnt >= cnt;
}

bool ChengJiu::CheckBossUnlocked(const PlayerSaveData& p, int32_t needCnt) {
    return CountUnlocked(p, 3) >= needCnt;
}

bool ChengJiu::CheckRareMonsterUnlocked(const PlayerSaveData& p, int32_t needCnt) {
    return CountUnlocked(p, 1) >= needCnt;
}

bool ChengJiu::CheckTowerCleared(const PlayerSaveData& p, int32_t map, int32_t area,
                                 int32_t difficulty) {
    return p.diTuData.mapJiLu.get(map, area, difficulty);
}

bool ChengJiu::CheckEquipmentRating(const PlayerSaveData& p, float needPingFen) {
    for (const auto* list : {&p.playerZhuangBeiLanData, &p.playerZhuangBeiBeiBaoLanData}) {
        for (const ZhuangBeiPtr& piece : *list) {
            if (piece && piece->pingFen >= needPingFen) {
                return true;
            }
        }
    }
    return false;
}

bool ChengJiu::CheckEquipmentPinZhiCnt(const PlayerSaveData& p, float needPinZhi, int32_t needCnt) {
    int32_t count = 0;
    for (const auto* list : {&p.playerZhuangBeiLanData, &p.playerZhuangBeiBeiBaoLanData}) {
        for (const ZhuangBeiPtr& piece : *list) {
            if (piece && static_cast<float>(piece->pinZhi) >= needPinZhi) {
                ++count;
            }
        }
    }
    return count >= needCnt;
}

bool ChengJiu::CheckYinBiNumb(const PlayerSaveData& p, int64_t needNumb) {
    return p.yongJiuZiYuanData.yinBi >= static_cast<float>(needNumb);
}

bool ChengJiu::CheckGongXianDianNumb(const PlayerSaveData& p, int32_t needNumb) {
    return p.playerShenMiLiLiangData.gongXianDengJiData.contribute >= static_cast<float>(needNumb);
}

bool ChengJiu::CheckYouWanAllTime(const PlayerSaveData& p, DateTime now, float needTime) {
    return now.secondsSince(p.createTime) > static_cast<double>(needTime);
}

}  // namespace kelvora
