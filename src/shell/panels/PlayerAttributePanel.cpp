/*
 * Builds the texts of a two-page panel, attributes and talents, from the saved player, the
 * computed attributes and the current fight. Both refresh methods write into one shared view_, and
 * each sets the page name and both visibility flags, so one page shows at a time. The registered
 * panel reads view_ as the last refresh left it, so a change in attributes appears only after
 * another refresh. Opening the panel through OnEnable lands on the attribute page.
 */
#include "shell/panels/PlayerAttributePanel.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "attributes/BonusSources.h"
#include "attributes/PlayerAllAttribute.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/ItemText.h"

namespace kelvora {

namespace {

// Whole numbers of this panel round to the nearest integer, halves to even
// (2.5 → 2, 3.5 → 4), unlike the "#0" labels elsewhere.
int64_t RoundEven(float value) {
    // NaN passes neither range test below, and casting it to an integer is undefined, so it reads
    // as 0.
    if (std::isnan(value)) {
        return 0;
    }
    // The bound lies just under 2^63, so whatever passes both tests fits int64_t. Larger values
    // and infinities saturate instead of reaching an undefined cast: 1e19 gives the int64_t
    // maximum.
    constexpr double kMax = 9.2233720368547748e18;
    // Halves go to even through the default floating-point rounding mode, which nearbyint follows.
    const double v = std::nearbyint(static_cast<double>(value));
    if (v >= kMax) {
        return std::numeric_limits<int64_t>::max();
    }
    if (v <= -kMax) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(v);
}

// The dungeon figure comes first and the main line's in brackets: 120.4 and 98.5 under 攻击力 give
// "攻击力:120(98)".
std::string Whole(const char* label, float dungeon, float mainLine) {
    return fmt::format("{}:{}({})", label, RoundEven(dungeon), RoundEven(mainLine));
}

// Takes fractions, so 0.25 and 0.5 are shown as 25 and 50, with one percent sign after the bracket
// serving both.
std::string Percent(const char* label, float dungeon, float mainLine) {
    return fmt::format("{}:{}({})%", label, FormatFloatFixed(dungeon * 100.0F, 1),
                       FormatFloatFixed(mainLine * 100.0F, 1));
}

// Unlike in Whole and Percent, the label brings its own colon.
std::string ZengFu(const char* label, float value, int decimals) {
    return label + FormatFloatFixed(value * 100.0F, decimals) + "%";
}

}  // namespace

PlayerAttributePanel::PlayerAttributePanel(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("PlayerAttributePanel.OnEnable", [this](const ActionArgs&) { OnEnable(); });
    actions.add("PlayerAttributePanel.RefreshAttributePanel",
                [this](const ActionArgs&) { RefreshAttributePanel(); });
    actions.add("PlayerAttributePanel.RefreshTianFuPanel",
                [this](const ActionArgs&) { RefreshTianFuPanel(); });
    actions.addPanel("PlayerAttributePanel", [this] { return viewToJson(view_); });
}

void PlayerAttributePanel::OnEnable() {
    // A reference into the saved record, so setting it below is what keeps the tutorial from
    // starting at the next opening.
    bool& flag = SavedPlayer(scene()).xinShouJiaoChengData.shuXingJieMianJiaoCheng;
    if (!flag) {
        flag = true;
        if (TutorialManager* tutorial = scene().find<TutorialManager>()) {
            tutorial->StartTutorial("属性界面教程");
        }
    }
    RefreshAttributePanel();
}

void PlayerAttributePanel::RefreshAttributePanel() {
    view_.page = "shuXing";
    view_.shuXingGo = true;
    view_.tianFuGo = false;
    const Scene& s = scene();
    const PlayerSaveData& player = SavedPlayer(s);
    const ZengFuJiaChengData z = GetZengFuJiaCheng(s);
    const PlayerData d = s.get<PlayerAllAttribute>().InitPlayerDataForFuBen();
    // Before the first fight has built the hero, the main line reads as
    // the saved recipe would build it.
    const Fight* fight = s.find<Fight>();
    // Needs both a fight and its hero; otherwise the recipe is used. The data is copied, so all
    // bracketed figures below come from one snapshot.
    const PlayerData l = fight != nullptr && fight->player
                             ? fight->player->playerData
                             : s.get<PlayerAllAttribute>().InitPlayerData();

    // The level is read from the saved record and is the same for both columns, so it has no
    // bracket.
    view_.levelText = fmt::format("等级:{}", RoundEven(player.playerData.level));
    view_.attackText = Whole("攻击力", d.attack, l.attack);
    view_.pDefText = Whole("魔法防御", d.pDef, l.pDef);
    view_.DefText = Whole("物理防御", d.Def, l.Def);
    view_.maxHPText = Whole("生命值", d.maxHP, l.maxHP);
    // Seconds per hit, so a lower figure is faster. It is not rounded like the whole numbers,
    // which would turn 0.5 into 0 and 1.5 into 2.
    view_.attackIntervalText = fmt::format("攻击速度:{}({})s/次", FloatText(d.attackInterval),
                                           FloatText(l.attackInterval));
    view_.criticalRateText = Percent("暴击率", d.criticalRate, l.criticalRate);
    view_.criticalDamageText = Percent("暴击伤害", d.criticalDamage, l.criticalDamage);
    view_.hitRateText = Percent("命中率", d.hitRate, l.hitRate);
    view_.dodgeRateText = Percent("闪避率", d.dodgeRate, l.dodgeRate);
    view_.STRText = Whole("力量", d.STR, l.STR);
    view_.AGIText = Whole("敏捷", d.AGI, l.AGI);
    view_.CONText = Whole("体质", d.CON, l.CON);
    view_.INTText = Whole("智力", d.INT, l.INT);

    // Bonuses are fractions too: 0.125 is shown as 12.5 percent. The attribute bonuses ask for two
    // decimals, the experience ones for one.
    view_.yiJieSTRZengFuText = ZengFu("一阶力量增幅:", z.yiJieSTRZengFu, 2);
    view_.yiJieAGIZengFuText = ZengFu("一阶敏捷增幅:", z.yiJieAGIZengFu, 2);
    view_.yiJieCONZengFuText = ZengFu("一阶体质增幅:", z.yiJieCONZengFu, 2);
    view_.yiJieINTZengFuText = ZengFu("一阶智力增幅:", z.yiJieINTZengFu, 2);
    view_.yiJieExpZengFuText = ZengFu("一阶经验增幅:", z.yiJieExpZengFu, 1);
    view_.erJieSTRZengFuText = ZengFu("二阶力量增幅:", z.erJieSTRZengFu, 2);
    view_.erJieAGIZengFuText = ZengFu("二阶敏捷增幅:", z.erJieAGIZengFu, 2);
    view_.erJieCONZengFuText = ZengFu("二阶体质增幅:", z.erJieCONZengFu, 2);
    view_.erJieINTZengFuText = ZengFu("二阶智力增幅:", z.erJieINTZengFu, 2);
    view_.erJieExpZengFuText = ZengFu("二阶经验增幅:", z.erJieExpZengFu, 1);
    view_.zuiZhongExpRateText = ZengFu("最终经验倍率:", z.finalExpRate, 1);
}

void PlayerAttributePanel::RefreshTianFuPanel() {
    // Only the page switch and the talent texts change here; the attribute texts stay in view_
    // from their last refresh.
    view_.page = "tianFu";
    view_.shuXingGo = false;
    view_.tianFuGo = true;
    // An old save may carry no talent record: its counts read as the defaults.
    const TalentData talent = SavedPlayer(scene()).talentData.value_or(TalentData{});
    // Both counts come from a local copy, so showing the page does not add a talent record to a
    // save that has none.
    view_.allTianFuPointsText = fmt::format("总天赋点:{}", talent.AllPoints);
    view_.shenYuTianFuPointsText = fmt::format("未分配天赋点:{}", talent.ShenYuPoints);
    // Nothing in the game awards talent points yet, and learned talents do not
    // enter the attributes; the page says so rather than promise a bonus.
    view_.tianFuHintText =
        "总天赋点是获得过的天赋点，未分配天赋点是还能学习天赋的点数。\n"
        "当前版本还没有获得天赋点的途径，天赋也不计入属性。";
}

}  // namespace kelvora
