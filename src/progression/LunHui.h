#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"

namespace kelvora {

// One material slot of the samsara panel.
struct LunHuiCaiLiaoSlot {
    bool visible = false;
    std::string countText;
    // Held less than the attempt needs: the count shows in red.
    bool lack = false;
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &LunHuiCaiLiaoSlot::visible),
                               field("countText", &LunHuiCaiLiaoSlot::countText),
                               field("lack", &LunHuiCaiLiaoSlot::lack));
    }
};

// Texts of the samsara panel as of its last refresh.
struct LunHuiPanelView {
    bool visible = false;
    bool parentVisible = false;
    std::vector<std::string> dangQianLunHuiText;  // one per equipment quality
    std::vector<std::string> xiaCiLunHuiText;
    std::string dangQianLunHuiDuTeText;
    std::string xiaCiLunHuiDuTeText;
    std::string lunHuiGaiLv;
    std::array<LunHuiCaiLiaoSlot, 7> caiLiaoGos;
    static constexpr auto fields() {
        return std::make_tuple(
            field("visible", &LunHuiPanelView::visible),
            field("parentVisible", &LunHuiPanelView::parentVisible),
            field("dangQianLunHuiText", &LunHuiPanelView::dangQianLunHuiText),
            field("xiaCiLunHuiText", &LunHuiPanelView::xiaCiLunHuiText),
            field("dangQianLunHuiDuTeText", &LunHuiPanelView::dangQianLunHuiDuTeText),
            field("xiaCiLunHuiDuTeText", &LunHuiPanelView::xiaCiLunHuiDuTeText),
            field("lunHuiGaiLv", &LunHuiPanelView::lunHuiGaiLv),
            field("caiLiaoGos", &LunHuiPanelView::caiLiaoGos));
    }
};

// Samsara: the cycle above rebirth. Each success moves equipment drops to the
// next row of the samsara table; an attempt costs common materials either way.
class LunHui : public Controller {
  public:
    // Equipment qualities 0 … 7, one label each.
    static constexpr size_t kQualityLabels = 8;

    explicit LunHui(Scene& scene);

    void RefreshPanel();
    void StartLunHui();
    void NeedCaiLiaoText();
    void GetDiaoLv();
    // Cumulative chances to per-quality chances, in place.
    static void ZhuanHuaGaiLv(std::vector<float>& d);

    const LunHuiPanelView& panel() const { return view_; }
    const std::vector<float>& d1() const { return d1_; }
    const std::vector<float>& d2() const { return d2_; }

  private:
    LunHuiPanelView view_;
    std::vector<float> d1_;
    std::vector<float> d2_;
};

}  // namespace kelvora
