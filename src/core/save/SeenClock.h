#pragma once

#include "core/records/PlayerSaveData.h"
#include "engine/DateTime.h"

namespace kelvora {

class Host;
class Scene;

// A clock corrected by a few minutes is no rollback worth telling.
inline constexpr double kClockRollbackToleranceSeconds = 300;

// Gives a save of an older build its latest instant seen: its logoutTimeUtc,
// else its local logoutTime through the scene's zone (or the host's offset).
// Does nothing once the record has one.
void SeedLatestSeen(const Scene& scene, PlayerSaveData& player);

// Moves the latest instant seen up to utcNow (never back) and returns the
// real seconds it moved: the time the record has not yet been paid for.
double NoteSeen(PlayerSaveData& player, DateTime utcNow);

// Seconds by which utcNow lies before the latest instant seen (0 when not).
double SecondsBehindSeen(const PlayerSaveData& player, DateTime utcNow);

// The local reading of the later of now and the latest instant seen, in the
// device's current offset: the "now" of the daily refresh and the monthly
// card, which a clock turned back cannot move back.
DateTime SeenLocalNow(const PlayerSaveData& player, Host& host);

// A new day for the daily counters: a calendar day after the last refresh's
// day. An earlier day (a clock or a zone moved back) is none.
bool IsLaterDay(DateTime lastRefresh, DateTime now);

}  // namespace kelvora
