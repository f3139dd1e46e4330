/*
 * Translates fight happenings into events on the scene's presentation queue, addressed by fighter
 * name and changing no fight state.
 */
#include "combat/Effects.h"

#include "core/text/Texts.h"
#include "engine/Scene.h"

namespace kelvora {

void FloatDamage(Scene& scene, const std::string& fighter, float damage) {
    // Truncated like the damage in the fight's log lines, so both show the same number: 12.9
    // appears as 12.
    scene.presentation().emitDamage(Trunc64(damage), fighter);
}

void FloatMiss(Scene& scene, const std::string& fighter) {
    scene.presentation().emit({PresentationKind::FloatingMiss, "Miss", fighter});
}

void MonsterDeathEffect(Scene& scene, const std::string& monster) {
    // The sound event is queued ahead of the visual one, and both carry the monster's name.
    scene.presentation().emit({PresentationKind::Sound, kMonsterDeadSound, monster});
    scene.presentation().emit({PresentationKind::DeathEffect, {}, monster});
}

void VictoryEffect(Scene& scene) {
    scene.presentation().emit({PresentationKind::Sound, kMonsterDeadSound, kMonsterArea});
    scene.presentation().emit({PresentationKind::VictoryEffect, {}, kMonsterArea});
}

}  // namespace kelvora
