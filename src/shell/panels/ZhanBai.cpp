/*
 * Shows a card after a lost fight and turns the player's choice on it into presses of other
 * controllers' actions. Fight's defeat callback leads to Show, which stores the title, the lines
 * and the victory count of that moment; Update compares that count with the present one and closes
 * the card after a win. The suggestions and the automatic climb's line are worked out afresh for
 * every view, so they follow the hero's present state while the lines stay as the defeat left
 * them.
 */
#include "shell/panels/ZhanBai.h"

#include <fmt/format.h>

#include "combat/Fight.h"
#include "combat/Maps.h"
#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/effects/PanelAnimation.h"
#include "progression/OpenLimit.h"

namespace kelvora {

ZhanBai::ZhanBai(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("ZhanBai.QianWang",
                [this](const ActionArgs& args) { QianWang(ActionRegistry::argString(args, 0)); });
    actions.add("ZhanBai.Close", [this](const ActionArgs&) { Close(); });
    actions.addPanel(kPanel, [this] { return viewToJson(view()); });
    // The callback keeps a bare pointer to this controller, so it must not be called after the
    // controller is gone.
    scene.get<Fight>().setOnDefeat([this](const FightDefeat& defeat) { Show(defeat); });
}

void ZhanBai::Update(float) {
    // Won since: the card has said what it had to.
    if (victoriesAtDefeat_ != scene().get<Fight>().victories) {
        if (scene().get<PanelAnimation>().shown(kPanel)) {
            Close();
        }
        victoriesAtDefeat_ = scene().get<Fight>().victories;
    }
}

void ZhanBai::Show(const FightDefeat& defeat) {
    const Maps& maps = scene().get<Maps>();
    title_ = "战斗失败";
    lines_.clear();
    // A defeat without a monster name leaves this line out instead of printing an empty name.
    if (!defeat.monster.empty()) {
        lines_.push_back(
            fmt::format("击败你的是 {}（{}级）", defeat.monster, FloatText(defeat.level)));
    }
    lines_.push_back(fmt::format("{}{}层 · {}  共{}只怪物", maps.MapName(defeat.map), defeat.area,
                                 maps.NanDuName(defeat.nanDu), defeat.count));
    lines_.push_back("变强后再来挑战：");
    // Taken anew at each defeat. If a win moved the count from 4 to 5 and the loss came before the
    // next Update, a stored 4 would close the new card at once.
    victoriesAtDefeat_ = scene().get<Fight>().victories;
    scene().get<PanelAnimation>().show(kPanel);
}

std::vector<ZhanBaiTry> ZhanBai::tries() const {
    const PlayerSaveData& player = GamePlayer(scene());
    const bool worn = !player.playerZhuangBeiLanData.empty();
    const nlohmann::json rebirth = MenuLocksJson(player)["OpenLimit.zhuanShengOpen"];
    const bool rebirthOpen = !rebirth["locked"].get<bool>();
    // The four entries come in a fixed order, locked or not; a locked one stays on the card and
    // its note says what is needed first.
    return {
        {"forge", "强化", worn ? "强化身上的装备" : "先穿上装备", !worn},
        {"gear", "装备", "换更好的装备", false},
        {"attributes", "属性", "查看属性加成", false},
        {"rebirth", "转生",
         rebirthOpen ? "以等级换取永久属性" : rebirth["condition"].get<std::string>(),
         !rebirthOpen},
    };
}

void ZhanBai::QianWang(const std::string& key) {
    ActionRegistry& actions = scene().actions();
    const PlayerSaveData& player = GamePlayer(scene());
    if (key == "gear") {
        Close();
        actions.press("UIQieHuan.SwitchTab", {"2"});
    } else if (key == "forge") {
        Close();
        actions.press("UIQieHuan.SwitchTab", {"2"});
        // The worn piece forged least is where a stone helps most.
        const auto& worn = player.playerZhuangBeiLanData;
        // An index of worn.size() stands for "none yet", so an empty list skips the presses below.
        // The strict comparison keeps the first of equals: levels 3, 1, 1 choose index 1.
        size_t least = worn.size();
        for (size_t i = 0; i < worn.size(); ++i) {
            if (least == worn.size() ||
                worn[i]->zhuangBeiQiangHuaLv < worn[least]->zhuangBeiQiangHuaLv) {
                least = i;
            }
        }
        if (least < worn.size()) {
            // This press names the piece; the forge press after it carries no argument, so the two
            // must stay in this order.
            actions.press("Equi.ChaKanZhuangBeiXiangQing", {"worn", std::to_string(least)});
            actions.press("Equi.ZhuangBeiDaZao", {});
        }
    } else if (key == "attributes") {
        Close();
        actions.press("UIQieHuan.SwitchTab", {"3"});
    } else if (key == "rebirth") {
        Close();
        actions.press("UIQieHuan.SwitchTab", {"4"});
        actions.press("OpenLimit.zhuanShengOpen", {});
    } else {
        // Thrown before any Close, so an unknown key leaves the card standing.
        throw ActionError("no way out named \"" + key + "\"");
    }
}

void ZhanBai::Close() {
    PanelAnimation& panels = scene().get<PanelAnimation>();
    if (panels.shown(kPanel)) {
        panels.hide(kPanel);
    }
}

ZhanBaiView ZhanBai::view() const {
    ZhanBaiView v;
    v.title = title_;
    v.lines = lines_;
    v.tries = tries();
    const Fight& fight = scene().get<Fight>();
    v.ziDongOn = fight.ziDongFightToggle;
    if (fight.ziDongFightToggle) {
        v.ziDongText = "自动闯关中";
    } else if (!fight.ziDongStopReason.empty()) {
        v.ziDongText = "自动闯关已关闭：" + fight.ziDongStopReason;
    } else {
        v.ziDongText = "自动闯关未开启";
    }
    return v;
}

}  // namespace kelvora
