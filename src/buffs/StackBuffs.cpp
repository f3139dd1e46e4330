/*
 * Implements four buffs that change the attack or HP of the hero who owns them.
 * HeroBuff::Initialize binds the owner as a player, and each buff then sets its limits, timing and
 * texts. After that the effects come through OnLevelChange, which gets a signed number of levels,
 * and through OnTick. The hero is held weakly and looked up on every use, so once he is gone the
 * stat changes are skipped.
 */
#include "buffs/StackBuffs.h"

#include <algorithm>
#include <limits>

namespace kelvora {

void HeroBuff::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                          std::optional<std::string> providerName, int32_t x) {
    BuffBase::Initialize(owner, provider, std::move(providerName), x);
    // An owner that is not a Player leaves player_ empty, which the effects below treat like a
    // hero that is gone.
    player_ = std::dynamic_pointer_cast<Player>(owner);
}

void Buff002::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                         std::optional<std::string> providerName, int32_t x) {
    HeroBuff::Initialize(owner, provider, std::move(providerName), x);
    SetName("借来的短剑");
    SetDescription("每层增加10点攻击力");
    SetBuffType(BuffType::Buff);
    SetConflictResolution(ConflictResolution::combine);
    SetMaxLevel(10);
    SetMaxDuration(5);
    // Reads the maximum just set, so SetMaxLevel must come first; the demotion here is 10.
    SetDemotion(MaxLevel());
    SetDispellable(false);
    SetIconPath("Icon/buff/1036");
}

void Buff002::OnLevelChange(int32_t change) {
    if (const auto hero = BoundPlayer()) {
        // A record rebuilt since the last change no longer carries the attack added earlier, so
        // the count starts again at 0.
        if (!stamp_.Holds(*hero)) {
            stamp_.Take(*hero);
            applied_ = 0;
        }
        // Gaining 3 levels adds 30 attack and sets applied_ to 3; losing 2 then takes 20 off. If
        // the record was rebuilt in between, applied_ is 0, min(2, 0) is 0 and nothing is taken
        // off.
        const int32_t effective = change >= 0 ? change : -std::min(-change, applied_);
        hero->playerData.attack = hero->playerData.attack + m_ADUp * static_cast<float>(effective);
        applied_ += effective;
    }
    SetResidualDuration(MaxDuration());
}

void Buff003::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                         std::optional<std::string> providerName, int32_t x) {
    HeroBuff::Initialize(owner, provider, std::move(providerName), x);
    SetName("盛宴");
    SetDescription("增加生命值");
    SetBuffType(BuffType::Buff);
    SetConflictResolution(ConflictResolution::separate);
    SetMaxLevel(std::numeric_limits<int32_t>::max());
    SetDemotion(0);
    // A time scale of 0 also means that the icon row draws no time mask for this buff.
    SetTimeScale(0);
    SetDispellable(false);
    SetIconPath("Icon/buff/Feast");
}

void Buff003::OnLevelChange(int32_t change) {
    if (const auto hero = BoundPlayer()) {
        hero->playerData.HP = hero->playerData.HP + static_cast<float>(change);
    }
}

void Buff004::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                         std::optional<std::string> providerName, int32_t x) {
    HeroBuff::Initialize(owner, provider, std::move(providerName), x);
    SetName("流血");
    SetDescription("每层每秒受到30点伤害");
    SetBuffType(BuffType::Debuff);
    SetConflictResolution(ConflictResolution::separate);
    SetMaxLevel(5);
    SetMaxDuration(5);
    SetDemotion(MaxLevel());
    SetTimeScale(1);
    SetDispellable(true);
    SetIconPath("Icon/buff/Darius_PassiveBuff");
}

void Buff004::OnLevelChange(int32_t /*change*/) {
    SetResidualDuration(MaxDuration());
}

void Buff004::OnTick() {
    if (const auto hero = BoundPlayer()) {
        // The 0.1 is one tick's share of a second: at level 3 a tick takes 30 * 3 * 0.1 = 9 HP.
        hero->playerData.HP =
            hero->playerData.HP - m_DamagePerSeconds * static_cast<float>(CurrentLevel()) * 0.1F;
    }
}

void Buff005::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                         std::optional<std::string> providerName, int32_t x) {
    HeroBuff::Initialize(owner, provider, std::move(providerName), x);
    SetName("被点燃");
    SetDescription("每秒受到10点伤害,首次受到该BUFF伤害,一次叠加2层,后续叠加1层");
    SetBuffType(BuffType::Debuff);
    SetConflictResolution(ConflictResolution::combine);
    SetMaxLevel(std::numeric_limits<int32_t>::max());
    SetMaxDuration(1);
    SetDemotion(1);
    SetTimeScale(1);
    SetDispellable(true);
    SetIconPath("Icon/buff/Darius_PassiveBuff");
}

void Buff005::OnTick() {
    if (const auto hero = BoundPlayer()) {
        // The level is not a factor, unlike in Buff004: a tick takes 10 * 0.1 = 1 HP at level 1
        // and at level 7 alike.
        hero->playerData.HP = hero->playerData.HP - m_DamagePerSeconds * 0.1F;
    }
}

}  // namespace kelvora
