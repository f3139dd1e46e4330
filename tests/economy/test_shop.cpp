/*
 * Buys goods through gouMaiShangPin and TongBiGouMai in a test scene and checks what left the
 * purses, what reached the player's data and which text was shown. Each test builds its own Shop,
 * and loops over goods or draws build one per row, so purses and bag start fresh. Random outcomes
 * have to be scripted on s.random before the purchase, because the draw happens inside that call.
 * Reading tips() also empties it, so a later check sees just the tips added since the last one.
 */
#include <gtest/gtest.h>

#include "economy/shop/ShangDian.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::At;
using testing::World;

// World is the base, so scene exists before shop is bound to what add() returns. start() runs in
// the constructor body, once the shop is in the scene; tests change the player's data after that.
struct Shop : World {
    Shop() : shop(scene.add<ShangDian>()) { scene.start(); }
    YongJiuZiYuanData& y() { return player().yongJiuZiYuanData; }
    // Clears first, so the bag holds exactly the given number of pieces. Each slot gets its own
    // object, not one pointer shared by all slots.
    void fillBag(size_t pieces) {
        player().playerZhuangBeiBeiBaoLanData.clear();
        for (size_t i = 0; i < pieces; ++i) {
            player().playerZhuangBeiBeiBaoLanData.push_back(std::make_shared<ZhuangBeiData>());
        }
    }
    ShangDian& shop;
};

