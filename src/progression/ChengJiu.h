#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "core/records/Collections.h"
#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"
#include "engine/Controller.h"
#include "engine/DateTime.h"

namespace kelvora {

// One cell of the achievement list.
struct ChengJiuShuJu {
    int32_t index = -1;
    std::string chengJiuNameText;
    std::string wanChengTiaoJianText;
    std::string wanChengJiangLiText;
    bool yiWanChengTuPian = false;
    // The colour of the name and the background; empty leaves them as authored.
    std::string pinZhiColor;
    // How far an unfinished one is ("3/20", "12/50层") and its share; empty
    // once finished.
    std::string jinDuText;
    float jinDuValue = 0;
    static constexpr auto fields() {
        return std::make_tuple(field("index", &ChengJiuShuJu::index),
                               field("chengJiuNameText", &ChengJiuShuJu::chengJiuNameText),
                               field("wanChengTiaoJianText", &ChengJiuShuJu::wanChengTiaoJianText),
                               field("wanChengJiangLiText", &ChengJiuShuJu::wanChengJiangLiText),
                               field("yiWanChengTuPian", &ChengJiuShuJu::yiWanChengTuPian),
                               field("pinZhiColor", &ChengJiuShuJu::pinZhiColor),
                               field("jinDuText", &ChengJiuShuJu::jinDuText),
                               field("jinDuValue", &ChengJiuShuJu::jinDuValue));
    }
};

struct ChengJiuPanelView {
    bool visible = false;
    std::string chengJiuCntText;
    // The cells are the list's ("ChengJiu").
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &ChengJiuPanelView::visible),
                               field("chengJiuCntText", &ChengJiuPanelView::chengJiuCntText));
    }
};

// The list source of the achievement list: one cell per table row, marked
// finished from the player's entry at the same position.
class ChengJiuPackageScroll {
  public:
    // `now` is the clock of the play-time achievements' progress.
    void InitChengJiu(const Tables& tables, const PlayerSaveData& player, DateTime now);
    int32_t totalCount() const { return totalCount_; }
    const std::vector<ChengJiuShuJu>& cells() const { return cells_; }

    static ChengJiuShuJu InitImg(int32_t index, const ChengJiuData& row,
                                 const PlayerSaveData& player, DateTime now);
    static std::string PinZhiText(int32_t chengJiuPinZhi);

  private:
    int32_t totalCount_ = -1;
    std::vector<ChengJiuShuJu> cells_;
};

// Achievements: fixed conditions per id, checked only when the panel opens;
// each pays its gold once.
class ChengJiu : public Controller {
  public:
    explicit ChengJiu(Scene& scene);

    void RefreshChengJiuPanel();
    void CheckAchievements();
    int32_t GetChengJiuOverCnt() const;
    void GrantAchievementReward(int32_t id);

    // The gold an achievement pays; nothing for an id without a reward.
    static std::optional<float> Reward(int32_t id);
    // Whether the condition of an achievement holds now; nothing for an
    // id without a condition.
    static std::optional<bool> Condition(int32_t id, const PlayerSaveData& player, DateTime now);

    static bool CheckLunHuiCnt(const PlayerSaveData& p, int32_t cnt);
    static bool CheckBossUnlocked(const PlayerSaveData& p, int32_t needCnt);
    static bool CheckRareMonsterUnlocked(const PlayerSaveData& p, int32_t needCnt);
    static bool CheckTowerCleared(const PlayerSaveData& p, int32_t map, int32_t area,
                                  int32_t difficulty);
    static bool CheckEquipmentRating(const PlayerSaveData& p, float needPingFen);
    static bool CheckZhuanShengCnt(const PlayerSaveData& p, int32_t cnt);
    static bool CheckEquipmentPinZhiCnt(const PlayerSaveData& p, float needPinZhi, int32_t needCnt);
    static bool CheckYinBiNumb(const PlayerSaveData& p, int64_t needNumb);
    static bool CheckGongXianDianNumb(const PlayerSaveData& p, int32_t needNumb);
    static bool CheckYouWanAllTime(const PlayerSaveData& p, DateTime now, float needTime);

    const ChengJiuPanelView& panel() const { return view_; }
    const ChengJiuPackageScroll& list() const { return list_; }

  private:
    ChengJiuPanelView view_;
    ChengJiuPackageScroll list_;
};

}  // namespace kelvora
