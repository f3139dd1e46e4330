#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "core/records/PlayerSaveData.h"
#include "core/records/Resources.h"
#include "engine/Controller.h"

namespace kelvora {

// Which panels the function-menu gates have opened.
struct OpenLimitView {
    bool gongNengZhuJieMian = false;
    bool zhuanShengJieMian = false;
    bool shenQiJieMian = false;
    bool zhengZhanJieMian = false;
    static constexpr auto fields() {
        return std::make_tuple(field("gongNengZhuJieMian", &OpenLimitView::gongNengZhuJieMian),
                               field("zhuanShengJieMian", &OpenLimitView::zhuanShengJieMian),
                               field("shenQiJieMian", &OpenLimitView::shenQiJieMian),
                               field("zhengZhanJieMian", &OpenLimitView::zhengZhanJieMian));
    }
};

// The lock of each gated menu button, keyed by its action: {"locked",
// "condition"}, the panel "GongNengSuo" the menu's cards show.
nlohmann::json MenuLocksJson(const PlayerSaveData& player);

// The gates on three function-menu buttons: rebirth, artifacts, campaign.
// A closed gate shows a tip and opens nothing.
class OpenLimit : public Controller {
  public:
    explicit OpenLimit(Scene& scene);

    void zhuanShengOpen();
    void shenQiOpen();
    void zhengZhanOpen();

    const OpenLimitView& panel() const { return view_; }

  private:
    OpenLimitView view_;
};

struct ContributeView {
    std::string curGongXian;
    // What the rank gives, what the next one needs, and where points come from.
    std::vector<std::string> lines;
};

// The contribution panel's explanation for the rank the record holds.
std::vector<std::string> ContributeLines(const GongXianDengJiData& mine,
                                         const std::vector<GongXianDengJiData>& ranks);

// The contribution panel: shows the points and refreshes the rank's bonuses.
class Contribute : public Controller {
  public:
    explicit Contribute(Scene& scene);

    void RefreshContributePanel();

    const ContributeView& panel() const { return view_; }

  private:
    ContributeView view_;
};

}  // namespace kelvora
