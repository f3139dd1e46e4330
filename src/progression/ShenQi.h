#pragma once

#include <array>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "core/records/Collections.h"
#include "engine/Controller.h"

namespace kelvora {

// One cell of the artifact list, as drawn when the list was last filled.
struct ShenQiShuJu {
    int32_t index = -1;
    std::string tuPian;    // "icon/<shenQiId>"
    std::string waiKuang;  // "icon/<shenQiwaiKuangId>"
    std::string shenQiNameText;
    std::string shenQiLvText;
    std::string shenQiJianJieText;
};

// The detail view of one owned artifact.
struct ShenQiXiangQingView {
    bool visible = false;
    std::string tuPian;
    std::string waiKuang;
    std::string shenQiNameText;
    std::string shenQiLvText;
    std::string shenQiJiaChengText;
    std::array<std::string, 2> shenQiCaiLiaoText;  // silver, shards
    // Held less than the level-up needs: the text shows in red.
    std::array<bool, 2> shenQiCaiLiaoLack{};
    // Both held: the level-up button looks pressable.
    bool shengJiAffordable = false;
    static constexpr auto fields() {
        return std::make_tuple(
            field("visible", &ShenQiXiangQingView::visible),
            field("tuPian", &ShenQiXiangQingView::tuPian),
            field("waiKuang", &ShenQiXiangQingView::waiKuang),
            field("shenQiNameText", &ShenQiXiangQingView::shenQiNameText),
            field("shenQiLvText", &ShenQiXiangQingView::shenQiLvText),
            field("shenQiJiaChengText", &ShenQiXiangQingView::shenQiJiaChengText),
            field("shenQiCaiLiaoText", &ShenQiXiangQingView::shenQiCaiLiaoText),
            field("shenQiCaiLiaoLack", &ShenQiXiangQingView::shenQiCaiLiaoLack),
            field("shengJiAffordable", &ShenQiXiangQingView::shengJiAffordable));
    }
};

struct ShenQiPanelView {
    bool visible = false;
    std::string shenQiCntText;
    std::string shenYunSuiPianText;
    // The cells are the list's ("ShenQi").
    ShenQiXiangQingView xiangQing;
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &ShenQiPanelView::visible),
                               field("shenQiCntText", &ShenQiPanelView::shenQiCntText),
                               field("shenYunSuiPianText", &ShenQiPanelView::shenYunSuiPianText),
                               field("xiangQing", &ShenQiPanelView::xiangQing));
    }
};

// The list source of the artifact list: one cell per owned artifact, in the
// order obtained. The app's recycling list reads it.
class ShenQiPackageScroll {
  public:
    void Init(const std::vector<ShenQiData>& owned);
    int32_t totalCount() const { return totalCount_; }
    const ShenQiShuJu& ProvideData(int32_t idx) const {
        return cells_.at(static_cast<size_t>(idx));
    }
    const std::vector<ShenQiShuJu>& cells() const { return cells_; }

    static ShenQiShuJu InitImg(int32_t index, const ShenQiData& data);

  private:
    int32_t totalCount_ = -1;
    std::vector<ShenQiShuJu> cells_;
};

// Artifacts: permanent collectibles bought in the shop, levelled up here for
// silver and shards; each level raises one second-tier amplification.
class ShenQi : public Controller {
  public:
    explicit ShenQi(Scene& scene);

    void RefreshPanel();
    // index is the list position of an owned artifact.
    void ChaKanShenQiXiangQing(int32_t index);
    void ShenQiShengJi();
    static std::string ShenQiJiaChengText(const ShenQiData& data);

    const ShenQiPanelView& panel() const { return view_; }
    const ShenQiPackageScroll& list() const { return list_; }
    int32_t shenQiIndex() const { return _shenQiIndex; }
    float yinBiNeed = 0;
    float shenQiNeedCaiLiaoNumb = 0;

  private:
    ShenQiPanelView view_;
    ShenQiPackageScroll list_;
    int32_t _shenQiIndex = -1;
    bool started_ = false;
};

}  // namespace kelvora
