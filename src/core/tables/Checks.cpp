#include "core/tables/Checks.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "core/tables/TableError.h"
#include "core/tables/TableNames.h"

namespace kelvora {

void TableLines::set(std::string_view holder, std::vector<int> lines) {
    lines_.insert_or_assign(std::string(holder), std::move(lines));
}

int TableLines::line(std::string_view holder, size_t index) const {
    const auto it = lines_.find(holder);
    if (it != lines_.end() && index < it->second.size()) {
        return it->second[index];
    }
    return static_cast<int>(index) + 2;
}

namespace {

namespace tn = tableName;

class Problems {
  public:
    explicit Problems(const TableLines& lines) : lines_(lines) {}

    int line(std::string_view holder, size_t index) const { return lines_.line(holder, index); }
    void atRow(std::string_view holder, size_t index, const std::string& what) {
        list.push_back(fmt::format("{}.csv:{}: {}", holder, line(holder, index), what));
    }
    void atTable(std::string_view holder, const std::string& what) {
        list.push_back(fmt::format("{}.csv: {}", holder, what));
    }

    std::vector<std::string> list;

  private:
    const TableLines& lines_;
};

// Reports each key seen before, naming the line of its first row.
template <class Row, class Key>
void requireUniqueKeys(const std::vector<Row>& rows, std::string_view holder,
                       std::string_view keyName, Key Row::*key, Problems& problems) {
    std::unordered_map<Key, size_t> first;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto [it, added] = first.emplace(rows[i].*key, i);
        if (!added) {
            problems.atRow(holder, i,
                           fmt::format("{} {} is already used on line {}", keyName, rows[i].*key,
                                       problems.line(holder, it->second)));
        }
    }
}

std::unordered_set<int32_t> monsterIds(const Tables& t) {
    std::unordered_set<int32_t> ids;
    for (const MonsterData& m : t.monsterExcelData) {
        ids.insert(m.Id);
    }
    return ids;
}

// The codex is keyed by monster Id; a repeat makes every new save fail.
void monsterIdsUnique(const Tables& t, Problems& p) {
    requireUniqueKeys(t.monsterExcelData, tn::GuaiWuShuJu, "Id", &MonsterData::Id, p);
}

void achievementIdsUnique(const Tables& t, Problems& p) {
    requireUniqueKeys(t.chengJiuExcelData, tn::ChengJiuBiao, "chengJiuId",
                      &ChengJiuData::chengJiuId, p);
}

void dungeonBossesExist(const Tables& t, const std::unordered_set<int32_t>& ids, Problems& p) {
    for (size_t i = 0; i < t.fuBenExcelData.size(); ++i) {
        for (const int32_t boss : t.fuBenExcelData[i].fuBenBossId) {
            if (!ids.contains(boss)) {
                p.atRow(tn::FuBenBiao, i,
                        fmt::format("fuBenBossId {} names no monster of {}.csv", boss,
                                    tn::GuaiWuShuJu));
            }
        }
    }
}

// The dungeon panel opens 6001 and 6002 by id; a run without bosses is won
// at once, and the reward reads fuBenAward element 0.
void dungeonsComplete(const Tables& t, Problems& p) {
    const auto& rows = t.fuBenExcelData;
    for (const int32_t id : {6001, 6002}) {
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const FuBenBiaoData& d) { return d.fuBenId == id; })) {
            p.atTable(tn::FuBenBiao, fmt::format("no row for dungeon {}", id));
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].fuBenBossId.empty()) {
            p.atRow(tn::FuBenBiao, i, "fuBenBossId is empty");
        }
        if (rows[i].fuBenAward.empty()) {
            p.atRow(tn::FuBenBiao, i, "fuBenAward is empty, expected the base reward first");
        }
    }
}

