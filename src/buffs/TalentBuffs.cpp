/*
 * Implements the debuffs that monster talents put on the hero. Initialize binds both fighters
 * first, then fills in the common settings through SetUpTalent or SetUpDamage. Three of the buffs
 * drain HP on each tick; the others change one field of playerData in OnGet. Of those, the timed
 * ones undo their change in OnLost if stamp_ still matches the hero's record, while the lasting
 * ones have no undo here.
 */
#include "buffs/TalentBuffs.h"

#include <fmt/format.h>

#include "buffs/FloatText.h"

namespace kelvora {

void TalentBuff::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                            std::optional<std::string> providerName, int32_t x) {
    BuffBase::Initialize(owner, provider, std::move(providerName), x);
    _x = x;
    // x tells which side carries the buff: 0 means the hero owns it and the monster provides it,
    // any other value the reverse. The casts leave a pointer empty when a fighter is missing or of
    // the other type.
    const SceneObjectPtr& hero = x == 0 ? owner : provider;
    const SceneObjectPtr& enemy = x == 0 ? provider : owner;
    player_ = std::dynamic_pointer_cast<Player>(hero);
    monster_ = std::dynamic_pointer_cast<Monster>(enemy);
}

void TalentBuff::SetUpTalent(std::string name, std::string iconPath, ConflictResolution rule,
                             bool lastsUntilCleared) {
    SetName(std::move(name));
    SetBuffType(BuffType::Debuff);
    SetConflictResolution(rule);
    // With a single level the icon row shows no number, and the demotion of a timed talent, read
    // from this maximum below, is 1.
    SetMaxLevel(1);
    // A lasting talent gets no duration and, with time scale 0, no mask on its icon.
    if (lastsUntilCleared) {
        SetDemotion(0);
        SetTimeScale(0);
        SetDispellable(false);
    } else {
        SetMaxDuration(5);
        SetDemotion(MaxLevel());
        SetTimeScale(1);
        SetDispellable(true);
    }
    SetIconPath(std::move(iconPath));
}

void DamageOverTimeBuff::SetUpDamage(std::string name, std::string iconPath, float perSecond) {
    SetUpTalent(std::move(name), std::move(iconPath), ConflictResolution::separate, false);
    // Set once, so the text and the ticks agree and later changes to a fighter's stats do not
    // reach a running buff. OnTick subtracts it from HP.
    m_HealingPerSecond = perSecond;
    SetDescription(fmt::format("每秒流失{}点生命值", DefaultFloatText(perSecond)));
}

void DamageOverTimeBuff::OnTick() {
    if (const auto hero = BoundPlayer()) {
        // A tick counts as a tenth of a second: a rate of 5 takes 0.5 HP here.
        hero->playerData.HP = hero->playerData.HP - m_HealingPerSecond * 0.1F;
    }
}

void Buff21001::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    // The hero can be looked up only after the base Initialize has bound him. A maxHP of 500 gives
    // 5 per second; without a hero the rate is 0.
    const auto hero = BoundPlayer();
    SetUpDamage("流血", "Icon/buff/21001", hero ? hero->playerData.maxHP * 0.01F : 0);
}

void Buff21002::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    // The base is the monster's maxHP, not the hero's: 1000 gives 20 per second. It is read only
    // here, so the ticks do not need the monster any more.
    const auto monster = BoundMonster();
    SetUpDamage("中毒", "Icon/buff/21002", monster ? monster->monsterData.maxHP * 0.02F : 0);
}

void Buff21003::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    const auto monster = BoundMonster();
    // Scales with the monster's attack: 50 gives 5 per second.
    SetUpDamage("燃烧", "Icon/buff/21003", monster ? monster->monsterData.attack * 0.1F : 0);
}

void Buff21006::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    SetUpTalent("冰缓", "Icon/buff/21006", ConflictResolution::combine, false);
    SetDescription("降低50%攻击速度");
}

void Buff21006::OnGet() {
    if (const auto hero = BoundPlayer()) {
        // Scales the current value, so OnLost can divide by the same factor and keep what other
        // effects multiplied in meanwhile. The factor must not be 0 or change in between.
        hero->playerData.attackInterval = hero->playerData.attackInterval * m_AttackJianGe;
        stamp_.Take(*hero);
    }
}

