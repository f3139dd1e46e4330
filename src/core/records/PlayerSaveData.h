#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/OrderedMap.h"
#include "core/records/Collections.h"
#include "core/records/Items.h"
#include "core/records/PlayerData.h"
#include "core/records/Resources.h"

namespace kelvora {

using TuJianMap = OrderedMap<int32_t, MonsterData>;

// One player's whole state; the save file stores exactly this tree.
// Sub-records an older build may not have written are optional: the save
// upgrade fills them in.
struct PlayerSaveData {
    std::string name = "勇者";
    std::optional<std::string> uid;
    // Set once the player renames the hero: the store account's name then no
    // longer replaces it at start.
    bool nameIsChosen = false;
    int32_t touXiangId = 1010001;
    int32_t waiKuangId = 1001;
    DateTime createTime;
    float shenFenType = 1;
    DateTime logoutTime;
    // The same instant in UTC, so a later start can tell a clock turned back
    // from a zone change; zero in saves of older builds.
    DateTime logoutTimeUtc;
    // The latest UTC instant the record has seen. It never moves back, so a
    // clock turned back (or forth and back again) pays no offline time, no
    // daily refresh and no monthly card twice; zero in older saves, which
    // start from logoutTimeUtc (see SeenClock.h).
    DateTime latestSeenUtc;
    DateTime meiRiTime;
    float ban = 0;
    PlayerData playerData;
    std::vector<ZhuangBeiPtr> playerZhuangBeiLanData;
    std::vector<ZhuangBeiPtr> playerZhuangBeiBeiBaoLanData;
    std::vector<CaiLiaoData> playerCaiLiaoBeiBaoLanData;
    TuJianMap playerTuJianData;
    std::optional<std::vector<ChengJiuData>> playerChengJiuData;
    std::vector<ShenQiData> playerShenQiData;
    FuBenData playerFuBenData;
    ShenMiLiLiangData playerShenMiLiLiangData;
    YongJiuZiYuanData yongJiuZiYuanData;
    std::optional<LinShiZiYuanData> linShiZiYuanData = LinShiZiYuanData{};
    LiXianData liXianData;
    ZhuanShengData zhuanShengData;
    DiTuData diTuData;
    MeiRiRenWuData meiRiRenWuData;
    XinShouJiaoChengData xinShouJiaoChengData;
    SheZhiData sheZhiData;
    std::optional<TalentData> talentData = TalentData{};

    static constexpr auto fields() {
        using P = PlayerSaveData;
        return std::make_tuple(
            field("name", &P::name), field("uid", &P::uid), field("nameIsChosen", &P::nameIsChosen),
            field("touXiangId", &P::touXiangId), field("waiKuangId", &P::waiKuangId),
            field("createTime", &P::createTime), field("shenFenType", &P::shenFenType),
            field("logoutTime", &P::logoutTime), field("logoutTimeUtc", &P::logoutTimeUtc),
            field("latestSeenUtc", &P::latestSeenUtc), field("meiRiTime", &P::meiRiTime),
            field("ban", &P::ban), field("playerData", &P::playerData),
            field("playerZhuangBeiLanData", &P::playerZhuangBeiLanData),
            field("playerZhuangBeiBeiBaoLanData", &P::playerZhuangBeiBeiBaoLanData),
            field("playerCaiLiaoBeiBaoLanData", &P::playerCaiLiaoBeiBaoLanData),
            field("playerTuJianData", &P::playerTuJianData),
            field("playerChengJiuData", &P::playerChengJiuData),
            field("playerShenQiData", &P::playerShenQiData),
            field("playerFuBenData", &P::playerFuBenData),
            field("playerShenMiLiLiangData", &P::playerShenMiLiLiangData),
            field("yongJiuZiYuanData", &P::yongJiuZiYuanData),
            field("linShiZiYuanData", &P::linShiZiYuanData), field("liXianData", &P::liXianData),
            field("zhuanShengData", &P::zhuanShengData), field("diTuData", &P::diTuData),
            field("meiRiRenWuData", &P::meiRiRenWuData),
            field("xinShouJiaoChengData", &P::xinShouJiaoChengData),
            field("sheZhiData", &P::sheZhiData), field("talentData", &P::talentData));
    }
};

// Save-file root.
struct SystemData {
    std::optional<std::string> beforeVersion;
    std::optional<std::string> version;
    std::vector<PlayerSaveData> playerSaveDataList;

    static constexpr auto fields() {
        return std::make_tuple(field("beforeVersion", &SystemData::beforeVersion),
                               field("version", &SystemData::version),
                               field("playerSaveDataList", &SystemData::playerSaveDataList));
    }
};

}  // namespace kelvora