// The shop draws artifacts as 5000 + k for k = 1 … the number of rows.
void artifactIdsCovered(const Tables& t, Problems& p) {
    const auto& rows = t.shenQiExcelData;
    std::unordered_set<int32_t> ids;
    for (const ShenQiData& row : rows) {
        ids.insert(row.shenQiId);
    }
    for (size_t k = 1; k <= rows.size(); ++k) {
        const int32_t id = 5000 + static_cast<int32_t>(k);
        if (!ids.contains(id)) {
            p.atTable(tn::ShenQiBiao,
                      fmt::format("no row for artifact {} ({} rows name ids 5001 to {})", id,
                                  rows.size(), 5000 + rows.size()));
        }
    }
}

// Chances of one floor are looked up by value, so a repeat hides a monster.
void floorChancesDistinct(const Tables& t, Problems& p) {
    std::map<std::pair<int32_t, float>, size_t> first;
    const auto& rows = t.guaiWuGaiLvExcelData;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto [it, added] =
            first.emplace(std::pair(rows[i].area, rows[i].guaiWuChuXianGaiLv), i);
        if (!added) {
            p.atRow(tn::GuaiWuGaiLv, i,
                    fmt::format("guaiWuChuXianGaiLv {} on floor {} is already used on line {}",
                                rows[i].guaiWuChuXianGaiLv, rows[i].area,
                                p.line(tn::GuaiWuGaiLv, it->second)));
        }
    }
}

// A floor pick of an unknown monster falls back to the unbeatable monster.
void floorMonstersExist(const Tables& t, const std::unordered_set<int32_t>& ids, Problems& p) {
    const auto& rows = t.guaiWuGaiLvExcelData;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!ids.contains(rows[i].guaiWuId)) {
            p.atRow(tn::GuaiWuGaiLv, i,
                    fmt::format("guaiWuId {} names no monster of {}.csv", rows[i].guaiWuId,
                                tn::GuaiWuShuJu));
        }
    }
}

// A floor of map 1 without a bonus row only ever meets the unbeatable monster.
void floorBonusRowsExist(const Tables& t, Problems& p) {
    std::unordered_set<float> bonusFloors;
    for (const CengShuJiaChengData& row : t.cengShuJiaChengExcelData) {
        bonusFloors.insert(row.cengShu);
    }
    std::unordered_set<int32_t> reported;
    const auto& rows = t.guaiWuGaiLvExcelData;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t area = rows[i].area;
        if (!bonusFloors.contains(static_cast<float>(area)) && reported.insert(area).second) {
            p.atRow(tn::GuaiWuGaiLv, i,
                    fmt::format("floor {} has no row in {}.csv", area, tn::CengShuJiaCheng));
        }
    }
}

void affixChancesDistinct(const Tables& t, Problems& p) {
    requireUniqueKeys(t.fuJiaCiTiaoGaiLvExcelData, tn::FuJiaCiTiaoGaiLv, "gaiLv",
                      &FuJiaCiTiaoGaiLvData::gaiLv, p);
}

// A cumulative pick takes the first entry at or above the draw; an entry
// below its predecessor can never be picked. Equal neighbours mean a zero
// chance and are allowed.
void requireRising(const std::vector<float>& chances, std::string_view holder, size_t index,
                   std::string_view fieldName, Problems& p) {
    for (size_t k = 1; k < chances.size(); ++k) {
        if (chances[k] < chances[k - 1]) {
            p.atRow(holder, index,
                    fmt::format("{} falls from {} to {} at element {}", fieldName, chances[k - 1],
                                chances[k], k + 1));
            return;
        }
    }
}

