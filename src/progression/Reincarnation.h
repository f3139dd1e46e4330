#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"

namespace kelvora {

// Texts of the rebirth panel as of its last refresh.
struct ReincarnationPanelView {
    bool zhuanShengButtonEnabled = false;
    std::string needLevelText;
    std::string expRateText;
    std::string randomSTRText;
    std::string randomAGIText;
    std::string randomCONText;
    std::string randomINTText;
    std::string shuaXinCiShuText;
    std::string zhuangBeiFenShuText;
    std::string guDingShouYiText;
    std::string eWaiShouYiText;
    bool visible = false;
    bool ziJieMianVisible = false;
    static constexpr auto fields() {
        return std::make_tuple(
            field("zhuanShengButtonEnabled", &ReincarnationPanelView::zhuanShengButtonEnabled),
            field("needLevelText", &ReincarnationPanelView::needLevelText),
            field("expRateText", &ReincarnationPanelView::expRateText),
            field("randomSTRText", &ReincarnationPanelView::randomSTRText),
            field("randomAGIText", &ReincarnationPanelView::randomAGIText),
            field("randomCONText", &ReincarnationPanelView::randomCONText),
            field("randomINTText", &ReincarnationPanelView::randomINTText),
            field("shuaXinCiShuText", &ReincarnationPanelView::shuaXinCiShuText),
            field("zhuangBeiFenShuText", &ReincarnationPanelView::zhuangBeiFenShuText),
            field("guDingShouYiText", &ReincarnationPanelView::guDingShouYiText),
            field("eWaiShouYiText", &ReincarnationPanelView::eWaiShouYiText),
            field("visible", &ReincarnationPanelView::visible),
            field("ziJieMianVisible", &ReincarnationPanelView::ziJieMianVisible));
    }
};

// Rebirth: trades the hero's level for banked attribute points, converts the
// bag and starts again on the first floor.
class Reincarnation : public Controller {
  public:
    // Per equipment grade: the stone a bag piece of grades 0 … 4 turns into,
    // and the amount (grade 5 gives divine-weapon points instead).
    static constexpr std::array<int32_t, 5> chuShouKey = {40008, 40009, 40010, 40011, 40012};
    static constexpr std::array<float, 7> chuShouValue = {500, 300, 150, 50, 25, 200, 500};

    explicit Reincarnation(Scene& scene);

    void ZhuanSheng();
    void RefreshRandomPoint();
    void RefreshrReincarnationPanel();
    // The panel becomes active / hidden.
    void OnEnable();
    void OnDisable();

    // Level the next rebirth needs: 100 per rebirth done, plus 100.
    float RequiredLevel() const;
    float GetChuanDaiZhuangBeiFenShu() const;
    float ZhuanHuanShenBingDian() const;
    static float ZhuanHuanShenBingDian(float wornScore);
    void BeiBaoWuPinZhuanHuan();

    const ReincarnationPanelView& panel() const { return view_; }

  private:
    ReincarnationPanelView view_;
    bool enabledOnce_ = false;
};

}  // namespace kelvora
