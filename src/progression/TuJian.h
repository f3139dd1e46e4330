#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "core/records/PlayerSaveData.h"
#include "engine/Controller.h"

namespace kelvora {

// One codex cell.
struct TuJianShuJu {
    int32_t index = -1;
    int32_t id = 0;
    std::string tuPian;    // "icon/<Id>"
    std::string waiKuang;  // "icon/<waiKuangId>"
    std::string lvText;
    bool zheZhao = true;     // the mask of a locked entry
    bool clickable = false;  // only unlocked entries open their detail view
    bool upLv = false;       // the level-up marker
};

struct TuJianXiangQingView {
    bool visible = false;
    std::string tuPian;
    std::string waiKuang;
    std::string nameText;
    std::string pinZhiText;
    std::string lvText;
    float sliderValue = 0;
    std::string sliderText;
    std::string killCntText;
    std::string zengFuText;
    // The amplification the next level gives, and whether the level-up
    // button would take it now.
    std::string nextText;
    bool shengJiReady = false;
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &TuJianXiangQingView::visible),
                               field("tuPian", &TuJianXiangQingView::tuPian),
                               field("waiKuang", &TuJianXiangQingView::waiKuang),
                               field("nameText", &TuJianXiangQingView::nameText),
                               field("pinZhiText", &TuJianXiangQingView::pinZhiText),
                               field("lvText", &TuJianXiangQingView::lvText),
                               field("sliderValue", &TuJianXiangQingView::sliderValue),
                               field("sliderText", &TuJianXiangQingView::sliderText),
                               field("killCntText", &TuJianXiangQingView::killCntText),
                               field("zengFuText", &TuJianXiangQingView::zengFuText),
                               field("nextText", &TuJianXiangQingView::nextText),
                               field("shengJiReady", &TuJianXiangQingView::shengJiReady));
    }
};

struct TuJianPanelView {
    bool visible = false;
    std::array<bool, 10> tuJianQieHuan{};           // map tabs
    std::array<std::string, 10> tuJianQieHuanText;  // their towers' names
    int32_t curX = 0;
    // The page shown, as last filled: what a cell press opens. The window
    // reads the cells from the page's list.
    std::vector<TuJianShuJu> cells;
    TuJianXiangQingView xiangQing;
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &TuJianPanelView::visible),
                               field("tuJianQieHuan", &TuJianPanelView::tuJianQieHuan),
                               field("tuJianQieHuanText", &TuJianPanelView::tuJianQieHuanText),
                               field("curX", &TuJianPanelView::curX),
                               field("xiangQing", &TuJianPanelView::xiangQing));
    }
};

// The list source of codex page n (1 … 10): the entries whose Id lies from
// 1000001 + 10000 n to 1010000 + 10000 n, in codex order.
class TuJianPackageScroll {
  public:
    explicit TuJianPackageScroll(int32_t page) : page_(page) {}

    int32_t firstId() const { return 1000001 + 10000 * page_; }
    int32_t lastId() const { return 1010000 + 10000 * page_; }
    void Init(const TuJianMap& codex);
    int32_t totalCount() const { return static_cast<int32_t>(tuJianList_.size()); }
    // The cell for list position idx, drawn from the entry as it is now.
    TuJianShuJu ProvideData(const TuJianMap& codex, int32_t idx) const;
    const std::vector<int32_t>& tuJianList() const { return tuJianList_; }

    static TuJianShuJu InitImg(int32_t index, const MonsterData& entry);

  private:
    int32_t page_;
    std::vector<int32_t> tuJianList_;  // monster ids
};

// The monster codex: pages per map, the detail view and the level-up by hand.
class TuJian : public Controller {
  public:
    static constexpr int32_t kPages = 10;

    explicit TuJian(Scene& scene);

    // The codex panel becomes active: map tabs, and the tutorial once.
    void OnEnable();
    void RefreshTuJianPanel(int32_t x);
    // Opens the detail view of the entry with this monster id.
    void ChaKanTuJianXiangQing(int32_t monsterId);
    // A cell of the page shown was pressed; locked cells ignore it.
    void XiangQing(int32_t cellIndex);
    void TuJianShengJi();

    static std::string PinZhiText(float x);
    static std::string ZengFuText(float x);

    const TuJianPanelView& panel() const { return view_; }
    const TuJianPackageScroll& page(int32_t x) const {
        return pages_.at(static_cast<size_t>(x - 1));
    }

  private:
    void FillXiangQing();
    MonsterData* entry();

    TuJianPanelView view_;
    std::vector<TuJianPackageScroll> pages_;
    std::optional<int32_t> dataId_;  // the entry in the detail view
    bool started_ = false;
};

}  // namespace kelvora
