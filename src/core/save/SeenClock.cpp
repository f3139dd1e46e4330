/*
 * Keeps the latest UTC instant a player record has seen, so a clock turned back earns no time
 * twice. SeedLatestSeen has to run before the first NoteSeen: on an empty mark NoteSeen starts at
 * the present and returns 0, losing the time since logout. The other functions leave the record
 * unchanged.
 */
#include "core/save/SeenClock.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "engine/Host.h"
#include "engine/LocalTimeZone.h"
#include "engine/Scene.h"

namespace kelvora {

void SeedLatestSeen(const Scene& scene, PlayerSaveData& player) {
    if (player.latestSeenUtc != DateTime{}) {
        return;
    }
    if (player.logoutTimeUtc != DateTime{}) {
        player.latestSeenUtc = player.logoutTimeUtc;
    } else if (player.logoutTime != DateTime{}) {
        if (const LocalTimeZone* zone = scene.find<const LocalTimeZone>()) {
            player.latestSeenUtc = zone->toUtc(player.logoutTime);
        } else {
            Host& host = scene.host();
            // UTC minus local is the offset to add: at UTC+8 it is -28800 s, so 20:00 local
            // becomes 12:00 UTC.
            player.latestSeenUtc =
                player.logoutTime.addSeconds(host.utcNow().secondsSince(host.localNow()));
        }
    }
}

double NoteSeen(PlayerSaveData& player, DateTime utcNow) {
    if (player.latestSeenUtc == DateTime{}) {
        player.latestSeenUtc = utcNow;
        return 0;
    }
    // The mark stays put while the clock is behind. With the mark at 12:00, a call at 11:00
    // returns 0 and one at 12:10 returns 600.
    if (utcNow <= player.latestSeenUtc) {
        return 0;
    }
    const double gained = utcNow.secondsSince(player.latestSeenUtc);
    player.latestSeenUtc = utcNow;
    return gained;
}

double SecondsBehindSeen(const PlayerSaveData& player, DateTime utcNow) {
    if (player.latestSeenUtc == DateTime{} || utcNow >= player.latestSeenUtc) {
        return 0;
    }
    return player.latestSeenUtc.secondsSince(utcNow);
}

// With local 20:00, UTC 12:00 and the mark at 15:00, the result is 23:00.
DateTime SeenLocalNow(const PlayerSaveData& player, Host& host) {
    const DateTime local = host.localNow();
    const DateTime utc = host.utcNow();
    if (player.latestSeenUtc <= utc) {
        return local;
    }
    // In ticks: the offset is small, the span may be years.
    const int64_t ticks = local.ticks() + (player.latestSeenUtc.ticks() - utc.ticks());
    return DateTime::fromTicks(std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks));
}

bool IsLaterDay(DateTime lastRefresh, DateTime now) {
    const CalendarFields a = lastRefresh.fields();
    const CalendarFields b = now.fields();
    // The year decides first, so 1 January follows 31 December of the year before; the time of day
    // plays no part.
    return std::tie(b.year, b.month, b.day) > std::tie(a.year, a.month, a.day);
}

}  // namespace kelvora
