/*
 * Defines what a skill must offer, a base class that supplies name and cooldown state, a sample
 * skill and the controller that runs skills. The cooldown is a plain flag: SkillBase does not
 * count time, nor does its Execute refuse to run while cooling. The controller checks the flag,
 * sets it after a run and has it cleared once CooldownTime has passed.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Controller.h"
#include "engine/SceneObject.h"

namespace kelvora {

// Used only by reference in this header, so a declaration is enough.
class Scene;

using FighterList = std::vector<SceneObjectPtr>;

// A named action with a cooldown. No fight uses skills yet.
class ISkill {
  public:
    virtual ~ISkill() = default;
    virtual void Execute(const SceneObjectPtr& player, const FighterList& enemies) = 0;
    virtual bool IsCooldown() const = 0;
    virtual float CooldownTime() const = 0;
    virtual const std::string& SkillName() const = 0;
    virtual void StartCooldown() = 0;
    virtual void ResetCooldown() = 0;
};

// Derived skills put their effect in OnExecute and inherit the cooldown state from here.
class SkillBase : public ISkill {
  public:
    explicit SkillBase(float cooldownTime) : cooldownTime_(cooldownTime) {}

    bool IsCooldown() const override { return isCooldown; }
    float CooldownTime() const override { return cooldownTime_; }
    const std::string& SkillName() const override { return skillName_; }
    void StartCooldown() override { isCooldown = true; }
    void ResetCooldown() override { isCooldown = false; }
    void Execute(const SceneObjectPtr& player, const FighterList& enemies) override {
        OnExecute(player, enemies);
    }

  protected:
    virtual void OnExecute(const SceneObjectPtr& player, const FighterList& enemies) = 0;
    // ExecuteSkill finds a skill by this name, so it belongs in the constructor; until it is set
    // the name is empty.
    void SetSkillName(std::string name) { skillName_ = std::move(name); }

    bool isCooldown = false;

  private:
    float cooldownTime_;
    std::string skillName_;
};

// The sample skill: it only writes log lines and deals no damage.
class FireballSkill : public SkillBase {
  public:
    explicit FireballSkill(Scene& scene);
    void ApplyDamage(const SceneObjectPtr& enemy);

  protected:
    void OnExecute(const SceneObjectPtr& player, const FighterList& enemies) override;

  private:
    Scene& scene_;
};

// Keeps the skills, executes one by name and runs its cooldown in game time.
class SkillManager : public Controller {
  public:
    explicit SkillManager(Scene& scene);
    void ExecuteSkill(const std::string& skillName, const SceneObjectPtr& player,
                      const FighterList& enemies);
    const std::vector<std::shared_ptr<ISkill>>& skills() const { return skills_; }

  private:
    // Shared ownership lets ExecuteSkill hold a skill during its run while the cooldown timer
    // watches it weakly.
    std::vector<std::shared_ptr<ISkill>> skills_;
};

}  // namespace kelvora
