#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Controller.h"
#include "items/ItemViews.h"
#include "items/PackageScroll.h"

namespace kelvora {

class Scene;

// The bag panel: the equipment and material pages, the worn slots, the fill
// count and the bonus summary. It redraws everything from the player record
// on each refresh and keeps no copy of the lists.
class BeiBao : public Controller {
  public:
    explicit BeiBao(Scene& scene);

    // Shows the panel on the equipment page; the first time also its tutorial.
    void Show();
    // Sorts the bag, rebinds its list and redraws the worn slots and the
    // summary, then closes the bag's sub-panels.
    void RefreshZhuangBeiBeiBao();
    // Drops empty stacks, then shows the material page.
    void RefreshCaiLiaoBeiBao();
    void ZhuangBeiJiaChengUI();

    PackageScroll<ZhuangBeiShuJuView>& zhuangBeiPackageScroll() { return zhuangBeiScroll_; }
    PackageScroll<CaiLiaoShuJuView>& caiLiaoPackageScroll() { return caiLiaoScroll_; }
    const BeiBaoView& view() const { return view_; }
    nlohmann::json PanelJson() const;

  private:
    void closeSubPanels();

    BeiBaoView view_;
    PackageScroll<ZhuangBeiShuJuView> zhuangBeiScroll_;
    PackageScroll<CaiLiaoShuJuView> caiLiaoScroll_;
};

}  // namespace kelvora