void cumulativeChancesRise(const Tables& t, Problems& p) {
    for (size_t i = 0; i < t.lunHuiDiaoLuoPinZhiGaiLvExcelData.size(); ++i) {
        requireRising(t.lunHuiDiaoLuoPinZhiGaiLvExcelData[i].pinZhiGaiLv,
                      tn::LunHuiDiaoLuoPinZhiGaiLv, i, "pinZhiGaiLv", p);
    }
    for (size_t i = 0; i < t.zhuanShengDiaoLuoDengJieGaiLvExcelData.size(); ++i) {
        requireRising(t.zhuanShengDiaoLuoDengJieGaiLvExcelData[i].dengJieGaiLv,
                      tn::ZhuanShengDiaoLuoDengJieGaiLv, i, "dengJieGaiLv", p);
    }
}

// Drops match lunHuiCnt while samsara and boss drops take the row at that
// position; both must find the same row. A new player's first boss kill
// reads row 0.
void samsaraRowsNumbered(const Tables& t, Problems& p) {
    const auto& rows = t.lunHuiDiaoLuoPinZhiGaiLvExcelData;
    if (rows.empty()) {
        p.atTable(tn::LunHuiDiaoLuoPinZhiGaiLv, "no rows, expected one per samsara count from 0");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].lunHuiCnt != static_cast<int32_t>(i)) {
            p.atRow(tn::LunHuiDiaoLuoPinZhiGaiLv, i,
                    fmt::format("lunHuiCnt is {}, expected {} (its position from 0)",
                                rows[i].lunHuiCnt, i));
        }
    }
}

void samsaraCostsComplete(const Tables& t, Problems& p) {
    const auto& rows = t.lunHuiDiaoLuoPinZhiGaiLvExcelData;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].needCaiLiao.size() != 7) {
            p.atRow(tn::LunHuiDiaoLuoPinZhiGaiLv, i,
                    fmt::format("needCaiLiao has {} elements, expected 7 (materials 40001 to "
                                "40007)",
                                rows[i].needCaiLiao.size()));
        }
    }
}

// The grade lookup takes the first row the rebirth count reaches, so the
// rows must run from the highest requirement down.
void rebirthRowsFall(const Tables& t, Problems& p) {
    const auto& rows = t.zhuanShengDiaoLuoDengJieGaiLvExcelData;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (!(rows[i].zhuanShengCntNeed < rows[i - 1].zhuanShengCntNeed)) {
            p.atRow(tn::ZhuanShengDiaoLuoDengJieGaiLv, i,
                    fmt::format("zhuanShengCntNeed {} is not below {} on line {}",
                                rows[i].zhuanShengCntNeed, rows[i - 1].zhuanShengCntNeed,
                                p.line(tn::ZhuanShengDiaoLuoDengJieGaiLv, i - 1)));
        }
    }
    // A new player has no rebirth; without a row for that every drop gets
    // grade -1 and no name, picture or attribute.
    if (rows.empty() || rows.back().zhuanShengCntNeed > 0) {
        p.atTable(tn::ZhuanShengDiaoLuoDengJieGaiLv,
                  "no row with zhuanShengCntNeed 0 or less, expected one for a new player");
    }
}

// Ranks are bands [contribute, next row's contribute); a band that does not
// rise can never be reached.
void contributionRanksRise(const Tables& t, Problems& p) {
    const auto& rows = t.gongXianDengJiExcelData;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (!(rows[i].contribute > rows[i - 1].contribute)) {
            p.atRow(tn::GongXianDengJi, i,
                    fmt::format("contribute {} is not above {} on line {}", rows[i].contribute,
                                rows[i - 1].contribute, p.line(tn::GongXianDengJi, i - 1)));
        }
    }
}

// The row at position L holds the cost of enhancing from level L, 0 to 14.
void enhancementLevelsCovered(const Tables& t, Problems& p) {
    const size_t count = t.qiangHuaCaiLiaoXiaoHaoExcelData.size();
    if (count < 15) {
        p.atTable(tn::QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao,
                  fmt::format("{} rows, expected at least 15 (levels 0 to 14)", count));
    }
}

