#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "buffs/BuffBase.h"
#include "fighters/Fighters.h"

namespace kelvora {

// Remembers which build of the hero's record a buff changed, so its
// restoring step leaves alone a record rebuilt since (a cleared buff is
// detached one fixed step after the fight rebuilt the record).
class RecordStamp {
  public:
    void Take(const Player& hero) {
        generation_ = hero.generation();
        taken_ = true;
    }
    bool Holds(const Player& hero) const { return taken_ && hero.generation() == generation_; }

  private:
    uint64_t generation_ = 0;
    bool taken_ = false;
};

// The debuffs monsters put on the hero through their talents. With x = 0 the
// hero is the owner and the attacking monster the provider; any other x
// swaps the two bindings. A binding that is not of the expected kind stays
// empty and its effects do nothing.
class TalentBuff : public BuffBase {
  public:
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;

    std::shared_ptr<Player> BoundPlayer() const { return player_.lock(); }
    std::shared_ptr<Monster> BoundMonster() const { return monster_.lock(); }

  protected:
    // The settings every talent debuff shares; duration and demotion differ
    // between the timed ones and those that last until the fight clears them.
    void SetUpTalent(std::string name, std::string iconPath, ConflictResolution rule,
                     bool lastsUntilCleared);

    std::weak_ptr<Player> player_;
    std::weak_ptr<Monster> monster_;
    int32_t _x = 0;
};

// Loses a share of HP every second while active.
class DamageOverTimeBuff : public TalentBuff {
  public:
    void OnTick() override;
    float HealingPerSecond() const { return m_HealingPerSecond; }

  protected:
    void SetUpDamage(std::string name, std::string iconPath, float perSecond);
    float m_HealingPerSecond = 0;
};

// The talent debuffs are indexed kinds of the buff registry (kKindSlot):
// every monster hit looks each of its talents up.

// 流血: 1 % of the hero's maxHP per second.
class Buff21001 final : public DamageOverTimeBuff {
  public:
    static constexpr int kKindSlot = 0;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
};

// 中毒: 2 % of the monster's maxHP per second.
class Buff21002 final : public DamageOverTimeBuff {
  public:
    static constexpr int kKindSlot = 1;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
};

// 燃烧: 10 % of the monster's attack per second.
class Buff21003 final : public DamageOverTimeBuff {
  public:
    static constexpr int kKindSlot = 2;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
};

// 冰缓: doubles the hero's attack interval.
class Buff21006 final : public TalentBuff {
  public:
    static constexpr int kKindSlot = 3;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnGet() override;
    void OnLost() override;
    float m_AttackJianGe = 2;

  private:
    RecordStamp stamp_;
};

// 失明: lowers the hero's hit rate.
class Buff21007 final : public TalentBuff {
  public:
    static constexpr int kKindSlot = 4;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnGet() override;
    void OnLost() override;
    float m_HitRate = 0.2F;

  private:
    RecordStamp stamp_;
};

// 破甲: cuts the hero's physical defence until the fight rebuilds it.
class Buff21008 final : public TalentBuff {
  public:
    static constexpr int kKindSlot = 5;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnGet() override;
    float m_DefRate = 0.3F;
};

// 魔抗损毁: cuts the hero's magic defence until the fight rebuilds it.
class Buff21009 final : public TalentBuff {
  public:
    static constexpr int kKindSlot = 6;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnGet() override;
    float m_PDefRate = 0.3F;
};

// 减速: lowers the hero's dodge rate.
class Buff21011 final : public TalentBuff {
  public:
    static constexpr int kKindSlot = 7;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnGet() override;
    void OnLost() override;
    float m_DodgeRate = 0.2F;

  private:
    RecordStamp stamp_;
};

// 武器损毁: cuts the hero's attack until the fight rebuilds it.
class Buff21012 final : public TalentBuff {
  public:
    static constexpr int kKindSlot = 8;
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnGet() override;
    float m_AttackRate = 0.2F;
};

}  // namespace kelvora
