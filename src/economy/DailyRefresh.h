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
// The card refresh on the scene's record at the latest instant it has seen
// (start of play, shop, gift codes): a clock turned back revives no card.
void RefreshCardTime(Scene& scene);
// On a calendar day after the last refresh's: fresh daily counters plus the
// card's extras. Pass the latest instant seen (SeenLocalNow): a clock or a
// zone moved back, then forth again, refreshes nothing twice.
void RefreshMeiRiAwardTime(PlayerSaveData& player, DateTime now);
// The card runs 30 more days from its end when active, else from now.
void ExtendMonthCard(PlayerSaveData& player, DateTime now);

}  // namespace kelvora