// Affix rolls read element 0 as the minimum and element 1 as the maximum.
void gradeRangesArePairs(const Tables& t, Problems& p) {
    using Z = ZhuangBeiDengJieXiangGuanData;
    constexpr std::pair<std::string_view, std::vector<float> Z::*> ranges[] = {
        {"siWeiQiangHuaQuJian", &Z::siWeiQiangHuaQuJian},
        {"baoJiLvQiangHuaQuJian", &Z::baoJiLvQiangHuaQuJian},
        {"baoJiShangHaiQiangHuaQuJian", &Z::baoJiShangHaiQiangHuaQuJian},
    };
    const auto& rows = t.zhuangBeiDengJiXiangGuanExcelData;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const auto& [name, member] : ranges) {
            const std::vector<float>& range = rows[i].*member;
            if (range.size() != 2) {
                p.atRow(tn::ZhuangBeiDengJieXiangGuan, i,
                        fmt::format("{} has {} elements, expected 2 (min and max)", name,
                                    range.size()));
            } else if (range[0] > range[1]) {
                p.atRow(tn::ZhuangBeiDengJieXiangGuan, i,
                        fmt::format("{} runs from {} down to {}, expected min first", name,
                                    range[0], range[1]));
            }
        }
    }
}

// A unique piece takes affix i from duTeZhuangBeiFuJiaCiTiaoId[i] for every
// affix its quality (6) gives; a shorter list would be read past its end.
void uniqueAffixesComplete(const Tables& t, Problems& p) {
    size_t needed = 0;
    for (const ZhuangBeiPinZhiXiangGuanData& q : t.zhuangBeiPinZhiXiangGuanExcelData) {
        if (q.zhuangBeiPinZhi == 6) {
            needed += static_cast<size_t>(std::max(q.zhuangBeiCiTiaoCnt, 0));
        }
    }
    const auto& rows = t.zhuangBeiDengJiXiangGuanExcelData;
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t have = rows[i].duTeZhuangBeiFuJiaCiTiaoId.size();
        if (rows[i].zhuangBeiDengJie == 5 && have < needed) {
            p.atRow(tn::ZhuangBeiDengJieXiangGuan, i,
                    fmt::format("duTeZhuangBeiFuJiaCiTiaoId has {} elements, quality 6 gives {} "
                                "affixes",
                                have, needed));
        }
    }
}

// The shop keys its prices by good id; a repeated id has two prices.
void goodIdsUnique(const Tables& t, Problems& p) {
    requireUniqueKeys(t.shangPinExcelData, tn::ShangPinBiao, "shangPinId",
                      &ShangPinData::shangPinId, p);
}

}  // namespace

std::vector<std::string> findTableProblems(const Tables& tables, const TableLines& lines) {
    Problems problems(lines);
    const std::unordered_set<int32_t> ids = monsterIds(tables);
    monsterIdsUnique(tables, problems);
    achievementIdsUnique(tables, problems);
    dungeonBossesExist(tables, ids, problems);
    dungeonsComplete(tables, problems);
    floorChancesDistinct(tables, problems);
    floorMonstersExist(tables, ids, problems);
    floorBonusRowsExist(tables, problems);
    affixChancesDistinct(tables, problems);
    cumulativeChancesRise(tables, problems);
    samsaraRowsNumbered(tables, problems);
    samsaraCostsComplete(tables, problems);
    rebirthRowsFall(tables, problems);
    contributionRanksRise(tables, problems);
    enhancementLevelsCovered(tables, problems);
    gradeRangesArePairs(tables, problems);
    uniqueAffixesComplete(tables, problems);
    goodIdsUnique(tables, problems);
    artifactIdsCovered(tables, problems);
    return std::move(problems.list);
}

void checkTables(const Tables& tables, const TableLines& lines) {
    const std::vector<std::string> problems = findTableProblems(tables, lines);
    if (!problems.empty()) {
        throw TableError(fmt::format("{}", fmt::join(problems, "\n")));
    }
}

}  // namespace kelvora
