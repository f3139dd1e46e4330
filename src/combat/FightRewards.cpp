/*
 * Pays for a beaten group and marks cleared places. AwardGeneration adds experience and coins to
 * the saved player, lets equipment and materials drop for each monster, and ends with the level
 * check.
 */
#include <fmt/format.h>

#include "attributes/SavedPlayer.h"
#include "combat/Effects.h"
#include "combat/Fight.h"
#include "combat/Rewards.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "items/CaiLiao.h"
#include "items/Equi.h"

namespace kelvora {

// Marks the place as it stands now, so it must run before Maps moves on; the marks open later
// floors and towers.
void Fight::DiTuJiLu() {
    DiTuData& place = SavedPlayer(scene()).diTuData;
    place.mapJiLu.set(place.curMap, place.curArea, place.curNanDu, true);
}

void Fight::AwardGeneration() {
    PlayerSaveData& saved = SavedPlayer(scene());
    // A payout that returns true replaces everything below, drops and level check included.
    if (liXianPayout_ &&
        liXianPayout_(scene(), liXianToggle, monsters, player->playerData.attackInterval)) {
        return;
    }
    const float winExp = GetWinExp(scene(), monsters);
    const float winTongBi = GetWinTongBi(scene(), monsters);
    saved.playerData.Exp += winExp;
    // The optional needs a value before it is dereferenced below.
    if (!saved.linShiZiYuanData) {
        saved.linShiZiYuanData.emplace();
    }
    saved.linShiZiYuanData->tongBi += winTongBi;
    appendLog(fmt::format("获得经验值{},铜币{}\n", Trunc64(winExp), Trunc64(winTongBi)));
    Equi* equi = scene().find<Equi>();
    CaiLiao* caiLiao = scene().find<CaiLiao>();
    for (const MonsterPtr& m : monsters) {
        if (equi != nullptr) {
            equi->EquiGeneration(m->monsterData.pinZhi);
        }
        if (caiLiao != nullptr) {
            caiLiao->CaiLiaoGeneration(-1, 1);
        }
    }
    PlayerExpCalculation();
}

void Fight::PlayerExpCalculation() {
    // Several levels gained at once still raise a single effect.
    if (LevelUp(SavedPlayer(scene())) > 0) {
        scene().presentation().emit({PresentationKind::LevelUpEffect, {}, kHeroTarget});
    }
}

}  // namespace kelvora
