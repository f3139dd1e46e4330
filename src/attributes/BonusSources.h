#pragma once

#include "core/records/PlayerSaveData.h"
#include "core/records/ValueRecords.h"
#include "core/tables/Tables.h"
#include "engine/Scene.h"

namespace kelvora {

// Bonuses the hero's attributes and experience draw from rebirth, the codex,
// artifacts, worn equipment and the contribution rank. Each call builds a
// fresh record; nothing is cached.

// Amplifications; an unknown amplification id is logged and skipped.
ZengFuJiaChengData GetZengFuJiaCheng(const PlayerSaveData& player, const Scene& scene);
ZengFuJiaChengData GetZengFuJiaCheng(const Scene& scene);

// Sums over all worn equipment (main line).
ZhuangBeiShuXingJiaChengData GetChuanDaiRenYiZhuangBeiShuXing(const PlayerSaveData& player);
// Sums over worn equipment of grade 6 or more (dungeons).
ZhuangBeiShuXingJiaChengData GetChuanDaiYongJiuZhuangBeiShuXing(const PlayerSaveData& player);

// Copies the values of the contribution rank reached into the record; below
// the first threshold the record keeps what it had.
void RefreshContributeAdd(PlayerSaveData& player, const Tables& tables);
void RefreshContributeAdd(Scene& scene);

}  // namespace kelvora