void Buff21006::OnLost() {
    const auto hero = BoundPlayer();
    // A record rebuilt since OnGet does not contain the factor, so dividing it would distort a
    // correct interval.
    if (hero && stamp_.Holds(*hero)) {
        hero->playerData.attackInterval = hero->playerData.attackInterval / m_AttackJianGe;
    }
}

void Buff21007::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    SetUpTalent("失明", "Icon/buff/21007", ConflictResolution::combine, false);
    // Text and effect use the same field, so they cannot drift apart; a rate of 0.3 reads "30%".
    SetDescription(fmt::format("降低{}%命中率", PercentFloatText(m_HitRate)));
}

void Buff21007::OnGet() {
    if (const auto hero = BoundPlayer()) {
        // There is no floor at 0: 0.2 - 0.3 gives -0.1 and OnLost leads back to 0.2, whereas a
        // floored 0 would come back as 0.3.
        hero->playerData.hitRate = hero->playerData.hitRate - m_HitRate;
        stamp_.Take(*hero);
    }
}

void Buff21007::OnLost() {
    const auto hero = BoundPlayer();
    if (hero && stamp_.Holds(*hero)) {
        hero->playerData.hitRate = hero->playerData.hitRate + m_HitRate;
    }
}

void Buff21008::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    SetUpTalent("破甲", "Icon/buff/21008", ConflictResolution::separate, true);
    SetDescription(fmt::format("降低{}%物理防御", PercentFloatText(m_DefRate)));
}

void Buff21008::OnGet() {
    if (const auto hero = BoundPlayer()) {
        // Each call works on what is left: with a rate of 0.1, a Def of 100 becomes 90, then 81.
        // No stamp is taken, as nothing here gives the defence back.
        hero->playerData.Def = hero->playerData.Def * (1 - m_DefRate);
    }
}

void Buff21009::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    SetUpTalent("魔抗损毁", "Icon/buff/21009", ConflictResolution::separate, true);
    SetDescription(fmt::format("降低{}%魔法防御", PercentFloatText(m_PDefRate)));
}

void Buff21009::OnGet() {
    if (const auto hero = BoundPlayer()) {
        // The same lasting cut as in Buff21008, applied to pDef.
        hero->playerData.pDef = hero->playerData.pDef * (1 - m_PDefRate);
    }
}

void Buff21011::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    SetUpTalent("减速", "Icon/buff/21011", ConflictResolution::combine, false);
    SetDescription(fmt::format("降低{}%闪避率", PercentFloatText(m_DodgeRate)));
}

void Buff21011::OnGet() {
    if (const auto hero = BoundPlayer()) {
        hero->playerData.dodgeRate = hero->playerData.dodgeRate - m_DodgeRate;
        // Marks the record that now carries the reduction, for the check in OnLost.
        stamp_.Take(*hero);
    }
}

void Buff21011::OnLost() {
    const auto hero = BoundPlayer();
    if (hero && stamp_.Holds(*hero)) {
        // Adds the amount back instead of restoring a saved value, so changes others made to
        // dodgeRate in the meantime survive.
        hero->playerData.dodgeRate = hero->playerData.dodgeRate + m_DodgeRate;
    }
}

void Buff21012::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                           std::optional<std::string> providerName, int32_t x) {
    TalentBuff::Initialize(owner, provider, std::move(providerName), x);
    SetUpTalent("武器损毁", "Icon/buff/21012", ConflictResolution::separate, true);
    SetDescription(fmt::format("降低{}%攻击力", PercentFloatText(m_AttackRate)));
}

void Buff21012::OnGet() {
    if (const auto hero = BoundPlayer()) {
        // Cuts the attack present at this moment: 100 at a rate of 0.1 becomes 90, and a Buff002
        // level gained later still adds its full 10.
        hero->playerData.attack = hero->playerData.attack * (1 - m_AttackRate);
    }
}

}  // namespace kelvora
