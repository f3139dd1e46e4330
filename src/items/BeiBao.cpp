/*
 * Draws the bag window from the player record, one page at a time, and publishes it as panel and
 * list data. Input arrives as registered actions that lead to one of the two page refreshes. A
 * refresh tidies its bag list first, then rebinds that page's scroll list, updates the fill count
 * and closes the detail and forge views. The scroll lists read the player record through callbacks
 * while binding, and PanelJson later reports the rows they bound, so a change to the bag appears
 * once its page is refreshed.
 */
#include "items/BeiBao.h"

#include "attributes/BonusSources.h"
#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/Equi.h"
#include "items/ItemText.h"

namespace kelvora {

namespace {

std::string Flat(const char* label, float value) {
    return label + FormatFloatFixed(value, 0);
}

// Takes a fraction and prints it as a percentage with two decimals: 0.125 becomes 12.50%.
std::string Rate(const char* label, float value) {
    return label + FormatFloatFixed(value * 100.0F, 2) + "%";
}

}  // namespace

// Each scroll list gets a row counter and a cell filler. Both look the bag up again on every call,
// so they hold no reference that a growing vector could invalidate. The lambdas write
// this->scene() because the constructor's parameter hides the method of that name.
BeiBao::BeiBao(Scene& scene)
    : Controller(scene),
      zhuangBeiScroll_(
          [this] {
              return static_cast<int32_t>(
                  GamePlayer(this->scene()).playerZhuangBeiBeiBaoLanData.size());
          },
          [this](ZhuangBeiShuJuView& cell, int32_t idx) {
              const auto& bag = GamePlayer(this->scene()).playerZhuangBeiBeiBaoLanData;
              // Blanking the cell first means an index outside the bag leaves an empty cell
              // instead of the previous item's data.
              cell = {};
              if (idx >= 0 && static_cast<size_t>(idx) < bag.size()) {
                  cell =
                      this->scene().get<Equi>().InitImg(idx, bag[static_cast<size_t>(idx)], true);
              }
          }),
      caiLiaoScroll_(
          [this] {
              return static_cast<int32_t>(
                  GamePlayer(this->scene()).playerCaiLiaoBeiBaoLanData.size());
          },
          [this](CaiLiaoShuJuView& cell, int32_t idx) {
              const auto& bag = GamePlayer(this->scene()).playerCaiLiaoBeiBaoLanData;
              cell = {};
              if (idx >= 0 && static_cast<size_t>(idx) < bag.size()) {
                  cell = CaiLiaoShuJu(idx, bag[static_cast<size_t>(idx)]);
              }
          }) {
    ActionRegistry& actions = scene.actions();
    actions.add("BeiBao.Show", [this](const ActionArgs&) { Show(); });
    actions.add("BeiBao.RefreshZhuangBeiBeiBao",
                [this](const ActionArgs&) { RefreshZhuangBeiBeiBao(); });
    actions.add("BeiBao.RefreshCaiLiaoBeiBao",
                [this](const ActionArgs&) { RefreshCaiLiaoBeiBao(); });
    actions.addPanel("BeiBao", [this] { return PanelJson(); });
    // The pages as bound at their last refresh, as the list shows them.
    actions.addList("BeiBao.ZhuangBei",
                    {[this] { return zhuangBeiScroll_.totalCount(); },
                     [this](int32_t i) { return viewToJson(zhuangBeiScroll_.row(i)); },
                     ActionRegistry::columnsOf(viewToJson(ZhuangBeiShuJuView{}))});
    actions.addList("BeiBao.CaiLiao",
                    {[this] { return caiLiaoScroll_.totalCount(); },
                     [this](int32_t i) { return viewToJson(caiLiaoScroll_.row(i)); },
                     ActionRegistry::columnsOf(viewToJson(CaiLiaoShuJuView{}))});
}

void BeiBao::Show() {
    Scene& s = scene();
    StartTutorialOnce(s, GamePlayer(s).xinShouJiaoChengData.beiBaoJieMianJiaoCheng, "背包界面教程");
    s.presentation().panel("BeiBao", true);
    RefreshZhuangBeiBeiBao();
}

void BeiBao::RefreshZhuangBeiBeiBao() {
    Scene& s = scene();
    PlayerSaveData& player = GamePlayer(s);
    Equi& equi = s.get<Equi>();
    view_.page = "ZhuangBei";
    // Sorting has to precede the binding below, because each cell is built with its position in
    // the bag and a later sort would leave those positions pointing at other pieces.
    equi.YiJianZhengLi();
    zhuangBeiScroll_.InitBeiBao();
    view_.bagSize = std::to_string(player.playerZhuangBeiBeiBaoLanData.size()) + "/" +
                    FormatFloatGeneral(player.yongJiuZiYuanData.equiBageCap);
    // Worn pieces fill just the slots they name, so a slot whose piece was taken off would keep
    // its old picture without this reset.
    for (ZhuangBeiShuJuView& cell : view_.zhuangBeiLan) {
        cell = {};
    }
    const auto& worn = player.playerZhuangBeiLanData;
    for (size_t p = 0; p < worn.size(); ++p) {
        // The piece's type picks the slot, while p, its position in the worn list, is what InitImg
        // receives. A piece of type 2 at position 0 lands in slot 2 with index 0; a type outside
        // the slots is left out.
        const auto slot = static_cast<int32_t>(worn[p]->zhuangBeiLeiXing);
        if (slot >= 0 && static_cast<size_t>(slot) < view_.zhuangBeiLan.size()) {
            view_.zhuangBeiLan[static_cast<size_t>(slot)] =
                equi.InitImg(static_cast<int32_t>(p), worn[p], false);
        }
    }
    ZhuangBeiJiaChengUI();
    closeSubPanels();
}

void BeiBao::RefreshCaiLiaoBeiBao() {
    Scene& s = scene();
    // Emptied stacks go before the list is bound, so neither the rows nor the stack count below
    // include them.
    s.get<CaiLiao>().CaiLiaoInBeiBaoClear();
    view_.page = "CaiLiao";
    caiLiaoScroll_.InitBeiBao();
    const PlayerSaveData& player = GamePlayer(s);
    view_.bagSize = std::to_string(player.playerCaiLiaoBeiBaoLanData.size()) + "/" +
                    FormatFloatGeneral(player.yongJiuZiYuanData.equiBageCap);
    closeSubPanels();
}

void BeiBao::ZhuangBeiJiaChengUI() {
    const ZhuangBeiShuXingJiaChengData sum = GetChuanDaiRenYiZhuangBeiShuXing(GamePlayer(scene()));
    ZhuangBeiJiaChengView& v = view_.jiaCheng;
    v.maxHP = Flat("生命值+", sum.maxHP);
    v.attack = Flat("攻击力+", sum.attack);
    v.pDef = Flat("法术防御+", sum.pDef);
    v.Def = Flat("物理防御+", sum.Def);
    v.criticalRate = Rate("暴击率+", sum.criticalRate);
    v.criticalDamage = Rate("暴击伤害+", sum.criticalDamage);
    v.hitRate = Rate("命中率+", sum.hitRate);
    v.dodgeRate = Rate("闪避率+", sum.dodgeRate);
    v.STR = Rate("力量+", sum.STR);
    v.AGI = Rate("敏捷+", sum.AGI);
    v.CON = Rate("体质+", sum.CON);
    v.INT = Rate("智力+", sum.INT);
}

void BeiBao::closeSubPanels() {
    Scene& s = scene();
    s.get<Equi>().CloseXiangQing();
    s.get<CaiLiao>().CloseXiangQing();
    if (DaZao* daZao = s.find<DaZao>()) {
        daZao->Close();
    }
}

nlohmann::json BeiBao::PanelJson() const {
    nlohmann::json out = viewToJson(view_);
    // Starting as an array makes an empty page come out as [] and not null.
    nlohmann::json rows = nlohmann::json::array();
    if (view_.page == "CaiLiao") {
        for (int32_t i = 0; i < caiLiaoScroll_.totalCount(); ++i) {
            rows.push_back(viewToJson(caiLiaoScroll_.row(i)));
        }
    } else {
        for (int32_t i = 0; i < zhuangBeiScroll_.totalCount(); ++i) {
            rows.push_back(viewToJson(zhuangBeiScroll_.row(i)));
        }
    }
    out["rows"] = rows;
    return out;
}

}  // namespace kelvora
