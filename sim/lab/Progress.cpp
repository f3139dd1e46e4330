/*
 * Follows a run through repeated looks at the save record and turns the differences into
 * milestones, stalls and series rows. observe compares the record with what the previous look left
 * behind, and rememberPieces sets the list of known pieces for the next one. A stall is the time
 * between two steps of progress; one is kept open throughout and closed by the next step or by
 * finish. Rows take the drop counts with them, so those start again from zero after each row.
 */
#include "lab/Progress.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "attributes/BonusSources.h"
#include "combat/Maps.h"
#include "items/ZhuangBeiPinFen.h"

namespace kelvora::lab {
namespace {

constexpr std::array<int, 3> kFloorMarks = {5, 25, 50};
// Rebirth and level marks must rise, because observe stops at the first one not yet reached.
constexpr std::array<int64_t, 6> kRebirthMarks = {1, 5, 10, 50, 100, 500};
constexpr std::array<float, 6> kLevelMarks = {10, 50, 100, 200, 500, 1000};

// Numbers floors through the maps, so floor 3 of map 2 is kMaxArea + 3. The search runs from the
// top and ignores gaps below the highest floor won; 0 means none is.
int HighestStep(const MapJiLu& grid, int nanDu) {
    for (int m = Maps::kMaxMap; m >= 1; --m) {
        for (int a = Maps::kMaxArea; a >= 1; --a) {
            if (grid.get(m, a, nanDu)) {
                return (m - 1) * Maps::kMaxArea + a;
            }
        }
    }
    return 0;
}

nlohmann::json Place(const PlayerSaveData& record) {
    return {{"map", record.diTuData.curMap},
            {"area", record.diTuData.curArea},
            {"nanDu", record.diTuData.curNanDu},
            {"level", record.playerData.level}};
}

// Whole milliseconds: the reports of two runs compare byte for byte.
double Rounded(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

}  // namespace

// Keeps the first time a key is reached and ignores later calls. Without a detail, the current
// place and level are stored, so a milestone's detail is not null.
void Progress::reach(const LabPlayer& player, const std::string& key, nlohmann::json detail) {
    if (reached_.contains(key)) {
        return;
    }
    // Stores the index the milestone is about to get, so this has to come before the push.
    reached_.emplace(key, milestones_.size());
    if (detail.is_null()) {
        detail = Place(player.record());
    }
    milestones_.push_back({key, Rounded(player.now()), Rounded(online_), std::move(detail)});
}

// The place comes from before the frame, since the defeat may already have moved the hero. The
// level is the current one.
void Progress::firstDefeat(const LabPlayer& player) {
    defeated_ = true;
    nlohmann::json detail = Place(player.record());
    detail["map"] = placeBefore_[0];
    detail["area"] = placeBefore_[1];
    detail["nanDu"] = placeBefore_[2];
    reach(player, "first defeat", std::move(detail));
}

// Closes the open stall and begins another at the same moment, so stalls follow one another
// without gaps. The new one records the place and level it starts from.
void Progress::progressed(const LabPlayer& player) {
    const double now = player.now();
    if (openSet_) {
        open_.to = now;
        // While a stall is open, this field holds the online clock at its start; closing turns it
        // into a length. Opened at 1000 and closed at 1600, it becomes 600.
        open_.onlineSeconds = online_ - open_.onlineSeconds;
        stalls_.push_back(open_);
    }
    const PlayerSaveData& record = player.record();
    open_ = {now,
             now,
             online_,
             record.diTuData.curMap,
             record.diTuData.curArea,
             record.diTuData.curNanDu,
             record.playerData.level};
    openSet_ = true;
}

void Progress::observe(const LabPlayer& player) {
    const PlayerSaveData& record = player.record();
    const MapJiLu& grid = record.diTuData.mapJiLu;
    int cleared = 0;
    for (const uint8_t cell : grid.cells()) {
        cleared += cell;
    }
    // The floor marks are searched just when the number of won floors changed. Marks found again
    // are dropped by reach.
    if (cleared != clearedCells_) {
        for (int d = 1; d <= kNanDus; ++d) {
            for (int m = 1; m <= Maps::kMaxMap; ++m) {
                for (const int f : kFloorMarks) {
                    if (grid.get(m, f, d)) {
                        reach(player, fmt::format("floor {}-{} d{}", m, f, d));
                    }
                }
            }
        }
    }
    // Every tick runs this: only a mark not yet reached formats its key.
    const int64_t rebirths = record.zhuanShengData.reincarnationCnt;
    // One look can pass several marks: going from 4 to 12 rebirths reaches both 5 and 10, with the
    // same time. The index does not go back, so a level that falls and rises again repeats no
    // mark.
    for (; rebirthMarks_ < kRebirthMarks.size() && rebirths >= kRebirthMarks[rebirthMarks_];
         ++rebirthMarks_) {
        reach(player, fmt::format("rebirth {}", kRebirthMarks[rebirthMarks_]));
    }
    const int32_t samsara = record.zhuanShengData.lunHuiCnt;
    for (; samsaraMarks_ < samsara; ++samsaraMarks_) {
        reach(player, fmt::format("samsara {}", samsaraMarks_ + 1));
    }
    for (; levelMarks_ < kLevelMarks.size() && record.playerData.level >= kLevelMarks[levelMarks_];
         ++levelMarks_) {
        reach(player, fmt::format("level {}", kLevelMarks[levelMarks_]));
    }
    if (record.playerChengJiuData) {
        for (const ChengJiuData& a : *record.playerChengJiuData) {
            // An id enters the set once the achievement is complete, and insert reports true the
            // first time alone, so later looks skip it without building a key.
            if (a.isWanCheng && achieved_.insert(a.chengJiuId).second) {
                reach(player, fmt::format("achievement {}", a.chengJiuId),
                      {{"name", a.chengJiuName}, {"level", record.playerData.level}});
            }
        }
    }
    // New pieces: in the bag or worn now, and not there after the last tick.
    auto fresh = [&](const ZhuangBeiPtr& piece) {
        if (!piece || std::binary_search(pieces_.begin(), pieces_.end(), piece.get())) {
            return;
        }
        // A quality outside the range is left out of the counts, as it would index past the array.
        // The unique check below is separate, so one piece can count in both.
        if (piece->pinZhi >= 0 && piece->pinZhi < kQualities) {
            ++drops_[static_cast<size_t>(piece->pinZhi)];
            reach(player, fmt::format("quality {}", piece->pinZhi));
        }
        if (piece->dengJie == 5) {
            ++uniqueDrops_;
            reach(player, "unique", {{"name", piece->name}, {"level", record.playerData.level}});
        }
    };
    for (const auto& piece : record.playerZhuangBeiBeiBaoLanData) {
        fresh(piece);
    }
    for (const auto& piece : record.playerZhuangBeiLanData) {
        fresh(piece);
    }
    // A won floor, a rebirth or a samsara ends a stall; a higher level or a better piece does not.
    // A falling floor count is no progress either.
    if (!openSet_ || cleared > clearedCells_ || rebirths != rebirths_ || samsara != samsara_) {
        progressed(player);
    }
    // Also follows the count down: after a fall from 50 to 0, the next floor won is a rise again
    // and counts as progress.
    clearedCells_ = cleared;
    rebirths_ = rebirths;
    samsara_ = samsara;
}

// Replaces the list with the addresses in the bag and on the hero. They are compared and not
// followed, and the order is needed by the binary search in observe. Empty slots may leave nulls
// here, which is harmless because observe skips empty pieces first.
void Progress::rememberPieces(const LabPlayer& player) {
    const PlayerSaveData& record = player.record();
    pieces_.clear();
    for (const auto& piece : record.playerZhuangBeiBeiBaoLanData) {
        pieces_.push_back(piece.get());
    }
    for (const auto& piece : record.playerZhuangBeiLanData) {
        pieces_.push_back(piece.get());
    }
    std::sort(pieces_.begin(), pieces_.end());
}

// Taking a row changes the state: the drop counts move into it, so call this once per row written.
// The due time stays as it is, and the ledger part is left for the caller to fill.
SeriesRow Progress::row(const LabPlayer& player) {
    const PlayerSaveData& record = player.record();
    SeriesRow r;
    // Rows are labelled with the time they were due: offline nothing moves, and
    // online the model ticks fall on them when the interval is whole ticks.
    r.seconds = Rounded(nextRow_);
    r.map = record.diTuData.curMap;
    r.area = record.diTuData.curArea;
    r.nanDu = record.diTuData.curNanDu;
    for (int d = 1; d <= kNanDus; ++d) {
        r.steps[static_cast<size_t>(d - 1)] = HighestStep(record.diTuData.mapJiLu, d);
    }
    r.level = record.playerData.level;
    r.rebirths = record.zhuanShengData.reincarnationCnt;
    r.samsara = record.zhuanShengData.lunHuiCnt;
    r.copper = record.linShiZiYuanData ? record.linShiZiYuanData->tongBi : 0;
    r.silver = record.yongJiuZiYuanData.yinBi;
    r.gold = record.yongJiuZiYuanData.jinBi;
    r.divine = record.yongJiuZiYuanData.shenBingDian;
    r.contribution = record.playerShenMiLiLiangData.gongXianDengJiData.contribute;
    r.bag = static_cast<int>(record.playerZhuangBeiBeiBaoLanData.size());
    r.bagCap = record.yongJiuZiYuanData.equiBageCap;
    for (const auto& piece : record.playerZhuangBeiLanData) {
        if (piece) {
            r.wornScore += GetZhuangBeiPinFen(player.tables(), *piece);
        }
    }
    // The fight's live hero carries every bonus; before the first fight, the saved base.
    const Fight* fight = player.scene().find<Fight>();
    const PlayerData& hero =
        fight != nullptr && fight->player ? fight->player->playerData : record.playerData;
    r.attack = hero.attack;
    r.maxHP = hero.maxHP;
    const auto counts = player.counts();
    r.victories = counts.victories;
    r.defeats = counts.defeats;
    // Each source in its own unit: points and levels as counted, gear as the
    // attack and health it adds, codex and artifacts as their amplification
    // (0.1 = +10 %), samsara as its count, contribution as its experience rate.
    const ZengFuJiaChengData amp = GetZengFuJiaCheng(record, player.scene());
    const ZhuangBeiShuXingJiaChengData gear = GetChuanDaiRenYiZhuangBeiShuXing(record);
    const ZhuanShengData& z = record.zhuanShengData;
    r.power = {
        {"level", record.playerData.level},
        {"points", z.zhuanShengSTR + z.zhuanShengAGI + z.zhuanShengCON + z.zhuanShengINT},
        {"gearAttack", gear.attack},
        {"gearHP", gear.maxHP},
        {"codex",
         amp.yiJieSTRZengFu + amp.yiJieAGIZengFu + amp.yiJieCONZengFu + amp.yiJieINTZengFu},
        {"artifacts", amp.erJieSTRZengFu + amp.erJieAGIZengFu + amp.erJieCONZengFu +
                          amp.erJieINTZengFu + amp.erJieExpZengFu},
        {"samsara", z.lunHuiCnt},
        {"contribution", amp.finalExpRate},
    };
    // exchange hands the counts over and resets them in one step, so a drop appears in one row.
    r.drops = std::exchange(drops_, {});
    r.uniqueDrops = std::exchange(uniqueDrops_, 0);
    return r;
}

// Without this the last stall, often still running at the end, would be missing from the list. A
// second call adds nothing, as no stall is open any more.
void Progress::finish(const LabPlayer& player) {
    if (openSet_) {
        open_.to = player.now();
        open_.onlineSeconds = online_ - open_.onlineSeconds;
        stalls_.push_back(open_);
        openSet_ = false;
    }
}

// Sorts a copy by online time, so hours spent away do not make a stall long. Equal stalls keep
// their order in time, which keeps reports of equal runs alike.
std::vector<Stall> Progress::longestStalls(size_t count) const {
    std::vector<Stall> sorted = stalls_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Stall& a, const Stall& b) {
        return a.onlineSeconds > b.onlineSeconds;
    });
    if (sorted.size() > count) {
        sorted.resize(count);
    }
    return sorted;
}

