#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/Fight.h"
#include "lab/LabPlayer.h"

namespace kelvora::lab {

// Steps count floors across towers: tower 2 floor 1 is step 51, the top of
// tower 10 step 500.
inline constexpr int kNanDus = 8;
inline constexpr int kQualities = 8;

struct Milestone {
    std::string key;  // "floor 2-25 d1", "rebirth 5", "quality 6", …
    double seconds = 0;
    double onlineSeconds = 0;
    nlohmann::json detail;  // where the hero was, names
};

struct Stall {
    double from = 0;
    double to = 0;
    double onlineSeconds = 0;  // of play inside the stretch
    int map = 0, area = 0, nanDu = 0;
    float level = 0;
};

// One time-series row: the state of the run at a moment.
struct SeriesRow {
    double seconds = 0;
    int map = 0, area = 0, nanDu = 0;
    std::array<int, kNanDus> steps{};  // highest cleared step at each difficulty
    float level = 0;
    int64_t rebirths = 0;
    int32_t samsara = 0;
    float copper = 0, silver = 0, gold = 0, divine = 0, contribution = 0;
    int bag = 0;
    float bagCap = 0;
    float wornScore = 0, attack = 0, maxHP = 0;
    int64_t victories = 0, defeats = 0;
    std::array<int64_t, kQualities> drops{};  // since the row before
    int64_t uniqueDrops = 0;
    nlohmann::json ledger;  // per stock: [sources, sinks, stock] since the row before
    nlohmann::json power;   // what each source adds to the hero
};

// Watches a run between model ticks: milestones the first time they happen,
// stretches without progress, pieces that dropped, and the series rows.
class Progress {
  public:
    explicit Progress(double seriesEvery) : seriesEvery_(seriesEvery) {}

    // Around every frame: the first defeat is placed where it happened.
    void beforeFrame(const Fight* fight, const DiTuData& place) {
        defeatsBefore_ = fight != nullptr ? fight->defeats : 0;
        placeBefore_[0] = place.curMap;
        placeBefore_[1] = place.curArea;
        placeBefore_[2] = place.curNanDu;
    }
    void afterFrame(const LabPlayer& player, const Fight* fight, double dt) {
        online_ += dt;
        if (!defeated_ && fight != nullptr && fight->defeats > defeatsBefore_) {
            firstDefeat(player);
        }
    }
    // At a model tick, before the models act.
    void observe(const LabPlayer& player);
    // After the models acted: pieces sold or worn are not new drops.
    void rememberPieces(const LabPlayer& player);
    // Rows due up to the clock now; false while none is.
    bool seriesDue(const LabPlayer& player) const { return player.now() >= nextRow_; }
    SeriesRow row(const LabPlayer& player);
    void rowWritten() { nextRow_ += seriesEvery_; }
    void finish(const LabPlayer& player);

    const std::vector<Milestone>& milestones() const { return milestones_; }
    // The longest stretches without a new floor, rebirth or samsara, longest first.
    std::vector<Stall> longestStalls(size_t count) const;

  private:
    void firstDefeat(const LabPlayer& player);
    void reach(const LabPlayer& player, const std::string& key, nlohmann::json detail = {});
    void progressed(const LabPlayer& player);

    double seriesEvery_;
    double nextRow_ = 0;
    double online_ = 0;
    std::map<std::string, size_t> reached_;
    std::vector<Milestone> milestones_;
    std::vector<Stall> stalls_;
    Stall open_;
    bool openSet_ = false;
    int clearedCells_ = -1;
    int64_t rebirths_ = 0;
    size_t rebirthMarks_ = 0;  // marks reached so far
    size_t levelMarks_ = 0;
    int32_t samsaraMarks_ = 0;
    std::set<int32_t> achieved_;  // ids of the achievements already reached
    int32_t samsara_ = 0;
    std::vector<const ZhuangBeiData*> pieces_;  // sorted
    std::array<int64_t, kQualities> drops_{};
    int64_t uniqueDrops_ = 0;
    int64_t defeatsBefore_ = 0;
    int placeBefore_[3] = {0, 0, 0};
    bool defeated_ = false;
};

nlohmann::json toJson(const SeriesRow& row);
// Column names, then one line per row, for spreadsheets.
std::string csvHeader();
std::string csvLine(const SeriesRow& row);

}  // namespace kelvora::lab
