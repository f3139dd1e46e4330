#include <cstdlib>

#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Spends copper in the copper shop, the four increases in turn, at the price
// the button shows.
class CopperModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        if (price_ == 0) {
            price_ = shownPrice(player);
        }
        const auto& coins = player.record().linShiZiYuanData;
        if (!coins || (price_ > 0 && coins->tongBi < price_)) {
            return;
        }
        player.press("ShangDian.ShowTongBiLan");
        for (int i = 0; i < kMaxPerTick; ++i) {
            const float before = coins->tongBi;
            if (price_ > 0 && before < price_) {
                break;
            }
            player.press("ShangDian.TongBiGouMai", {std::to_string(next_ + 1)});
            if (coins->tongBi >= before) {
                break;  // refused
            }
            next_ = (next_ + 1) % 4;
        }
    }

  private:
    static constexpr int kMaxPerTick = 200;

    // "10000铜币" on the first button; 0 when the panel shows no price.
    static float shownPrice(LabPlayer& player) {
        const auto panel = player.scene().actions().panel("ShangDian");
        const auto& goods = panel.at("tongBiShangPin");
        if (goods.empty()) {
            return 0;
        }
        const auto& text = goods.at(0).at("shangPinMoneyText").get_ref<const std::string&>();
        return std::strtof(text.c_str(), nullptr);
    }

    float price_ = 0;
    int next_ = 0;
};

}  // namespace

std::unique_ptr<PlayerModel> makeCopperModel() {
    return std::make_unique<CopperModel>();
}

}  // namespace kelvora::lab
