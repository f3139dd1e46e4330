#include <array>
#include <cmath>

#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/ZhuangBeiPinFen.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

constexpr int kSlots = 5;
constexpr int kMaxEnhancesPerPiece = 15;

std::array<float, 5> Amounts(const QiangHuaCaiLiaoXiaoHaoData& r) {
    return {r.yiJieCaiLiao, r.erJieCaiLiao, r.sanJieCaiLiao, r.siJieCaiLiao, r.wuJieCaiLiao};
}

std::array<float, 5> Stones(LabPlayer& player) {
    const CaiLiao* caiLiao = player.scene().find<CaiLiao>();
    return caiLiao != nullptr ? Amounts(caiLiao->GetQiangHuaCaiLiaoFromBeiBao())
                              : std::array<float, 5>{};
}

// The stones for the levels from `from` up to the cap, added up.
std::array<float, 5> CostFrom(const LabPlayer& player, float from) {
    const auto& rows = player.tables().qiangHuaCaiLiaoXiaoHaoExcelData;
    std::array<float, 5> total{};
    for (auto level = static_cast<size_t>(std::max(0.0F, from));
         level < rows.size() && level < static_cast<size_t>(DaZao::kQiangHuaShangXian); ++level) {
        const auto cost = Amounts(rows[level]);
        for (size_t k = 0; k < total.size(); ++k) {
            total[k] += cost[k];
        }
    }
    return total;
}

bool Covers(const std::array<float, 5>& have, const std::array<float, 5>& need) {
    for (size_t k = 0; k < need.size(); ++k) {
        if (have[k] < need[k]) {
            return false;
        }
    }
    return true;
}

bool Affordable(LabPlayer& player, const ZhuangBeiData& piece) {
    const auto& rows = player.tables().qiangHuaCaiLiaoXiaoHaoExcelData;
    const auto level = static_cast<size_t>(std::max(0.0F, piece.zhuangBeiQiangHuaLv));
    return level < rows.size() && Covers(Stones(player), Amounts(rows[level]));
}

bool Promotable(const LabPlayer& player, const ZhuangBeiData& piece) {
    return piece.dengJie == 4 && piece.pinZhi == 5 &&
           piece.zhuangBeiQiangHuaLv >= DaZao::kQiangHuaShangXian &&
           player.record().yongJiuZiYuanData.zhuangBeiJinShengShi > 0;
}

ZhuangBeiPtr Worn(const LabPlayer& player, int slot) {
    ZhuangBeiPtr piece;
    for (const ZhuangBeiPtr& worn : player.record().playerZhuangBeiLanData) {
        if (worn && static_cast<int>(worn->zhuangBeiLeiXing) == slot) {
            piece = worn;
        }
    }
    return piece;
}

// Opens the piece (`where` "slot" or "bag", at `index`) in the forge, enhances
// it as far as the stones and the cap allow, and promotes it when it can.
void EnhanceAndPromote(LabPlayer& player, const ZhuangBeiPtr& piece, const char* where, int index) {
    player.press("Equi.ChaKanZhuangBeiXiangQing", {where, std::to_string(index)});
    player.press("Equi.ZhuangBeiDaZao");
    for (int i = 0;
         i < kMaxEnhancesPerPiece && piece->zhuangBeiQiangHuaLv < DaZao::kQiangHuaShangXian &&
         Affordable(player, *piece);
         ++i) {
        player.press("DaZao.QiangHua");
    }
    if (Promotable(player, *piece)) {
        player.press("DaZao.RefreshJinShengPanel");
        player.press("DaZao.JinSheng");
    }
    player.press("DaZao.Close");
    player.press("Equi.CloseXiangQing");
}

