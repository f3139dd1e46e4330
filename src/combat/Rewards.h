#pragma once

#include <cstdint>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "fighters/Fighters.h"

namespace kelvora {

class Scene;

// Experience for beating the group once, amplified, ±10 %.
float GetWinExp(const Scene& scene, const std::vector<MonsterPtr>& monsters);
// Copper coins for beating the group once: 1 % of the raw experience, ±10 %.
float GetWinTongBi(const Scene& scene, const std::vector<MonsterPtr>& monsters);
// Experience the saved level needs for the next one.
float GetUpExp(const PlayerSaveData& player);
// Adds fightCnt kills and proficiency to the codex entry of every monster of
// the group; a monster without an entry is logged and skipped.
void TongJi(const Scene& scene, const std::vector<MonsterPtr>& monsters, int32_t fightCnt);
// Turns saved experience into as many levels as it reaches, raising the
// saved base attributes. Returns the levels gained.
int LevelUp(PlayerSaveData& player);

}  // namespace kelvora