// Buys twice on one fixture: one unit short, then with the exact price. For 50203 that is 99 gold,
// refused with 99 left, then 100 gold, accepted with 0 left.
TEST(ShopTest, PriceMustBeCoveredExactly) {
    struct {
        int32_t id;
        // A pointer to member lets one loop body read and set a different currency for each row.
        float YongJiuZiYuanData::*purse;
        float price;
        const char* shortTip;
    } cases[] = {
        {50203, &YongJiuZiYuanData::jinBi, 100, "金币不足"},
        {50304, &YongJiuZiYuanData::shenBingDian, 200, "神兵点不足"},
        {50102, &YongJiuZiYuanData::yinBi, 5000, "银币不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Shop s;
        s.random->otherwiseFloat(0.99F);
        s.y().*c.purse = c.price - 1;
        s.shop.gouMaiShangPin(c.id);
        EXPECT_EQ(s.tips(), std::vector<std::string>{c.shortTip});
        EXPECT_FLOAT_EQ(s.y().*c.purse, c.price - 1);
        // Must still be hidden here, or seeing it visible after the second purchase would prove
        // nothing.
        EXPECT_FALSE(s.shop.view().huoDeKuangVisible);

        s.y().*c.purse = c.price;
        s.shop.gouMaiShangPin(c.id);
        EXPECT_TRUE(s.tips().empty());
        EXPECT_FLOAT_EQ(s.y().*c.purse, 0);
        EXPECT_TRUE(s.shop.view().huoDeKuangVisible);
    }
}

// Money is ample in each row, so the full bag is the one reason left to refuse.
TEST(ShopTest, PreconditionsRefuseBeforePaying) {
    struct {
        int32_t id;
        const char* tip;
    } cases[] = {
        {50101, "请预留一格背包格"},     {50201, "请至少预留一格背包格"},
        {50301, "请至少预留一格背包格"}, {50302, "请至少预留一格背包格"},
        {50303, "请至少预留一格背包格"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Shop s;
        // The values go by member order: each of the three purses gets 100000 and the bag capacity
        // gets 3, which fillBag(3) then uses up.
        s.y() = {100000, 100000, 3, 100000, 0, 0, 0, 0};
        s.fillBag(3);
        s.shop.gouMaiShangPin(c.id);
        EXPECT_EQ(s.tips(), std::vector<std::string>{c.tip});
        // Adding up the three purses catches a charge in any of them, so a row need not say which
        // currency its goods cost.
        EXPECT_FLOAT_EQ(s.y().yinBi + s.y().jinBi + s.y().shenBingDian, 300000);
        // The refusal comes before the first draw, so a purchase that fails does not use up random
        // numbers.
        EXPECT_EQ(s.random->drawsMade(), 0);
    }
}

// The reward lands in the material bag, so an equipment capacity of 0 does not block the sale.
TEST(ShopTest, MaterialChestSellsWithAFullBag) {
    Shop s;
    s.y().yinBi = 5000;
    s.y().equiBageCap = 0;
    s.random->thenFloat(0.15F);  // the first bound is not reached from below
    s.shop.gouMaiShangPin(50102);
    EXPECT_EQ(s.shop.view().huoDeKuangText, "开阳之心x500");
    ASSERT_EQ(s.player().playerCaiLiaoBeiBaoLanData.size(), 1U);
    EXPECT_EQ(s.player().playerCaiLiaoBeiBaoLanData[0].caiLiaoId, 40002);
    EXPECT_FLOAT_EQ(s.player().playerCaiLiaoBeiBaoLanData[0].caiLiaoNumb, 500);
}

// A range includes its lower bound and excludes its upper one: 0.0499 still pays silver, 0.05 is
// already the next reward. A draw of exactly 1 still falls in the last range.
TEST(ShopTest, SilverDrawBoundaries) {
    struct {
        float r;
        const char* text;
    } cases[] = {
        {0, "银币x15000"},
        {0.0499F, "银币x15000"},
        {0.05F, "独特装备x1"},
        {0.8F, "一级装备强化石x200"},
        {0.98F, "五级装备强化石x50"},
        {1, "五级装备强化石x50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        Shop s;
        s.y().yinBi = 10000;
        // The first float picks the reward; the fallback values serve whatever is drawn after it,
        // such as the rolls for a piece of equipment.
        s.random->thenFloat(c.r).otherwiseFloat(0.5F).otherwiseInt(0);
        s.shop.gouMaiShangPin(50101);
        EXPECT_EQ(s.shop.view().huoDeKuangText, c.text);
    }
    Shop s;
    s.y().yinBi = 10000;
    s.random->thenFloat(0.01F);
    s.shop.gouMaiShangPin(50101);
    // The price of 10000 empties the purse before the reward arrives: 10000 - 10000 + 15000.
    EXPECT_FLOAT_EQ(s.y().yinBi, 15000);
}

TEST(ShopTest, BagExtensionStopsAtFiveHundred) {
    Shop s;
    s.y().jinBi = 1000;
    s.y().equiBageCap = 490;
    s.shop.gouMaiShangPin(50203);
    // Only 500 - 490 = 10 slots fit under the limit, and the text names that clipped amount.
    EXPECT_FLOAT_EQ(s.y().equiBageCap, 500);
    EXPECT_EQ(s.shop.view().huoDeKuangText, "背包格x10");
    s.shop.gouMaiShangPin(50203);
    EXPECT_EQ(s.tips(), std::vector<std::string>{"已达初级扩容上限"});
    // One price of 100 is gone after two attempts, so the refusal at the limit was free.
    EXPECT_FLOAT_EQ(s.y().jinBi, 900);
}

TEST(ShopTest, RandomArtifactRedrawsUntilOneIsMissing) {
    Shop s;
    s.y().jinBi = 3000;
    for (int32_t id : {5001, 5003}) {
        ShenQiData owned;
        owned.shenQiId = id;
        s.player().playerShenQiData.push_back(owned);
    }
    // Draws 5001, 5003 (owned), then 5002.
    s.random->thenInt(1).thenInt(3).thenInt(2);
    s.shop.gouMaiShangPin(50204);
    ASSERT_EQ(s.player().playerShenQiData.size(), 3U);
    EXPECT_EQ(s.player().playerShenQiData.back().shenQiId, 5002);
    EXPECT_EQ(s.shop.view().huoDeKuangText, "随机神器x1");
    // Redrawing past the two owned artifacts costs nothing extra: 3000 - 1000.
    EXPECT_FLOAT_EQ(s.y().jinBi, 2000);

    // Every artifact owned: the chest is refused, the gold draw pays gold.
    s.shop.gouMaiShangPin(50204);
    EXPECT_EQ(s.tips(), std::vector<std::string>{"已获得全部神器"});
    EXPECT_FLOAT_EQ(s.y().jinBi, 2000);
    s.random->thenFloat(0.06F);
    s.shop.gouMaiShangPin(50201);
    EXPECT_EQ(s.shop.view().huoDeKuangText, "已获得所有神器\n奖励转化为金币x1000");
    EXPECT_FLOAT_EQ(s.y().jinBi, 2000 - 300 + 1000);
    // Nothing left in the script means all three ints were drawn, so the owned artifacts really
    // came up and were rejected.
    EXPECT_EQ(s.random->remaining(), 0U);
}

TEST(ShopTest, MonthCardExtendsFromItsEnd) {
    Shop s;
    const DateTime now = s.host.localNow();
    // Enough gold for the two cards bought below, at 680 each.
    s.y().jinBi = 680 * 2;
    s.player().playerShenMiLiLiangData.KaLeiData.monthEndTime = now.addDays(10);
    // A copy taken before the purchase: the card's extra ads must not change the counters of the
    // current day.
    const MeiRiRenWuData today = s.player().meiRiRenWuData;
    s.shop.gouMaiShangPin(50202);
    // A reference, so the check after the second purchase reads the new end date.
    const KaLeiData& card = s.player().playerShenMiLiLiangData.KaLeiData;
    EXPECT_EQ(card.monthEndTime, now.addDays(40));
    EXPECT_TRUE(card.isMonth);
    EXPECT_EQ(card.yueKaNeiRong.guangGaoCntExt, 5);
    EXPECT_EQ(s.player().meiRiRenWuData, today);
    EXPECT_EQ(s.shop.view().huoDeKuangText, "30天月卡效果");

    s.host.setLocalNow(now.addDays(50));
    s.shop.gouMaiShangPin(50202);
    // The first card ended on day 40 and the clock stands at day 50, so the 30 days count from the
    // clock: 50 + 30 = 80.
    EXPECT_EQ(card.monthEndTime, now.addDays(80));
}

TEST(ShopTest, CopperBuysBaseAttributes) {
    Shop s;
    LinShiZiYuanData& linShi = *s.player().linShiZiYuanData;
    linShi.tongBi = 9999;
    s.shop.TongBiGouMai(1);
    EXPECT_EQ(s.tips(), std::vector<std::string>{"铜币不足"});
    linShi.tongBi = 40000;
    // A copy, so the gains below are measured against the attributes before the four purchases,
    // whatever they start at.
    const PlayerData before = s.player().playerData;
    for (int x = 1; x <= 4; ++x) {
        s.shop.TongBiGouMai(x);
    }
    EXPECT_EQ(s.tips(), (std::vector<std::string>{"提升1000点攻击力", "提升700点物理防御",
                                                  "提升500点魔法防御", "提升10000点生命值"}));
    EXPECT_FLOAT_EQ(s.player().playerData.attack, before.attack + 1000);
    EXPECT_FLOAT_EQ(s.player().playerData.Def, before.Def + 700);
    EXPECT_FLOAT_EQ(s.player().playerData.pDef, before.pDef + 500);
    EXPECT_FLOAT_EQ(s.player().playerData.maxHP, before.maxHP + 10000);
    // Four purchases at 10000 use up the 40000 exactly.
    EXPECT_EQ(s.shop.view().TongBiText, "铜币:0");

    // The four buttons carry what they buy and the price the purchase takes.
    const nlohmann::json buttons = s.scene.actions().panel("ShangDian")["tongBiShangPin"];
    ASSERT_EQ(buttons.size(), 4U);
    const char* names[] = {"提升1000点攻击力", "提升700点物理防御", "提升500点魔法防御",
                           "提升10000点生命值"};
    for (size_t i = 0; i < 4; ++i) {
        // x counts from 1 and is the argument that TongBiGouMai takes, while the array counts from
        // 0.
        EXPECT_EQ(buttons[i]["x"], static_cast<int>(i) + 1);
        EXPECT_EQ(buttons[i]["shangPinNameText"], names[i]);
        EXPECT_EQ(buttons[i]["shangPinMoneyText"], "10000铜币");
    }
}

TEST(ShopTest, TabsListTheirRangeAndUnknownGoodsOnlyLog) {
    Shop s;
    s.shop.ShowShenBingDianLan();
    const auto& cells = s.shop.shenBingDianList().cells();
    ASSERT_EQ(cells.size(), 5U);
    EXPECT_EQ(cells[0].shangPinMoneyText, "100神兵点");
    EXPECT_EQ(cells[0].shangPinTuPian, "icon/50301");
    s.shop.ShowYinBiLan();
    EXPECT_EQ(s.shop.yinBiList().totalCount(), 2);
    // ProvideData counts from 0, so this is the second and last silver row, 50102.
    EXPECT_EQ(s.shop.yinBiList().ProvideData(1).shangPinMoneyText, "5000银币");
    EXPECT_EQ(s.shop.PanelJson()["lan"], "yinBi");

    s.shop.gouMaiShangPin(9001);
    EXPECT_TRUE(s.host.logged("未知商品"));
}

}  // namespace
}  // namespace kelvora
