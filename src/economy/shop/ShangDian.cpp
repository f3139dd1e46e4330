/*
 * Runs the shop: four tabs, one per currency, and the purchases made on them. Copper purchases go
 * through TongBiGouMai and raise a player value at a fixed price; the other goods go through
 * gouMaiShangPin, whose handlers call Pay, hand over the goods and then open the reward box with
 * Reward. Prices come from shangPinDict, which Start must fill before a purchase can succeed. The
 * tabs and the reward box live in view_ and the three scroll members, which the registered panel
 * and lists read when asked.
 */
#include "economy/shop/ShangDian.h"

#include <functional>

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "core/tables/Lookups.h"
#include "core/text/Texts.h"
#include "economy/DailyRefresh.h"
#include "economy/EconomyContext.h"
#include "engine/Scene.h"
#include "items/DiaoLuoZhuangBei.h"

namespace kelvora {
namespace {

// These names are what PanelJson puts under "lan", so whatever reads the panel depends on their
// spelling. A value outside the four gives an empty string.
const char* LanName(ShangDianLan lan) {
    switch (lan) {
        case ShangDianLan::TongBi:
            return "tongBi";
        case ShangDianLan::YinBi:
            return "yinBi";
        case ShangDianLan::JinBi:
            return "jinBi";
        case ShangDianLan::ShenBingDian:
            return "shenBingDian";
    }
    return "";
}

// One row of a lucky draw: the draw wins the first row whose bound it is
// below; the last row has no bound.
struct DrawRow {
    // Cumulative, not the row's own chance: a row's chance is its bound minus the bound of the row
    // before.
    float bound;
    // Grants the prize and returns the text for the reward box. It runs for the winning row alone,
    // so building the table gives nothing away.
    std::function<std::string()> reward;
};

// The copper tab: one price for each of the four permanent increases.
constexpr float kTongBiPrice = 10000;
// Points at the field to raise, so that one purchase routine serves the four increases.
struct TongBiIncrease {
    float PlayerData::*field;
    float amount;
    const char* text;
};
// The order is the button order: button x buys entry x - 1. The text repeats the amount, so change
// both together.
constexpr std::array<TongBiIncrease, 4> kTongBiIncreases{{
    {&PlayerData::attack, 1000, "提升1000点攻击力"},
    {&PlayerData::Def, 700, "提升700点物理防御"},
    {&PlayerData::pDef, 500, "提升500点魔法防御"},
    {&PlayerData::maxHP, 10000, "提升10000点生命值"},
}};

// Rows need ascending bounds, and there must be at least one row. In Buy50101 a draw of 0.07 is
// not below 0.05 but is below 0.10, so it wins the second row. The last row's bound is not read,
// so a draw of exactly 1 still wins something.
std::string Draw(float r, const std::vector<DrawRow>& rows) {
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (r < rows[i].bound) {
            return rows[i].reward();
        }
    }
    return rows.back().reward();
}

}  // namespace

// Keeps the rows from firstId_ to lastId_, both included, in table order. The old rows and cells
// are dropped first, so showing a tab again does not double its goods.
void ShangDianPackageScroll::Init(const std::vector<ShangPinData>& table) {
    shangPinList_.clear();
    for (const ShangPinData& row : table) {
        if (row.shangPinId >= firstId_ && row.shangPinId <= lastId_) {
            shangPinList_.push_back(row);
        }
    }
    totalCount_ = static_cast<int32_t>(shangPinList_.size());
    cells_.clear();
    for (int32_t i = 0; i < totalCount_; ++i) {
        cells_.push_back(InitImg(i, shangPinList_[static_cast<size_t>(i)]));
    }
}

ShangPinShuJu ShangDianPackageScroll::InitImg(int32_t index, const ShangPinData& data) {
    ShangPinShuJu cell;
    cell.index = index;
    cell.shangPinId = data.shangPinId;
    cell.shangPinTuPian = fmt::format("icon/{}", data.shangPinId);
    cell.shangPinWaiKuang = fmt::format("icon/{}", data.shangPinWaiKuangId);
    cell.shangPinNameText = data.shangPinName;
    const std::string price = FloatText(data.shangPinMoney);
    // The id block decides the currency shown: 50203 lies in the gold block, so its price is
    // followed by 金币. The suffix is display text only; what is charged depends on the Currency
    // each handler gives to Pay, and the two must agree. An id outside the three blocks gets no
    // price text.
    if (data.shangPinId >= 50100 && data.shangPinId <= 50199) {
        cell.shangPinMoneyText = price + "银币";
    } else if (data.shangPinId >= 50200 && data.shangPinId <= 50299) {
        cell.shangPinMoneyText = price + "金币";
    } else if (data.shangPinId >= 50300 && data.shangPinId <= 50399) {
        cell.shangPinMoneyText = price + "神兵点";
    }
    cell.shangPinJianJieText = data.shangPinJianJie;
    return cell;
}

