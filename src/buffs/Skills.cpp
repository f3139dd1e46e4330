/*
 * Runs skills by name and holds each one back while it cools down. ExecuteSkill looks the skill
 * up, turns the call down during a cooldown, and otherwise executes it, marks it as cooling and
 * schedules the reset. The one skill registered here writes log lines.
 */
#include "buffs/Skills.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Scene.h"

namespace kelvora {

namespace {

const std::string& nameOf(const SceneObjectPtr& fighter) {
    if (!fighter) {
        throw std::invalid_argument("a skill needs its fighters");
    }
    return fighter->name();
}

}  // namespace

FireballSkill::FireballSkill(Scene& scene) : SkillBase(5), scene_(scene) {
    SetSkillName("Fireball");
}

void FireballSkill::OnExecute(const SceneObjectPtr& player, const FighterList& enemies) {
    // A null player throws before anything is logged; a null enemy throws after the enemies ahead
    // of it were logged.
    scene_.info(SkillName() + " executed by " + nameOf(player));
    for (const SceneObjectPtr& enemy : enemies) {
        ApplyDamage(enemy);
    }
}

void FireballSkill::ApplyDamage(const SceneObjectPtr& enemy) {
    scene_.info("Damaging " + nameOf(enemy) + " with fireball.");
}

SkillManager::SkillManager(Scene& scene) : Controller(scene) {
    skills_.push_back(std::make_shared<FireballSkill>(scene));
}

void SkillManager::ExecuteSkill(const std::string& skillName, const SceneObjectPtr& player,
                                const FighterList& enemies) {
    const auto it = std::find_if(skills_.begin(), skills_.end(), [&](const auto& skill) {
        return skill->SkillName() == skillName;
    });
    if (it == skills_.end()) {
        scene().log(LogLevel::Warning, "Skill not found: " + skillName);
        return;
    }
    const std::shared_ptr<ISkill> skill = *it;
    if (skill->IsCooldown()) {
        scene().info(skill->SkillName() + " is on cooldown.");
        return;
    }
    skill->Execute(player, enemies);
    // Set only after Execute returns, so a skill that throws does not start cooling.
    skill->StartCooldown();
    // The weak pointer lets the skill go before the timer fires; the callback then does nothing.
    scene().scheduler().after(skill->CooldownTime(), [weak = std::weak_ptr<ISkill>(skill)] {
        if (const auto cooling = weak.lock()) {
            cooling->ResetCooldown();
        }
    });
}

}  // namespace kelvora
