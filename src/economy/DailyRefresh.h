#pragma once

#include "core/records/PlayerSaveData.h"
#include "engine/DateTime.h"

namespace kelvora {

class Scene;

// The card's daily extras from isMonth: 5 ads and 1 run of each dungeon.
void CalCardAdd(KaLeiData& card);
// A new save's card ends at its creation time; a bought or granted one ends
// 30 days after some later instant.
bool MonthCardEverBought(const PlayerSaveData& player);
// The card is active while now is strictly before its end, and only once it
// was ever bought.
void RefreshCardTime(PlayerSaveData& player, DateTime now);
// The card refresh on the scene's record with the host's clock (start of
// play, shop, gift codes).
void RefreshCardTime(Scene& scene);
// Once per calendar day: fresh daily counters plus the card's extras.
void RefreshMeiRiAwardTime(PlayerSaveData& player, DateTime now);
// The card runs 30 more days from its end when active, else from now.
void ExtendMonthCard(PlayerSaveData& player, DateTime now);

}  // namespace kelvora
