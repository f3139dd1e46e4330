#pragma once

#include <cstdint>
#include <string>

#include "core/records/PlayerSaveData.h"

namespace kelvora {

// What a save holds at a glance: shown beside a cloud version, and what two
// saves are compared by to tell which is farther along.
struct SaveSummary {
    std::string name;
    int64_t level = 0;
    int64_t rebirths = 0;
    int64_t samsara = 0;
    int32_t tower = 0;
    int32_t floor = 0;
    int32_t difficulty = 0;
    // The farthest cleared place: difficulty first, then tower, then floor.
    int64_t highestStep = 0;
    std::string savedAt;     // the device's local clock, as the game shows it
    int64_t savedAtUtc = 0;  // unix seconds (0 in saves of older builds)
    // The save keeps no counter of time played: the game's age stands in.
    std::string createdAt;
};

SaveSummary SummarisePlayer(const PlayerSaveData& player);

// The order "farther along" is judged by: rebirths, then samsara, then the
// highest step, then level, then the time it was saved (UTC). -1, 0, 1.
int CompareProgress(const SaveSummary& a, const SaveSummary& b);

}  // namespace kelvora
