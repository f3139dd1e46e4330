#include <string>

#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Goods of the silver, gold and divine tabs, by the id their buy button sends.
enum Good : int32_t {
    kSilverChest = 50101,
    kStarChest = 50102,
    kGoldChest = 50201,
    kMonthCard = 50202,
    kBagSpace = 50203,
    kArtifact = 50204,
    kLegendaryPiece = 50302,
    kUniquePiece = 50303,
    kReforgeStone = 50304,
    kPromotionStone = 50305,
};

// Buys what each currency is best spent on, most lasting first: artifacts,
// the monthly card and bag space with gold, then its chests; the stone a worn
// legendary waits for and unique pieces with divine points; and with the
// silver the artifacts leave, the star chest (samsara materials, stones and
// shards) and the silver chest. Each purse keeps a reserve for what comes
// back (the card, the next artifact levels).
class ShopModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        if (!every_.due(player.now())) {
            return;
        }
        player.press("ShangDian.RefreshPanel");
        spendGold(player);
        spendDivine(player);
        spendSilver(player);
    }

  private:
    static constexpr int kMaxPerTab = 30;
    static constexpr float kRoomKept = 10;  // bag places left for drops
    static constexpr float kSilverKept = 100000;
    static constexpr float kBagCapLimit = 500;
    static constexpr int kSlots = 5;

    Every every_{600};

    static float price(const LabPlayer& player, int32_t id) {
        for (const ShangPinData& row : player.tables().shangPinExcelData) {
            if (row.shangPinId == id) {
                return row.shangPinMoney;
            }
        }
        return -1;  // not sold by these tables
    }

    static bool roomInBag(const LabPlayer& player) {
        const PlayerSaveData& record = player.record();
        return static_cast<float>(record.playerZhuangBeiBeiBaoLanData.size()) <
               record.yongJiuZiYuanData.equiBageCap - kRoomKept;
    }

    // Presses the good's buy button while `wanted` holds and the purse keeps
    // `kept` after paying; stops at the first refusal.
    template <class Wanted>
    static void buy(LabPlayer& player, int32_t id, const float& purse, float kept, Wanted wanted,
                    int most = kMaxPerTab) {
        const float cost = price(player, id);
        for (int i = 0; cost >= 0 && i < most && purse - cost >= kept && wanted(); ++i) {
            const float before = purse;
            player.press("ShangDian.gouMaiShangPin", {std::to_string(id)});
            player.press("ShangDian.CloseHuoDeKuang");
            if (purse >= before) {
                return;  // refused
            }
        }
    }

    static bool cardEnding(LabPlayer& player) {
        const std::string text = player.scene().actions().panel("YueKa").value("yueKaText", "");
        return text == "未开通月卡" || text == "月卡剩余1天";
    }

    static void spendGold(LabPlayer& player) {
        const YongJiuZiYuanData& y = player.record().yongJiuZiYuanData;
        player.press("ShangDian.ShowJinBiLan");
        buy(player, kArtifact, y.jinBi, 0, [&] {
            return player.record().playerShenQiData.size() < player.tables().shenQiExcelData.size();
        });
        buy(
            player, kMonthCard, y.jinBi, 0, [&] { return cardEnding(player); }, 1);
        buy(player, kBagSpace, y.jinBi, 0, [&] {
            const PlayerSaveData& record = player.record();
            return y.equiBageCap < kBagCapLimit &&
                   static_cast<float>(record.playerZhuangBeiBeiBaoLanData.size()) >=
                       y.equiBageCap - 2 * kRoomKept;
        });
        // Chests only once the lasting goods are bought, and never the card's price.
        if (player.record().playerShenQiData.size() >= player.tables().shenQiExcelData.size()) {
            buy(player, kGoldChest, y.jinBi, std::max(0.0F, price(player, kMonthCard)),
                [&] { return roomInBag(player); });
        }
    }

    // A legendary piece held, worn or in the bag.
    static bool legendaryHeld(const LabPlayer& player) {
        const PlayerSaveData& record = player.record();
        for (const auto* pieces :
             {&record.playerZhuangBeiLanData, &record.playerZhuangBeiBeiBaoLanData}) {
            for (const ZhuangBeiPtr& piece : *pieces) {
                if (piece && piece->dengJie == 4 && piece->pinZhi == 5) {
                    return true;
                }
            }
        }
        return false;
    }

    static bool mythicInEverySlot(const LabPlayer& player) {
        int mythic = 0;
        for (const ZhuangBeiPtr& piece : player.record().playerZhuangBeiLanData) {
            mythic += piece && piece->dengJie == 6 ? 1 : 0;
        }
        return mythic >= kSlots;
    }

    static void spendDivine(LabPlayer& player) {
        const YongJiuZiYuanData& y = player.record().yongJiuZiYuanData;
        player.press("ShangDian.ShowShenBingDianLan");
        // A mythic piece is a legendary, fully enhanced and promoted: a legendary
        // to promote, then the stone, come before anything else.
        const bool building = !mythicInEverySlot(player);
        buy(
            player, kLegendaryPiece, y.shenBingDian, 0,
            [&] { return building && roomInBag(player) && !legendaryHeld(player); }, 1);
        buy(
            player, kPromotionStone, y.shenBingDian, 0,
            [&] { return building && y.zhuangBeiJinShengShi <= 0 && legendaryHeld(player); }, 1);
        buy(
            player, kReforgeStone, y.shenBingDian, 0, [&] { return y.zhuangBeiChongSuShi <= 0; },
            1);
        const float kept = building && y.zhuangBeiJinShengShi <= 0
                               ? std::max(0.0F, price(player, kPromotionStone))
                               : 0;
        buy(
            player, kUniquePiece, y.shenBingDian, kept, [&] { return roomInBag(player); }, 3);
    }

    static void spendSilver(LabPlayer& player) {
        const YongJiuZiYuanData& y = player.record().yongJiuZiYuanData;
        player.press("ShangDian.ShowYinBiLan");
        buy(player, kStarChest, y.yinBi, kSilverKept, [] { return true; });
        buy(player, kSilverChest, y.yinBi, kSilverKept, [&] { return roomInBag(player); });
    }
};

}  // namespace

std::unique_ptr<PlayerModel> makeShopModel() {
    return std::make_unique<ShopModel>();
}

}  // namespace kelvora::lab
