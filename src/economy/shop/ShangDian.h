#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "core/tables/Rows.h"
#include "engine/Controller.h"

namespace kelvora {

// One cell of a shop list, as drawn.
struct ShangPinShuJu {
    int32_t index = -1;
    int32_t shangPinId = 0;
    std::string shangPinTuPian;    // "icon/<shangPinId>"
    std::string shangPinWaiKuang;  // "icon/<shangPinWaiKuangId>"
    std::string shangPinNameText;
    std::string shangPinMoneyText;  // "{0}银币", "{0}金币" or "{0}神兵点"
    std::string shangPinJianJieText;
    static constexpr auto fields() {
        return std::make_tuple(field("index", &ShangPinShuJu::index),
                               field("shangPinId", &ShangPinShuJu::shangPinId),
                               field("shangPinTuPian", &ShangPinShuJu::shangPinTuPian),
                               field("shangPinWaiKuang", &ShangPinShuJu::shangPinWaiKuang),
                               field("shangPinNameText", &ShangPinShuJu::shangPinNameText),
                               field("shangPinMoneyText", &ShangPinShuJu::shangPinMoneyText),
                               field("shangPinJianJieText", &ShangPinShuJu::shangPinJianJieText));
    }
};

// The list source of one shop tab: the table rows whose id lies in the tab's
// range, in table order. The app's recycling list reads it.
class ShangDianPackageScroll {
  public:
    ShangDianPackageScroll(int32_t firstId, int32_t lastId) : firstId_(firstId), lastId_(lastId) {}
    void Init(const std::vector<ShangPinData>& table);
    int32_t totalCount() const { return totalCount_; }
    const ShangPinShuJu& ProvideData(int32_t idx) const {
        return cells_.at(static_cast<size_t>(idx));
    }
    const std::vector<ShangPinShuJu>& cells() const { return cells_; }
    const std::vector<ShangPinData>& shangPinList() const { return shangPinList_; }

    // The cell of one good; the price unit follows the id range.
    static ShangPinShuJu InitImg(int32_t index, const ShangPinData& data);

  private:
    int32_t firstId_;
    int32_t lastId_;
    int32_t totalCount_ = -1;
    std::vector<ShangPinData> shangPinList_;
    std::vector<ShangPinShuJu> cells_;
};

// One of the copper tab's four buttons: what it buys and what it costs.
struct TongBiShangPin {
    int32_t x = 0;                  // the argument of TongBiGouMai
    std::string shangPinNameText;   // the increase, as its tip says it
    std::string shangPinMoneyText;  // "{0}铜币"
    static constexpr auto fields() {
        return std::make_tuple(field("x", &TongBiShangPin::x),
                               field("shangPinNameText", &TongBiShangPin::shangPinNameText),
                               field("shangPinMoneyText", &TongBiShangPin::shangPinMoneyText));
    }
};

enum class ShangDianLan { TongBi, YinBi, JinBi, ShenBingDian };

struct ShangDianView {
    ShangDianLan lan = ShangDianLan::TongBi;
    std::string TongBiText;
    std::array<TongBiShangPin, 4> tongBiShangPin;
    bool huoDeKuangVisible = false;
    std::string huoDeKuangText;
    static constexpr auto fields() {
        return std::make_tuple(field("TongBiText", &ShangDianView::TongBiText),
                               field("tongBiShangPin", &ShangDianView::tongBiShangPin),
                               field("huoDeKuangVisible", &ShangDianView::huoDeKuangVisible),
                               field("huoDeKuangText", &ShangDianView::huoDeKuangText));
    }
};

// The shop: base-attribute increases for copper, and the goods of the shop
// table for silver, gold and divine-weapon points. Each good's effect is
// fixed here by its id; the table gives its price and looks.
class ShangDian : public Controller {
  public:
    explicit ShangDian(Scene& scene);
    void Start() override;

    void RefreshPanel();
    void ShowTongBiLan();
    void ShowYinBiLan();
    void ShowJinBiLan();
    void ShowShenBingDianLan();
    // x = 1 … 4: attack, physical defence, magic defence, max HP.
    void TongBiGouMai(int32_t x);
    // The buy button of a cell: runs the good's handler, then asks for a save.
    void gouMaiShangPin(int32_t shangPinId);
    void CloseHuoDeKuang();

    const ShangDianView& view() const { return view_; }
    const ShangDianPackageScroll& yinBiList() const { return yinBi_; }
    const ShangDianPackageScroll& jinBiList() const { return jinBi_; }
    const ShangDianPackageScroll& shenBingDianList() const { return shenBingDian_; }
    nlohmann::json PanelJson() const;

    std::map<int32_t, float> shangPinDict;

  private:
    enum class Currency { YinBi, JinBi, ShenBingDian };
    // Steps 1 to 3 of every handler: the price, the good's own condition
    // (empty tip: none) and the payment. False when refused.
    bool Pay(int32_t id, Currency currency, bool allowed, const char* refusal);
    void Reward(std::string text);
    float& Purse(Currency currency);

    void Buy50101();
    void Buy50102();
    void Buy50201();
    void Buy50202();
    void Buy50203();
    void Buy50204();
    void BuyEquipment(int32_t id, int32_t dengJie, int32_t pinZhi, const char* text);
    void Buy50304();
    void Buy50305();

    bool AllShenQiOwned() const;
    void AddRandomShenQi();
    void AddEquipment(int32_t dengJie, int32_t pinZhi);
    void AddCaiLiao(int32_t id, float cnt);

    ShangDianView view_;
    ShangDianPackageScroll yinBi_{50100, 50199};
    ShangDianPackageScroll jinBi_{50200, 50299};
    ShangDianPackageScroll shenBingDian_{50300, 50399};
};

}  // namespace kelvora
