#pragma once

#include "core/records/Items.h"
#include "engine/Controller.h"
#include "items/ItemViews.h"

namespace kelvora {

class Scene;

// The forge: enhancement to +15, reforging and promotion to mythic. It edits
// the piece object in place, so the change shows wherever it is referenced.
class DaZao : public Controller {
  public:
    static constexpr int kQiangHuaShangXian = 15;
    static constexpr size_t kCiTiaoLabels = 5;

    explicit DaZao(Scene& scene);

    // Shows the forge panel; the first time also its tutorial.
    void Show();
    void Close();
    // Puts a piece on the forge and draws the panel.
    void RefreshPanel(const ZhuangBeiPtr& data);
    void QiangHua();
    void RefreshChongSuPanel();
    void HideChongSuPanel();
    void ChongSu();
    void RefreshJinShengPanel();
    void HideJinShengPanel();
    void JinSheng();

    const ZhuangBeiPtr& data() const { return _data; }
    const DaZaoView& view() const { return view_; }

  private:
    void NeedCaiLiaoText();
    // True while the piece is in the bag or worn; otherwise closes the forge.
    bool stillHeld();

    ZhuangBeiPtr _data;
    DaZaoView view_;
};

}  // namespace kelvora
