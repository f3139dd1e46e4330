/*
 * Boils a player record down to a few plain values and ranks two such summaries by progress.
 * SummarisePlayer holds level, rebirths and samsara at 0 or above and folds the grid of cleared
 * cells into one number. CompareProgress then needs just the summaries, not the records.
 */
#include "core/save/SaveSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace kelvora {
namespace {

// A float from outside may be anything; a summary needs a whole number.
int64_t Whole(double value) {
    // NaN and both infinities give 0, so a broken level never ranks as the highest.
    if (!std::isfinite(value) || value < 0) {
        return 0;
    }
    // Casting a double beyond the int64_t range is undefined; 9e18 lies just below that limit.
    if (value >= 9e18) {
        return std::numeric_limits<int64_t>::max();
    }
    return static_cast<int64_t>(value);
}

int64_t HighestStep(const MapJiLu& cleared) {
    int64_t best = 0;
    const auto& cells = cleared.cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == 0) {
            continue;
        }
        // Cells run map, area, difficulty; rank difficulty first.
        const auto difficulty = static_cast<int64_t>(i % MapJiLu::kNanDus);
        const auto place = static_cast<int64_t>(i / MapJiLu::kNanDus);  // map * areas + area
        // The last place at difficulty 0 ranks maps * areas, the first at difficulty 1 one higher.
        // The + 1 keeps 0 for nothing cleared.
        const int64_t rank =
            difficulty * static_cast<int64_t>(MapJiLu::kMaps * MapJiLu::kAreas) + place + 1;
        best = std::max(best, rank);
    }
    return best;
}

// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

SaveSummary SummarisePlayer(const PlayerSaveData& p) {
    SaveSummary s;
    s.name = p.name;
    s.level = Whole(p.playerData.level);
    s.rebirths = std::max<int64_t>(0, p.zhuanShengData.reincarnationCnt);
    s.samsara = std::max<int32_t>(0, p.zhuanShengData.lunHuiCnt);
    s.tower = p.diTuData.curMap;
    s.floor = p.diTuData.curArea;
    s.difficulty = p.diTuData.curNanDu;
    s.highestStep = HighestStep(p.diTuData.mapJiLu);
    s.savedAt = p.logoutTime.toString();
    const int64_t utc = p.logoutTimeUtc.ticks();
    // Ticks become whole seconds; a time at or before 1970 gives 0.
    s.savedAtUtc = utc > kUnixEpochTicks ? (utc - kUnixEpochTicks) / 10'000'000 : 0;
    s.createdAt = p.createTime.toString();
    return s;
}

int CompareProgress(const SaveSummary& a, const SaveSummary& b) {
    // The tuple holds references, so the lambda must take its summary by reference: a copy would
    // be gone before the comparison.
    const auto key = [](const SaveSummary& s) {
        return std::tie(s.rebirths, s.samsara, s.highestStep, s.level, s.savedAtUtc);
    };
    if (key(a) < key(b)) {
        return -1;
    }
    return key(b) < key(a) ? 1 : 0;
}

}  // namespace kelvora
