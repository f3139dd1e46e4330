/*
 * Turns fighter attributes into one hit's damage: a base amount is chosen, scaled for a critical
 * hit where that applies, and spread by a random factor from 0.9 to 1.1.
 */
#include "combat/Damage.h"

namespace kelvora {

float DefenceReduction(float x) {
    if (x >= 1000000.0F) {
        // Bands are tested from the top down, so the first match wins. The offsets make the jumps:
        // just under 1500 the share is about 0.30, at 1500 about 0.35.
        return x / (x + 1e14F) + 0.71F;
    }
    if (x >= 100000.0F) {
        return x / (x + 9000000.0F) + 0.61F;
    }
    if (x >= 10000.0F) {
        return x / (x + 900000.0F) + 0.51F;
    }
    if (x >= 1500.0F) {
        return x / (x + 40000.0F) + 0.31F;
    }
    return x / (x + 3500.0F);
}

float PlayerDmg(Random& random, bool isCrit, const PlayerData& player,
                const MonsterData& /*monster*/) {
    float base = player.attack;
    if (isCrit) {
        base = player.attack * player.criticalDamage;
    }
    return random.rangeFloat(base * 0.9F, base * 1.1F);
}

float MonsterDmg(Random& random, bool isCrit, const PlayerData& player,
                 const MonsterData& monster) {
    // Here level acts as a share of HP. At 0.2, a hero with 300 of 1000 HP takes a base of 60,
    // while one with 200 gets a lethal amount without a random draw.
    if (monster.type == 3 && player.HP / player.maxHP <= monster.level) {
        return player.HP + 1;
    }
    const float physical = DefenceReduction(player.Def);
    const float magic = DefenceReduction(player.pDef);
    float base = 1;
    switch (monster.type) {
        case 0:
            base = monster.attack * (1 - physical);
            break;
        case 1:
            base = monster.attack * (1 - magic);
            break;
        case 3:
            base = player.HP * monster.level;
            break;
        default:
            return random.rangeFloat(base * 0.9F, base * 1.1F);
    }
    if (isCrit) {
        base = base * monster.criticalDamage;
    }
    return random.rangeFloat(base * 0.9F, base * 1.1F);
}

}  // namespace kelvora
