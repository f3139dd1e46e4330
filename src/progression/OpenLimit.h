#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Controller.h"

namespace kelvora {

// Which panels the function-menu gates have opened.
struct OpenLimitView {
    bool gongNengZhuJieMian = false;
    bool zhuanShengJieMian = false;
    bool shenQiJieMian = false;
    bool zhengZhanJieMian = false;
};

nlohmann::json ToJson(const OpenLimitView& view);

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
};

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
