#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"

namespace kelvora {

struct MeiRiFuBenView {
    std::string fuBenNameText;
    std::string nanDuText;
    std::string cntText;
    std::string jiangLiText;
    // No reward run left today: said before the fight, not after it.
    bool noReward = false;
    std::string noRewardText;
    static constexpr auto fields() {
        return std::make_tuple(field("fuBenNameText", &MeiRiFuBenView::fuBenNameText),
                               field("nanDuText", &MeiRiFuBenView::nanDuText),
                               field("cntText", &MeiRiFuBenView::cntText),
                               field("jiangLiText", &MeiRiFuBenView::jiangLiText),
                               field("noReward", &MeiRiFuBenView::noReward),
                               field("noRewardText", &MeiRiFuBenView::noRewardText));
    }
};

// The daily dungeon panel: shows a dungeon with the chosen difficulty and
// today's reward runs, moves the difficulty (at most one above the highest
// cleared) and starts the fight. One difficulty serves both dungeons.
class MeiRiFuBen : public Controller {
  public:
    explicit MeiRiFuBen(Scene& scene, int32_t startNanDu = 1);

    void RefreshPanel(int32_t fuBenId);
    void UpNanDu();
    void DownNanDu();
    void StartFight();
    // The fight writes the runs left after a rewarded victory.
    void SetCntText(std::string text) { view_.cntText = std::move(text); }

    const MeiRiFuBenView& view() const { return view_; }
    int32_t nanDu() const { return _nanDu; }
    int32_t fuBenId() const { return _fuBenId; }
    nlohmann::json PanelJson() const;

  private:
    // The highest difficulty cleared in the dungeon shown, or nullptr.
    const int32_t* MaxNanDu() const;

    MeiRiFuBenView view_;
    int32_t _nanDu;
    int32_t _fuBenId = 0;
    bool shownOnce_ = false;
};

}  // namespace kelvora