// The day has three decimals: 3600 seconds / 86.4 is 41.67, rounded to 42 and shown as 0.042.
nlohmann::json toJson(const SeriesRow& r) {
    return {{"seconds", r.seconds},
            {"day", std::round(r.seconds / 86.4) / 1000},
            {"map", r.map},
            {"area", r.area},
            {"nanDu", r.nanDu},
            {"steps", r.steps},
            {"level", r.level},
            {"rebirths", r.rebirths},
            {"samsara", r.samsara},
            {"copper", r.copper},
            {"silver", r.silver},
            {"gold", r.gold},
            {"divine", r.divine},
            {"contribution", r.contribution},
            {"bag", r.bag},
            {"bagCap", r.bagCap},
            {"wornScore", r.wornScore},
            {"attack", r.attack},
            {"maxHP", r.maxHP},
            {"victories", r.victories},
            {"defeats", r.defeats},
            {"drops", r.drops},
            {"uniqueDrops", r.uniqueDrops},
            {"ledger", r.ledger},
            {"power", r.power}};
}

// The columns must match csvLine in number and order, as nothing checks one against the other. The
// ledger and power parts are in the JSON rows alone.
std::string csvHeader() {
    std::string h = "seconds,day,map,area,nanDu";
    for (int d = 1; d <= kNanDus; ++d) {
        h += fmt::format(",step_d{}", d);
    }
    h += ",level,rebirths,samsara,copper,silver,gold,divine,contribution,bag,bagCap,wornScore,"
         "attack,maxHP,victories,defeats";
    for (int q = 0; q < kQualities; ++q) {
        h += fmt::format(",drops_q{}", q);
    }
    return h + ",uniqueDrops";
}

// Writes the steps and drops as one column per entry, which the header names by difficulty from 1
// and by quality from 0.
std::string csvLine(const SeriesRow& r) {
    std::string line = fmt::format("{},{},{},{},{}", r.seconds, std::round(r.seconds / 86.4) / 1000,
                                   r.map, r.area, r.nanDu);
    for (const int s : r.steps) {
        line += fmt::format(",{}", s);
    }
    line += fmt::format(",{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}", r.level, r.rebirths,
                        r.samsara, r.copper, r.silver, r.gold, r.divine, r.contribution, r.bag,
                        r.bagCap, r.wornScore, r.attack, r.maxHP, r.victories, r.defeats);
    for (const int64_t d : r.drops) {
        line += fmt::format(",{}", d);
    }
    return line + fmt::format(",{}", r.uniqueDrops);
}

}  // namespace kelvora::lab
