#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "buffs/BuffBase.h"
#include "buffs/TalentBuffs.h"
#include "fighters/Fighters.h"

namespace kelvora {

// Buffs that act on the hero who carries them, whoever provided them. No
// system of the game applies these yet; they are ready for skills and items.
class HeroBuff : public BuffBase {
  public:
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    std::shared_ptr<Player> BoundPlayer() const { return player_.lock(); }

  protected:
    std::weak_ptr<Player> player_;
};

// 借来的短剑: +10 attack per level; every level change restarts the 5 s.
class Buff002 : public HeroBuff {
  public:
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnLevelChange(int32_t change) override;
    float m_ADUp = 10;

  private:
    // Levels whose attack sits on the record of the stamped build: taking
    // levels off never lowers a record rebuilt after they were added.
    RecordStamp stamp_;
    int32_t applied_ = 0;
};

// 盛宴: each level gained adds 1 HP, each level lost takes 1 HP; never expires.
class Buff003 : public HeroBuff {
  public:
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnLevelChange(int32_t change) override;
};

// 流血 (stacking): 30 damage per level per second; a level change restarts
// the 5 s.
class Buff004 : public HeroBuff {
  public:
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnLevelChange(int32_t change) override;
    void OnTick() override;
    float m_DamagePerSeconds = 30;
};

// 被点燃: 10 damage per second whatever the level; one level lasts 1 s.
class Buff005 : public HeroBuff {
  public:
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override;
    void OnTick() override;
    float m_DamagePerSeconds = 10;
};

}  // namespace kelvora