// The callbacks keep this and the addresses of the tab members, so the object must stay alive and
// in place for as long as they can be called.
ShangDian::ShangDian(Scene& scene) : Controller(scene) {
    ActionRegistry& a = scene.actions();
    a.add("ShangDian.RefreshPanel", [this](const ActionArgs&) { RefreshPanel(); });
    a.add("ShangDian.ShowTongBiLan", [this](const ActionArgs&) { ShowTongBiLan(); });
    a.add("ShangDian.ShowYinBiLan", [this](const ActionArgs&) { ShowYinBiLan(); });
    a.add("ShangDian.ShowJinBiLan", [this](const ActionArgs&) { ShowJinBiLan(); });
    a.add("ShangDian.ShowShenBingDianLan", [this](const ActionArgs&) { ShowShenBingDianLan(); });
    a.add("ShangDian.TongBiGouMai",
          [this](const ActionArgs& args) { TongBiGouMai(ActionRegistry::argInt(args, 0)); });
    a.add("ShangDian.gouMaiShangPin",
          [this](const ActionArgs& args) { gouMaiShangPin(ActionRegistry::argInt(args, 0)); });
    a.add("ShangDian.CloseHuoDeKuang", [this](const ActionArgs&) { CloseHuoDeKuang(); });
    a.addPanel("ShangDian", [this] { return PanelJson(); });
    // The card's days for the profile, which has no card of its own.
    a.addPanel("YueKa", [this] {
        return nlohmann::json{
            {"yueKaText", YueKaText(GamePlayer(this->scene()), GameSeenNow(this->scene()))}};
    });
    // Buttons are numbered from 1, as TongBiGouMai expects.
    for (size_t i = 0; i < kTongBiIncreases.size(); ++i) {
        view_.tongBiShangPin[i] = {static_cast<int32_t>(i) + 1, kTongBiIncreases[i].text,
                                   FloatText(kTongBiPrice) + "铜币"};
    }
    // The silver, gold and divine tabs as filled when last shown.
    const ShangDianPackageScroll* tabs[] = {&yinBi_, &jinBi_, &shenBingDian_};
    for (int n = 1; n <= 3; ++n) {
        const ShangDianPackageScroll* tab = tabs[n - 1];
        // The lambdas copy the pointer, since the tabs array ends with the constructor. They read
        // the cells at the time of the call, so a list follows each later Init. at() throws on an
        // index beyond the cells.
        a.addList(
            "ShangDian." + std::to_string(n),
            {[tab] { return static_cast<int32_t>(tab->cells().size()); },
             [tab](int32_t i) { return viewToJson(tab->cells().at(static_cast<size_t>(i))); }});
    }
}

// Maps each good's id to its price for Pay. Should an id appear twice in the table, the later
// row's price counts.
void ShangDian::Start() {
    shangPinDict.clear();
    for (const ShangPinData& row : GameTables(scene()).shangPinExcelData) {
        shangPinDict[row.shangPinId] = row.shangPinMoney;
    }
}

void ShangDian::RefreshPanel() {
    ShowTongBiLan();
}

// The balance text is made here and does not follow the purse by itself, so code that changes the
// copper has to call this again, as TongBiGouMai does.
void ShangDian::ShowTongBiLan() {
    view_.lan = ShangDianLan::TongBi;
    view_.TongBiText = fmt::format("铜币:{}", Trunc64(LinShi(GamePlayer(scene())).tongBi));
}

// The goods are rebuilt from the table on each showing. The other tabs keep what they last held,
// so their lists stay readable.
void ShangDian::ShowYinBiLan() {
    view_.lan = ShangDianLan::YinBi;
    yinBi_.Init(GameTables(scene()).shangPinExcelData);
}

void ShangDian::ShowJinBiLan() {
    view_.lan = ShangDianLan::JinBi;
    jinBi_.Init(GameTables(scene()).shangPinExcelData);
}

void ShangDian::ShowShenBingDianLan() {
    view_.lan = ShangDianLan::ShenBingDian;
    shenBingDian_.Init(GameTables(scene()).shangPinExcelData);
}

