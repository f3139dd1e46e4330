/*
 * Builds what the fight panel shows and registers the actions it accepts. UpdateUI caches texts
 * made from the saved player and the current place, PlayerHPUI caches the hero's health from the
 * live combat record, and view() copies both caches and the monsters' current state into one
 * snapshot. The panel callback turns a new snapshot into JSON on each request, so the saved values
 * in it are as recent as the last UpdateUI.
 */
#include <fmt/format.h>

#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "combat/Maps.h"
#include "combat/Rewards.h"
#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// Matches exact lower-case words. An unknown word throws before the caller's assignment, so the
// switch keeps its old value.
bool ToggleArg(const ActionArgs& args) {
    const std::string& text = ActionRegistry::argString(args, 0);
    if (text == "on" || text == "1" || text == "true") {
        return true;
    }
    if (text == "off" || text == "0" || text == "false") {
        return false;
    }
    throw ActionError("argument 1 \"" + text + "\" is not on or off");
}

}  // namespace

void Fight::PlayerHPUI(float interval) {
    const PlayerData& hero = player->playerData;
    // After every monster attack: the numbers only, the text when read.
    playerHPText.set(hero.HP, hero.maxHP);
    playerHPSlider = {hero.HP, hero.maxHP, interval};
}

void Fight::PlayerUI() {
    const PlayerSaveData& saved = SavedPlayer(scene());
    nameText = saved.name;
    levelMsg = fmt::format("等级:{}({}转{}轮回)", FloatText(saved.playerData.level),
                           saved.zhuanShengData.reincarnationCnt, saved.zhuanShengData.lunHuiCnt);
    yinBiText = "银币:" + WholeText(saved.yongJiuZiYuanData.yinBi);
    jinBiText = "金币:" + WholeText(saved.yongJiuZiYuanData.jinBi);
    shenBingDianText = "神兵点:" + WholeText(saved.yongJiuZiYuanData.shenBingDian);
    const float up = GetUpExp(saved);
    playerExpText = fmt::format("{} / {}", Trunc64(saved.playerData.Exp), Trunc64(up));
    // A fraction of the next level: 50 experience of 200 needed gives 0.25.
    playerExpSlider = saved.playerData.Exp / up;
}

void Fight::UpdateUI() {
    PlayerUI();
    const DiTuData& place = SavedPlayer(scene()).diTuData;
    const Maps* maps = scene().find<Maps>();
    curDiDianText =
        maps == nullptr ? "" : maps->MapAreaDifficulty(place.curMap, place.curArea, place.curNanDu);
    // Past the limit the whole log goes, not just its oldest lines.
    if (log_.length() > 15000) {
        log_.clear();
    }
}

FightView Fight::view() const {
    FightView v;
    v.curDiDianText = curDiDianText;
    v.nameText = nameText;
    v.levelMsg = levelMsg;
    v.yinBiText = yinBiText;
    v.jinBiText = jinBiText;
    v.shenBingDianText = shenBingDianText;
    v.playerHPText = playerHPText;
    v.playerHPSlider = playerHPSlider;
    v.playerExpText = playerExpText;
    v.playerExpSlider = playerExpSlider;
    v.fightText = log_.text();
    v.liXianToggle = liXianToggle;
    v.ziDongFightToggle = ziDongFightToggle;
    v.fighting = fighting;
    for (const MonsterPtr& m : monsters) {
        v.monsters.push_back({m->name(), m->monsterHPText, m->iconPath, m->hpBar, m->isDead});
    }
    return v;
}

void Fight::RegisterActions() {
    // The callbacks keep a bare this, so the fight must outlive any call the registry makes to
    // them.
    ActionRegistry& actions = scene().actions();
    actions.add("Fight.ClearMonsters", [this](const ActionArgs&) { ClearMonsters(); });
    actions.add("Fight.PlayerExpCalculation",
                [this](const ActionArgs&) { PlayerExpCalculation(); });
    actions.add("Fight.ziDongFightToggle", [this](const ActionArgs& args) {
        ziDongFightToggle = ToggleArg(args);
        // Setting the switch by hand, on or off, drops the defeat message that
        // Maps::ZiDongChuangGuan left behind.
        ziDongStopReason.clear();
    });
    actions.add("Fight.liXianToggle", [this](const ActionArgs& args) {
        liXianToggle = ToggleArg(args);
        // Stored outside the player's save, in the host's preferences.
        scene().host().preferences().setInt(kLiXianTogglePreference, liXianToggle ? 1 : 0);
    });
    actions.addPanel("Fight", [this] { return viewToJson(view()); });
}

}  // namespace kelvora
