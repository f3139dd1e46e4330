#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"
#include "engine/DateTime.h"
#include "engine/Random.h"

namespace kelvora {

class Scene;

// What the economy controllers need from the rest of the game.
PlayerSaveData& EconomyPlayer(const Scene& scene);
const Tables& EconomyTables(const Scene& scene);
DateTime EconomyNow(const Scene& scene);
void EconomyTip(Scene& scene, std::string text);
void EconomyClickSound(Scene& scene);
void EconomyRequestSave(Scene& scene);

// Temporary resources: a rebirth replaces the record, an old save may lack it.
LinShiZiYuanData& LinShi(PlayerSaveData& player);

// Adds cnt of a material to the bag: to the stack of that id, or to a new
// stack built from the material table and appended to the bag.
void AddCaiLiaoToBag(PlayerSaveData& player, const Tables& tables, int32_t caiLiaoId, float cnt);
// A new material stack of that id from the material table, count 0.
CaiLiaoData NewCaiLiaoStack(const Tables& tables, int32_t caiLiaoId);

// The equipment bag is full when its capacity is at most the pieces in it.
bool BeiBaoIsFull(const PlayerSaveData& player);

}  // namespace kelvora
