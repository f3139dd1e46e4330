/*
 * Gates the rebirth, artifact and campaign panels, and fills the contribution panel. The same
 * three predicates decide both the lock JSON shown on the menu cards and whether a button's
 * handler proceeds, so a card and its button agree. An open handler sets flags in view_, shows the
 * panel through the presentation layer, then lets the feature's controller refresh if the scene
 * has one. Hide callbacks from PanelAnimation clear those flags again; without that controller
 * they stay set.
 */
#include "progression/OpenLimit.h"

#include <algorithm>

#include "attributes/BonusSources.h"
#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/tutorial/TutorialManager.h"
#include "progression/ProgressionContext.h"
#include "progression/Reincarnation.h"
#include "progression/ShenQi.h"

namespace kelvora {
namespace {

// A rebirth resets the level, so the count alone keeps the gate open afterwards: level 1 with one
// rebirth passes, level 99 with none does not.
bool RebirthOpen(const PlayerSaveData& player) {
    return player.zhuanShengData.reincarnationCnt > 0 || player.playerData.level >= 100;
}

bool ArtifactsOpen(const PlayerSaveData& player) {
    return !player.playerShenQiData.empty();
}

bool CampaignOpen(const PlayerSaveData& player) {
    return player.zhuanShengData.reincarnationCnt > 4;
}

// An open gate gets an empty condition, so the unlock text and the lock never contradict each
// other.
nlohmann::json Gate(bool open, std::string condition) {
    return {{"locked", !open}, {"condition", open ? std::string() : std::move(condition)}};
}

}  // namespace

// The keys must match the action names registered in the OpenLimit constructor, since each card
// finds its lock by action. The condition texts are built even for open gates and then dropped.
nlohmann::json MenuLocksJson(const PlayerSaveData& player) {
    return {
        {"OpenLimit.zhuanShengOpen",
         Gate(RebirthOpen(player),
              "100级开启（当前" + FloatText(player.playerData.level) + "级）")},
        {"OpenLimit.shenQiOpen", Gate(ArtifactsOpen(player), "获得神器后开启")},
        {"OpenLimit.zhengZhanOpen",
         Gate(CampaignOpen(player), "转生5次开启（当前" +
                                        std::to_string(player.zhuanShengData.reincarnationCnt) +
                                        "次）")},
    };
}

OpenLimit::OpenLimit(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("OpenLimit.zhuanShengOpen", [this](const ActionArgs&) { zhuanShengOpen(); });
    actions.add("OpenLimit.shenQiOpen", [this](const ActionArgs&) { shenQiOpen(); });
    actions.add("OpenLimit.zhengZhanOpen", [this](const ActionArgs&) { zhengZhanOpen(); });
    actions.addPanel("OpenLimit", [this] { return viewToJson(view_); });
    // Evaluated at each request, so locks follow the save without a refresh. The explicit this->
    // is needed because plain scene would name the constructor's parameter.
    actions.addPanel("GongNengSuo", [this] { return MenuLocksJson(GamePlayer(this->scene())); });
    // The flags follow the panels: a tab switch (a rebirth returns to the
    // main tab) hides the menu and its feature panels without asking here.
    if (auto* panels = scene.find<PanelAnimation>()) {
        // Hiding the whole menu resets all four flags; hiding one feature panel clears just its
        // own and leaves gongNengZhuJieMian set.
        panels->onHidden("GongNeng", [this] { view_ = {}; });
        panels->onHidden("zhuanShengJieMian", [this] { view_.zhuanShengJieMian = false; });
        panels->onHidden("shenQiJieMian", [this] { view_.shenQiJieMian = false; });
        panels->onHidden("zhengZhanJieMian", [this] { view_.zhengZhanJieMian = false; });
    }
}

void OpenLimit::zhuanShengOpen() {
    const PlayerSaveData& player = GamePlayer(scene());
    if (!RebirthOpen(player)) {
        GameTip(scene(), "你还太弱小了\n请100级再来");
        return;
    }
    view_.gongNengZhuJieMian = true;
    view_.zhuanShengJieMian = true;
    scene().presentation().panel("zhuanShengJieMian", true);
    // OnEnable refreshes the texts, so a reopened panel shows the current level and rolled points.
    if (Reincarnation* panel = scene().find<Reincarnation>()) {
        panel->OnEnable();
    }
}

void OpenLimit::shenQiOpen() {
    if (!ArtifactsOpen(GamePlayer(scene()))) {
        GameTip(scene(), "尚未拥有任何神器");
        return;
    }
    view_.gongNengZhuJieMian = true;
    view_.shenQiJieMian = true;
    scene().presentation().panel("shenQiJieMian", true);
    if (ShenQi* panel = scene().find<ShenQi>()) {
        panel->RefreshPanel();
    }
}

void OpenLimit::zhengZhanOpen() {
    if (!CampaignOpen(GamePlayer(scene()))) {
        GameTip(scene(), "你还太弱小了\n请5次转生再来");
        return;
    }
    view_.gongNengZhuJieMian = true;
    view_.zhengZhanJieMian = true;
    scene().presentation().panel("zhengZhanJieMian", true);
    // The campaign panel has no controller of its own; its tutorial starts here.
    StartTutorialOnce(scene(), GamePlayer(scene()).xinShouJiaoChengData.zhengZhanJieMianJiaoCheng,
                      "征战界面教程");
}

Contribute::Contribute(Scene& scene) : Controller(scene) {
    scene.actions().add("Contribute.RefreshContributePanel",
                        [this](const ActionArgs&) { RefreshContributePanel(); });
    scene.actions().addPanel("Contribute", [this] {
        return nlohmann::json{{"curGongXian", view_.curGongXian}, {"lines", view_.lines}};
    });
}

void Contribute::RefreshContributePanel() {
    PlayerSaveData& player = GamePlayer(scene());
    view_.curGongXian =
        "贡献值:" + FloatText(player.playerShenMiLiLiangData.gongXianDengJiData.contribute);
    // Runs before the lines are built, so they describe the bonuses after this refresh and not
    // those of an earlier rank.
    RefreshContributeAdd(player, GameTables(scene()));
    view_.lines = ContributeLines(player.playerShenMiLiLiangData.gongXianDengJiData,
                                  GameTables(scene()).gongXianDengJiExcelData);
}

std::vector<std::string> ContributeLines(const GongXianDengJiData& mine,
                                         const std::vector<GongXianDengJiData>& ranks) {
    std::vector<std::string> lines{
        "当前等级加成:", "最终经验倍率+" + FloatText(mine.contributeFlnalExpRate * 100.0F) + "%",
        "攻击间隔×" + FloatText(mine.contributeIntervalRate),
        "离线时长上限" + FloatText(mine.contributeOfflineTime) + "小时",
        "离线收益×" + FloatText(mine.contributeOfflineShouYiRate)};
    // Takes the first row above the current points, so ranks must be in ascending order. With rows
    // at 0, 100 and 300, holding exactly 100 counts as reached and the next is 300; 300 or more,
    // or an empty table, gives the highest-rank text.
    const auto next = std::find_if(ranks.begin(), ranks.end(), [&](const GongXianDengJiData& r) {
        return r.contribute > mine.contribute;
    });
    lines.push_back(next == ranks.end() ? "已是最高贡献等级"
                                        : "下一级需要贡献值" + FloatText(next->contribute));
    lines.push_back("签到、观看广告与礼包码都会增加贡献值");
    return lines;
}

}  // namespace kelvora