// A fully enhanced piece whose fixed attribute rolled more than one standard
// deviation below what fifteen levels give on average is worth starting over,
// once the stones to enhance it all again are in the bag.
bool WorthReforging(LabPlayer& player, const ZhuangBeiData& piece) {
    if (piece.dengJie == 6 || piece.zhuangBeiQiangHuaLv < DaZao::kQiangHuaShangXian ||
        player.record().yongJiuZiYuanData.zhuangBeiChongSuShi <= 0) {
        return false;
    }
    const ZhuangBeiDengJieXiangGuanData* growth =
        FindGrowthRow(player.tables(), static_cast<int32_t>(piece.zhuangBeiLeiXing),
                      static_cast<float>(piece.dengJie), piece.zhuangBeiGuDingShuXing.Id);
    if (growth == nullptr || growth->guDingShuXing <= 0) {
        return false;
    }
    const double levels = DaZao::kQiangHuaShangXian;
    const double mean = levels * growth->guDingShuXing;
    // Each level draws evenly from mean × (1 ± float): a variance of (mean × float)² / 3.
    const double sd = std::sqrt(levels / 3) * growth->guDingShuXing * growth->guDingShuXingFloat;
    return piece.zhuangBeiGuDingShuXing.extValue < mean - sd &&
           Covers(Stones(player), CostFrom(player, 0));
}

// Levels the worn pieces, promotes a legendary (worn, or the best in the bag)
// and starts over a poor one.
class ForgeModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        if (!every_.due(player.now())) {
            return;
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            const ZhuangBeiPtr piece = Worn(player, slot);
            if (piece && WorthReforging(player, *piece)) {
                player.press("Equi.ChaKanZhuangBeiXiangQing", {"slot", std::to_string(slot)});
                player.press("Equi.ZhuangBeiDaZao");
                player.press("DaZao.RefreshChongSuPanel");
                player.press("DaZao.ChongSu");
                player.press("DaZao.Close");
                player.press("Equi.CloseXiangQing");
            }
        }
        forgeWorn(player);
        promoteFromBag(player);
    }

  private:
    // With a promotion stone in hand and no legendary worn, the best legendary
    // in the bag is enhanced all the way and promoted, once the stones for it
    // are there; the gear model then wears it if it scores higher.
    static void promoteFromBag(LabPlayer& player) {
        const PlayerSaveData& record = player.record();
        if (record.yongJiuZiYuanData.zhuangBeiJinShengShi <= 0) {
            return;
        }
        for (const ZhuangBeiPtr& worn : record.playerZhuangBeiLanData) {
            if (worn && worn->dengJie == 4 && worn->pinZhi == 5) {
                return;  // forgeWorn promotes it
            }
        }
        const auto& bag = record.playerZhuangBeiBeiBaoLanData;
        int best = -1;
        float bestScore = -1;
        for (size_t i = 0; i < bag.size(); ++i) {
            if (bag[i] && bag[i]->dengJie == 4 && bag[i]->pinZhi == 5 &&
                Covers(Stones(player), CostFrom(player, bag[i]->zhuangBeiQiangHuaLv))) {
                const float s = GetZhuangBeiPinFen(player.tables(), *bag[i]);
                if (s > bestScore) {
                    best = static_cast<int>(i);
                    bestScore = s;
                }
            }
        }
        if (best < 0) {
            return;
        }
        const ZhuangBeiPtr piece = bag[static_cast<size_t>(best)];
        EnhanceAndPromote(player, piece, "bag", best);
    }

    Every every_{60};
};

}  // namespace

void forgeWorn(LabPlayer& player) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const ZhuangBeiPtr piece = Worn(player, slot);
        if (!piece || piece->dengJie == 6) {
            continue;
        }
        const bool enhance =
            piece->zhuangBeiQiangHuaLv < DaZao::kQiangHuaShangXian && Affordable(player, *piece);
        if (!enhance && !Promotable(player, *piece)) {
            continue;
        }
        EnhanceAndPromote(player, piece, "slot", slot);
    }
}

std::unique_ptr<PlayerModel> makeForgeModel() {
    return std::make_unique<ForgeModel>();
}

}  // namespace kelvora::lab