// Both refusals come before the deduction, so a failed call changes no balance. Exactly 10000
// copper is enough and leaves 0. With x = 2 the second entry applies and Def rises by 700.
void ShangDian::TongBiGouMai(int32_t x) {
    PlayerSaveData& player = GamePlayer(scene());
    float& tongBi = LinShi(player).tongBi;
    if (tongBi < kTongBiPrice) {
        GameTip(scene(), "铜币不足");
        return;
    }
    // Only the four buttons exist; another x would take the coins for nothing.
    if (x < 1 || x > static_cast<int32_t>(kTongBiIncreases.size())) {
        return;
    }
    tongBi -= kTongBiPrice;
    const TongBiIncrease& increase = kTongBiIncreases[static_cast<size_t>(x - 1)];
    player.playerData.*increase.field += increase.amount;
    GameTip(scene(), increase.text);
    ShowTongBiLan();
}

// Each good has its own handler, so a new table row also needs a case here before it can be
// bought. The shared BuyEquipment covers the goods that differ only in the grades and the label.
void ShangDian::gouMaiShangPin(int32_t shangPinId) {
    GameClickSound(scene());
    switch (shangPinId) {
        case 50101:
            Buy50101();
            break;
        case 50102:
            Buy50102();
            break;
        case 50201:
            Buy50201();
            break;
        case 50202:
            Buy50202();
            break;
        case 50203:
            Buy50203();
            break;
        case 50204:
            Buy50204();
            break;
        case 50301:
            // The two numbers go to AddEquipment as dengJie and pinZhi, and the label must fit
            // them: 5 and 6 stand for 独特装备 here and in Buy50101. -1 is passed where the label
            // promises nothing about that value.
            BuyEquipment(50301, -1, -1, "随机装备x1");
            break;
        case 50302:
            BuyEquipment(50302, 4, 5, "随机传说装备x1");
            break;
        case 50303:
            BuyEquipment(50303, 5, 6, "随机独特装备x1");
            break;
        case 50304:
            Buy50304();
            break;
        case 50305:
            Buy50305();
            break;
        default:
            scene().info("未知商品");
            break;
    }
    // One request serves all the cases, so the handlers do not save by themselves. It is also made
    // after a refusal or an unknown id.
    RequestSave(scene());
}

void ShangDian::CloseHuoDeKuang() {
    view_.huoDeKuangVisible = false;
}

// Returns a reference into the save data, so that Pay's subtraction changes the player's real
// balance and not a copy.
float& ShangDian::Purse(Currency currency) {
    YongJiuZiYuanData& y = GamePlayer(scene()).yongJiuZiYuanData;
    switch (currency) {
        case Currency::YinBi:
            return y.yinBi;
        case Currency::JinBi:
            return y.jinBi;
        case Currency::ShenBingDian:
            break;
    }
    return y.shenBingDian;
}

// Takes the price and returns true, or changes nothing and returns false. The caller works out
// `allowed` before the call, while nothing has been paid, and must deliver the goods after true.
// The purse is tested before `allowed`, so a player with too little money and a full bag is told
// about the money. A balance equal to the price is enough.
bool ShangDian::Pay(int32_t id, Currency currency, bool allowed, const char* refusal) {
    const auto price = shangPinDict.find(id);
    // A handler whose good has no table row has no price: nothing is sold.
    if (price == shangPinDict.end()) {
        scene().info("未知商品");
        return false;
    }
    float& purse = Purse(currency);
    if (purse < price->second) {
        // Indexed by the enum value, so the order must match Currency: silver, gold, divine
        // points.
        static constexpr const char* kShort[] = {"银币不足", "金币不足", "神兵点不足"};
        GameTip(scene(), kShort[static_cast<int>(currency)]);
        return false;
    }
    if (!allowed) {
        GameTip(scene(), refusal);
        return false;
    }
    purse -= price->second;
    return true;
}

// The text comes from the handler after the goods are given. The box is opened both in the view
// and through the presentation; CloseHuoDeKuang clears the view's flag.
void ShangDian::Reward(std::string text) {
    view_.huoDeKuangText = std::move(text);
    view_.huoDeKuangVisible = true;
    scene().presentation().panel("HuoDeKuang", true);
}

// Does not look at the bag's space: the handlers that can give equipment ask BeiBaoIsFull before
// payment, and one free place is enough for the single piece. An empty result adds nothing.
void ShangDian::AddEquipment(int32_t dengJie, int32_t pinZhi) {
    ZhuangBeiPtr piece = DiaoLuoZhuangBei(scene()).InitAndGet(dengJie, pinZhi);
    if (piece) {
        GamePlayer(scene()).playerZhuangBeiBeiBaoLanData.push_back(std::move(piece));
    }
}

