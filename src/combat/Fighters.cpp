/*
 * Loads the combat records of hero and monsters and builds a monster's icon path, HP text and bar.
 */
#include "combat/Fighters.h"

#include <fmt/format.h>

#include "attributes/PlayerAllAttribute.h"
#include "combat/AllMonsterData.h"
#include "combat/Texts.h"

namespace kelvora {

PlayerData& Player::InitZhuXian(const PlayerAllAttribute& attributes) {
    rebuild(attributes.InitPlayerData());
    return playerData;
}

PlayerData& Player::InitFuBen(const PlayerAllAttribute& attributes) {
    rebuild(attributes.InitPlayerDataForFuBen());
    return playerData;
}

void Monster::InitMonsterData(AllMonsterData& generator, int map, int area, int nanDu) {
    monsterData = generator.GetMonster(map, area, nanDu);
}

// Needs InitMonsterData first: icon, lastHP and label are all read from monsterData.
void Monster::Start(float heroInterval) {
    iconPath = fmt::format("icon/{}", monsterData.Id);
    lastHP = monsterData.HP;
    RefreshLabel(heroInterval);
}

void Monster::RefreshLabel(float heroInterval) {
    // Both numbers lose their fraction, so 0.6 HP left reads as 0 while the bar keeps the exact
    // value.
    monsterHPText = fmt::format("{}/{}", Trunc64(monsterData.HP), Trunc64(monsterData.maxHP));
    hpBar = {monsterData.HP, monsterData.maxHP, heroInterval};
}

}  // namespace kelvora
