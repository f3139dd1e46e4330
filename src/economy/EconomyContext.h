#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "feedback/FeatureContext.h"

namespace kelvora {

// What the economy controllers need beyond the shared feature context.

// "月卡剩余N天" (a started day counts as a day) or "未开通月卡".
std::string YueKaText(const PlayerSaveData& player, DateTime now);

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