void ShangDian::AddCaiLiao(int32_t id, float cnt) {
    AddCaiLiaoToBag(GamePlayer(scene()), GameTables(scene()), id, cnt);
}

// Compares counts, not ids, so it relies on the owned list holding no artifact twice. With an
// empty table it is true, which keeps callers from asking for an artifact that cannot exist.
bool ShangDian::AllShenQiOwned() const {
    return GamePlayer(scene()).playerShenQiData.size() >=
           GameTables(scene()).shenQiExcelData.size();
}

// Draws ids of the form 5000 + k until GetShenQi yields an artifact. Nothing else ends the loop,
// so callers must first make sure with AllShenQiOwned that one is still to be had.
void ShangDian::AddRandomShenQi() {
    PlayerSaveData& player = GamePlayer(scene());
    const Tables& tables = GameTables(scene());
    const auto n = static_cast<int32_t>(tables.shenQiExcelData.size());
    for (;;) {
        const int32_t k = scene().random().rangeInt(1, n + 1);
        if (auto shenQi = GetShenQi(tables, player, 5000 + k)) {
            player.playerShenQiData.push_back(std::move(*shenQi));
            return;
        }
    }
}

// The bag is checked before payment although some prizes need no place, because the prize is not
// known until the draw. The bounds give 5% silver, 5% for 独特装备, 30% for tier four, 40% for tier
// three and 20% for the five enhancement stones together.
void ShangDian::Buy50101() {
    PlayerSaveData& player = GamePlayer(scene());
    if (!Pay(50101, Currency::YinBi, !BeiBaoIsFull(player), "请预留一格背包格")) {
        return;
    }
    // Builds a reward that does its work when called, not here. The label is kept as a pointer, so
    // pass string literals, which outlive the call.
    auto equip = [this](int32_t d, int32_t p, const char* text) {
        return [this, d, p, text] {
            AddEquipment(d, p);
            return std::string(text);
        };
    };
    auto stone = [this](int32_t id, float cnt, const char* text) {
        return [this, id, cnt, text] {
            AddCaiLiao(id, cnt);
            return std::string(text);
        };
    };
    const float r = scene().random().rangeFloat(0, 1);
    Reward(Draw(r, {{0.05F,
                     [&player] {
                         player.yongJiuZiYuanData.yinBi += 15000;
                         return std::string("银币x15000");
                     }},
                    {0.10F, equip(5, 6, "独特装备x1")},
                    {0.40F, equip(4, -1, "四阶装备x1")},
                    {0.80F, equip(3, -1, "三阶装备x1")},
                    {0.85F, stone(40008, 200, "一级装备强化石x200")},
                    {0.90F, stone(40009, 200, "二级装备强化石x200")},
                    {0.94F, stone(40010, 100, "三级装备强化石x100")},
                    {0.98F, stone(40011, 100, "四级装备强化石x100")},
                    {1, stone(40012, 50, "五级装备强化石x50")}}));
}

// No prize here is equipment, so the bag is not checked. The seven hearts share 50% of the draws,
// the five enhancement stones 45% and the fragments the last 5%.
void ShangDian::Buy50102() {
    PlayerSaveData& player = GamePlayer(scene());
    if (!Pay(50102, Currency::YinBi, true, "")) {
        return;
    }
    auto stone = [this](int32_t id, float cnt, const char* text) {
        return [this, id, cnt, text] {
            AddCaiLiao(id, cnt);
            return std::string(text);
        };
    };
    const float r = scene().random().rangeFloat(0, 1);
    Reward(Draw(r, {{0.15F, stone(40001, 1500, "摇光之心x1500")},
                    {0.25F, stone(40002, 500, "开阳之心x500")},
                    {0.30F, stone(40003, 300, "玉衡之心x300")},
                    {0.35F, stone(40004, 200, "天权之心x200")},
                    {0.40F, stone(40005, 100, "天玑之心x100")},
                    {0.45F, stone(40006, 50, "天璇之心x50")},
                    {0.50F, stone(40007, 30, "天枢之心x30")},
                    {0.65F, stone(40008, 300, "一级装备强化石x300")},
                    {0.75F, stone(40009, 200, "二级装备强化石x200")},
                    {0.85F, stone(40010, 100, "三级装备强化石x100")},
                    {0.90F, stone(40011, 70, "四级装备强化石x70")},
                    {0.95F, stone(40012, 50, "五级装备强化石x50")},
                    {1, [&player] {
                         player.yongJiuZiYuanData.shenYunSuiPian += 50;
                         return std::string("神陨碎片x50");
                     }}}));
}

