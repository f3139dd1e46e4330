/*
 * Computes the hero's attributes in two stages: the primary attributes first, then the combat
 * values built from them and the equipment sums. The member overloads gather the inputs from the
 * saved record and pass them to the static recipes, which return a new record and leave the save
 * untouched. The contribution interval rate is read as stored, so it has to be refreshed before
 * these calls.
 */
#include "attributes/PlayerAllAttribute.h"

#include "attributes/BonusSources.h"
#include "attributes/SavedPlayer.h"

namespace kelvora {
namespace {

// Saved primary attributes plus rebirth points, amplified; the same in both
// recipes.
void PrimaryAttributes(PlayerData& p, const PlayerSaveData& player,
                       const ZhuangBeiShuXingJiaChengData& e, const ZengFuJiaChengData& z) {
    const PlayerData& b = player.playerData;
    const ZhuanShengData& r = player.zhuanShengData;
    // The three bonuses are separate factors: 10 saved plus 5 rebirth points with 0.2, 0.1 and 0.1
    // give 15 * 1.2 * 1.1 * 1.1 = 21.78.
    p.STR =
        (b.STR + r.zhuanShengSTR) * (1 + e.STR) * (1 + z.yiJieSTRZengFu) * (1 + z.erJieSTRZengFu);
    p.AGI =
        (b.AGI + r.zhuanShengAGI) * (1 + e.AGI) * (1 + z.yiJieAGIZengFu) * (1 + z.erJieAGIZengFu);
    p.CON =
        (b.CON + r.zhuanShengCON) * (1 + e.CON) * (1 + z.yiJieCONZengFu) * (1 + z.erJieCONZengFu);
    p.INT =
        (b.INT + r.zhuanShengINT) * (1 + e.INT) * (1 + z.yiJieINTZengFu) * (1 + z.erJieINTZengFu);
}

float IntervalRate(const PlayerSaveData& player) {
    return player.playerShenMiLiLiangData.gongXianDengJiData.contributeIntervalRate;
}

}  // namespace

PlayerData PlayerAllAttribute::InitPlayerData(const PlayerSaveData& player,
                                              const ZhuangBeiShuXingJiaChengData& e,
                                              const ZengFuJiaChengData& z) {
    const PlayerData& b = player.playerData;
    PlayerData p;
    PrimaryAttributes(p, player, e, z);
    // Only the part from STR carries the amplifications; saved and equipment attack are added
    // flat. A STR of 20 adds 200.
    p.attack = (b.attack + e.attack) + p.STR * 10;
    p.pDef = (b.pDef + e.pDef) + p.INT * 5;
    p.Def = (b.Def + e.Def) + p.AGI * 5;
    p.maxHP = (b.maxHP + e.maxHP) + p.CON * 60;
    // Has to follow maxHP, so that the hero starts at full health.
    p.HP = p.maxHP;
    p.criticalRate = b.criticalRate + e.criticalRate;
    p.criticalDamage = b.criticalDamage + e.criticalDamage;
    p.hitRate = b.hitRate + e.hitRate;
    p.dodgeRate = b.dodgeRate + e.dodgeRate;
    p.attackTiming = b.attackTiming + e.attackTiming;
    p.attackInterval = (b.attackInterval + e.attackInterval) * IntervalRate(player);
    return p;
}

PlayerData PlayerAllAttribute::InitPlayerDataForFuBen(const PlayerSaveData& player,
                                                      const ZhuangBeiShuXingJiaChengData& e,
                                                      const ZengFuJiaChengData& z) {
    // The first terms are the new record's own defaults, so levels do not count.
    PlayerData p;
    // Writes only the four primary attributes, so p.attack and the other terms read below still
    // hold their defaults.
    PrimaryAttributes(p, player, e, z);
    p.attack = p.attack + e.attack + p.STR * 10;
    p.pDef = p.pDef + e.pDef + p.INT * 5;
    p.Def = p.Def + e.Def + p.AGI * 5;
    p.maxHP = p.maxHP + e.maxHP + p.CON * 60;
    p.HP = p.maxHP;
    // Unlike the main line, equipment does not change the interval here, and attackTiming keeps
    // its default.
    p.attackInterval = p.attackInterval * IntervalRate(player);
    p.criticalRate = p.criticalRate + e.criticalRate;
    p.criticalDamage = p.criticalDamage + e.criticalDamage;
    p.dodgeRate = p.dodgeRate + e.dodgeRate;
    p.hitRate = p.hitRate + e.hitRate;
    return p;
}

PlayerData PlayerAllAttribute::InitPlayerData() const {
    const PlayerSaveData& player = SavedPlayer(scene());
    return InitPlayerData(player, GetChuanDaiRenYiZhuangBeiShuXing(player),
                          GetZengFuJiaCheng(player, scene()));
}

PlayerData PlayerAllAttribute::InitPlayerDataForFuBen() const {
    const PlayerSaveData& player = SavedPlayer(scene());
    // The grade limit is applied by this choice of sum; the recipe itself does not check grades.
    return InitPlayerDataForFuBen(player, GetChuanDaiYongJiuZhuangBeiShuXing(player),
                                  GetZengFuJiaCheng(player, scene()));
}

}  // namespace kelvora
