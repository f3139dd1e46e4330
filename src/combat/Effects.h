#pragma once

#include <string>

namespace kelvora {

class Scene;

// What the main-line fight shows and plays, as presentation events: the
// window draws them, the simulator records them.

// "-N" (the damage truncated) rising red from a fighter, text size 60.
void FloatDamage(Scene& scene, const std::string& fighter, float damage);
// "Miss" rising from a fighter, text size 60.
void FloatMiss(Scene& scene, const std::string& fighter);
// A monster's death effect on its own object, with the death sound.
void MonsterDeathEffect(Scene& scene, const std::string& monster);
// The victory effect on the monster area, with the death sound.
void VictoryEffect(Scene& scene);

// Names the effects use.
inline constexpr const char* kMonsterArea = "shuaGuaiQuYuGo";
// Where the hero's own effects (a level gained) play.
inline constexpr const char* kHeroTarget = "hero";
inline constexpr const char* kMonsterDeadSound = "monsterDead";

}  // namespace kelvora
