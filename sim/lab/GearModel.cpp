/*
 * Keeps the hero's equipment up to date in rounds gated by a 60-second timer: wear, then sell,
 * then forge. The order matters: selling takes its threshold from the worn scores, so better
 * pieces must have left the bag first, and forging then spends stones on the pieces that stay on.
 * The steps share no state of their own; each reads the player record afresh and changes it only
 * by pressing actions.
 */
#include <array>
#include <cmath>
#include <optional>

#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/ZhuangBeiPinFen.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

constexpr int kSlots = 5;

// Lists the five fields in a fixed order, so that a cost and the stones held, which come in the
// same struct, can be compared index by index.
std::array<float, 5> Amounts(const QiangHuaCaiLiaoXiaoHaoData& r) {
    return {r.yiJieCaiLiao, r.erJieCaiLiao, r.sanJieCaiLiao, r.siJieCaiLiao, r.wuJieCaiLiao};
}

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
        forge(player);
    }

  private:
    static constexpr float kNearlyFull = 10;  // free places left
    static constexpr int kMaxEnhancesPerPiece = 15;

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

    static bool affordable(LabPlayer& player, const ZhuangBeiData& piece) {
        const auto& rows = player.tables().qiangHuaCaiLiaoXiaoHaoExcelData;
        // The current level picks the cost row; a negative level counts as 0, and a level past the
        // table's end cannot be paid for.
        const auto level = static_cast<size_t>(std::max(0.0F, piece.zhuangBeiQiangHuaLv));
        const CaiLiao* caiLiao = player.scene().find<CaiLiao>();
        if (level >= rows.size() || caiLiao == nullptr) {
            return false;
        }
        const auto cost = Amounts(rows[level]);
        const auto have = Amounts(caiLiao->GetQiangHuaCaiLiaoFromBeiBao());
        for (size_t k = 0; k < cost.size(); ++k) {
            if (have[k] < cost[k]) {
                return false;
            }
        }
        return true;
    }

    static void forge(LabPlayer& player) {
        for (int slot = 0; slot < kSlots; ++slot) {
            ZhuangBeiPtr piece;
            for (const ZhuangBeiPtr& worn : player.record().playerZhuangBeiLanData) {
                if (worn && static_cast<int>(worn->zhuangBeiLeiXing) == slot) {
                    piece = worn;
                }
            }
            if (!piece || piece->dengJie == 6) {
                continue;
            }
            const bool enhance = piece->zhuangBeiQiangHuaLv < DaZao::kQiangHuaShangXian &&
                                 affordable(player, *piece);
            const bool promote = piece->dengJie == 4 && piece->pinZhi == 5 &&
                                 piece->zhuangBeiQiangHuaLv >= DaZao::kQiangHuaShangXian &&
                                 player.record().yongJiuZiYuanData.zhuangBeiJinShengShi > 0;
            // Skips the piece before any panel is opened, so the presses below happen only when
            // there is something to enhance or promote.
            if (!enhance && !promote) {
                continue;
            }
            player.press("Equi.ChaKanZhuangBeiXiangQing", {"slot", std::to_string(slot)});
            player.press("Equi.ZhuangBeiDaZao");
            // Level and stones are checked again before each press, since the last one may have
            // changed both. Whatever is left after 15 presses waits for a later round.
            for (int i = 0; i < kMaxEnhancesPerPiece &&
                            piece->zhuangBeiQiangHuaLv < DaZao::kQiangHuaShangXian &&
                            affordable(player, *piece);
                 ++i) {
                player.press("DaZao.QiangHua");
            }
            // The promotion test is repeated rather than taken from promote, because the loop may
            // just have brought the piece to the level cap. A piece that started below it had
            // promote false, yet can be promoted in this same visit.
            if (piece->dengJie == 4 && piece->pinZhi == 5 &&
                piece->zhuangBeiQiangHuaLv >= DaZao::kQiangHuaShangXian &&
                player.record().yongJiuZiYuanData.zhuangBeiJinShengShi > 0) {
                player.press("DaZao.RefreshJinShengPanel");
                player.press("DaZao.JinSheng");
            }
            player.press("DaZao.Close");
            player.press("Equi.CloseXiangQing");
        }
    }
};

}  // namespace

std::unique_ptr<PlayerModel> makeGearModel() {
    return std::make_unique<GearModel>();
}

}  // namespace kelvora::lab
