/*
 * Prepares the live records of hero and monster for a fight, along with the monster's label and
 * bar. InitMonsterData has to run before Start, which derives the icon path, label and bar from
 * the record.
 */
#include "fighters/Fighters.h"

#include <iterator>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "attributes/PlayerAllAttribute.h"
#include "core/text/Texts.h"
#include "fighters/AllMonsterData.h"

namespace kelvora {

const std::string& HPLabel::str() const {
    // Formatting happens only on the first read after set; the returned reference shows new text
    // once a later read rebuilds it.
    if (stale_) {
        text_.clear();
        fmt::format_to(std::back_inserter(text_), FMT_COMPILE("{}{}{}"), Trunc64(cur_), separator_,
                       Trunc64(max_));
        stale_ = false;
    }
    return text_;
}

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

void Monster::Start(float heroInterval) {
    iconPath = fmt::format("icon/{}", monsterData.Id);
    // RefreshLabel does not touch lastHP, so this only sets its starting value.
    lastHP = monsterData.HP;
    RefreshLabel(heroInterval);
}

void Monster::RefreshLabel(float heroInterval) {
    monsterHPText.set(monsterData.HP, monsterData.maxHP);
    hpBar = {monsterData.HP, monsterData.maxHP, heroInterval};
}

}  // namespace kelvora
