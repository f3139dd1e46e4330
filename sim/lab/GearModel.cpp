#include <cmath>
#include <optional>

#include "items/ZhuangBeiPinFen.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

constexpr int kSlots = 5;

// Wears what raises the score, sells the bag's leftovers when it is nearly
// full, and enhances and promotes the worn pieces with the stones it has.
class GearModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        if (!every_.due(player.now())) {
            return;
        }
        wearBetter(player);
        sellLeftovers(player);
        forgeWorn(player);
    }

  private:
    static constexpr float kNearlyFull = 10;  // free places left

    Every every_{60};

    static float score(const LabPlayer& player, const ZhuangBeiData& piece) {
        return GetZhuangBeiPinFen(player.tables(), piece);
    }

    // Returns nullopt for an empty slot, which callers must tell apart from a score: wearBetter
    // picks a different action for it, and sellLeftovers counts it as 0.
    static std::optional<float> wornScore(const LabPlayer& player, int slot) {
        for (const ZhuangBeiPtr& piece : player.record().playerZhuangBeiLanData) {
            if (piece && static_cast<int>(piece->zhuangBeiLeiXing) == slot) {
                return score(player, *piece);
            }
        }
        return std::nullopt;
    }

    static void wearBetter(LabPlayer& player) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const auto& bag = player.record().playerZhuangBeiBeiBaoLanData;
            const std::optional<float> worn = wornScore(player, slot);
            int best = -1;
            // An empty slot starts at minus infinity, so any finite score beats it. The comparison
            // below is strict, so a piece that only ties with the worn one stays in the bag.
            float bestScore = worn.value_or(-INFINITY);
            for (size_t i = 0; i < bag.size(); ++i) {
                if (bag[i] && static_cast<int>(bag[i]->zhuangBeiLeiXing) == slot) {
                    const float s = score(player, *bag[i]);
                    if (s > bestScore) {
                        best = static_cast<int>(i);
                        bestScore = s;
                    }
                }
            }
            if (best < 0) {
                continue;
            }
            // best is a position in the bag as just scanned, so this press has to come before
            // anything that could move the pieces.
            player.press("Equi.ChaKanZhuangBeiXiangQing", {"bag", std::to_string(best)});
            player.press(worn ? "Equi.TiHuanZhuangBei" : "Equi.ChuanShangZhuangBei");
            player.press("Equi.CloseXiangQing");
        }
    }

    static void sellLeftovers(LabPlayer& player) {
        const PlayerSaveData& record = player.record();
        // With a capacity of 50, selling starts at 40 pieces.
        if (static_cast<float>(record.playerZhuangBeiBeiBaoLanData.size()) <
            record.yongJiuZiYuanData.equiBageCap - kNearlyFull) {
            return;
        }
        // After wearBetter every piece left is no better than the one worn in
        // its slot: sell all below the best worn score.
        float threshold = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            threshold = std::max(threshold, wornScore(player, slot).value_or(0));
        }
        // The action takes a whole number: a best worn score of 87.3 is rounded up to 88 and
        // passed as 89.
        player.press("Equi.YiJianChuShou",
                     {std::to_string(static_cast<int>(std::ceil(threshold)) + 1)});
    }
};

}  // namespace

std::unique_ptr<PlayerModel> makeGearModel() {
    return std::make_unique<GearModel>();
}

}  // namespace kelvora::lab