// The last two rows give equipment in 80% of the draws, from 0.20 up, hence the bag check before
// payment. The gold and artifact rows take 5% and 2%.
void ShangDian::Buy50201() {
    PlayerSaveData& player = GamePlayer(scene());
    if (!Pay(50201, Currency::JinBi, !BeiBaoIsFull(player), "请至少预留一格背包格")) {
        return;
    }
    YongJiuZiYuanData& y = player.yongJiuZiYuanData;
    // Keeps a reference to the field in the save data. That is sound because the reward runs
    // inside this call, while the player's data is still there.
    auto add = [](float& field, float amount, const char* text) {
        return [&field, amount, text] {
            field += amount;
            return std::string(text);
        };
    };
    auto equip = [this](int32_t d, const char* text) {
        return [this, d, text] {
            AddEquipment(d, -1);
            return std::string(text);
        };
    };
    const float r = scene().random().rangeFloat(0, 1);
    Reward(Draw(r, {{0.05F, add(y.jinBi, 1200, "金币x1200")},
                    {0.07F,
                     [this, &y] {
                         // Without this branch AddRandomShenQi would search forever once nothing
                         // is left to win. The gold replaces the artifact and the text says so.
                         if (AllShenQiOwned()) {
                             y.jinBi += 1000;
                             return std::string("已获得所有神器\n奖励转化为金币x1000");
                         }
                         AddRandomShenQi();
                         return std::string("随机神器x1");
                     }},
                    {0.13F, add(y.zhuangBeiChongSuShi, 1, "装备重塑石x1")},
                    {0.15F, add(y.zhuangBeiJinShengShi, 1, "装备晋升石x1")},
                    {0.20F, add(y.shenYunSuiPian, 100, "神陨碎片x100")},
                    {0.50F, equip(4, "四阶装备x1")},
                    {1, equip(3, "三阶装备x1")}}));
}

void ShangDian::Buy50202() {
    if (!Pay(50202, Currency::JinBi, true, "")) {
        return;
    }
    // The card is extended before RefreshCardTime runs, so the refresh works with the new term.
    ExtendMonthCard(GamePlayer(scene()), GameSeenNow(scene()));
    RefreshCardTime(scene());
    Reward("30天月卡效果");
}

void ShangDian::Buy50203() {
    YongJiuZiYuanData& y = GamePlayer(scene()).yongJiuZiYuanData;
    // The limit is tested on the size before the purchase: at 490 it is allowed and gives 500, and
    // the next one is refused.
    if (!Pay(50203, Currency::JinBi, y.equiBageCap < 500, "已达初级扩容上限")) {
        return;
    }
    y.equiBageCap += 10;
    Reward("背包格x10");
}

void ShangDian::Buy50204() {
    // Refusing here protects the player's gold and also guarantees that the search in
    // AddRandomShenQi can end.
    if (!Pay(50204, Currency::JinBi, !AllShenQiOwned(), "已获得全部神器")) {
        return;
    }
    AddRandomShenQi();
    Reward("随机神器x1");
}

// Shared by goods 50301 to 50303, which are all paid in divine points and give one piece each.
void ShangDian::BuyEquipment(int32_t id, int32_t dengJie, int32_t pinZhi, const char* text) {
    if (!Pay(id, Currency::ShenBingDian, !BeiBaoIsFull(GamePlayer(scene())),
             "请至少预留一格背包格")) {
        return;
    }
    AddEquipment(dengJie, pinZhi);
    Reward(text);
}

// The stone is a counter in the permanent resources, not a bag item, so a full bag is no obstacle.
// Buy50305 works the same way.
void ShangDian::Buy50304() {
    if (!Pay(50304, Currency::ShenBingDian, true, "")) {
        return;
    }
    GamePlayer(scene()).yongJiuZiYuanData.zhuangBeiChongSuShi += 1;
    Reward("装备重塑石x1");
}

void ShangDian::Buy50305() {
    if (!Pay(50305, Currency::ShenBingDian, true, "")) {
        return;
    }
    GamePlayer(scene()).yongJiuZiYuanData.zhuangBeiJinShengShi += 1;
    Reward("装备晋升石x1");
}

// The tabs' goods are their lists' ("ShangDian.1" … "ShangDian.3").
nlohmann::json ShangDian::PanelJson() const {
    nlohmann::json j = viewToJson(view_);
    // Set after viewToJson so that the tab's name replaces whatever the view wrote under this key.
    // The card text is worked out on each call because the remaining time changes without a
    // purchase.
    j["lan"] = LanName(view_.lan);
    j["yueKaText"] = YueKaText(GamePlayer(scene()), GameSeenNow(scene()));
    return j;
}

}  // namespace kelvora
