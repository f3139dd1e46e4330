/*
 * Checks achievements against the player's save data, pays their gold and fills the panel that
 * lists them. Conditions and rewards sit in one constant table keyed by id, while the Excel rows
 * supply the displayed text. A refresh first marks and pays whatever has newly come true, then
 * rebuilds the cells, then counts the finished entries. Condition goes through Holds to the static
 * checks, and ProgressOf works out the matching "have/need" figures separately, so a change to one
 * kind of condition has to be made in both.
 */
#include "progression/ChengJiu.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "progression/ProgressionContext.h"

namespace kelvora {
namespace {

// What an achievement asks for; `a` and `b` are its numbers (a count, a
// score, seconds; a tower and a difficulty).
enum class Kind {
    LunHui,
    Boss,
    RareMonster,
    Tower,
    Rating,
    ZhuanSheng,
    Mythic,
    YinBi,
    GongXian,
    PlayTime
};

// For Tower, `a` is the map and `b` the difficulty: {3010, 100, Tower, 1, 1} pays 100 for map 1 on
// difficulty 1. The other kinds leave `b` at 0 and use `a` as the amount to reach.
struct Achievement {
    int32_t id;
    float gold;
    Kind kind;
    int64_t a;
    int32_t b = 0;
};

using C = ChengJiu;
using K = Kind;

// The conditions and gold of every achievement, by id. The table rows only
// carry what is displayed.
constexpr std::array<Achievement, 33> kAchievements = {{
    {3001, 100, K::LunHui, 1},          {3002, 150, K::LunHui, 5},
    {3003, 200, K::LunHui, 20},         {3004, 100, K::Boss, 3},
    {3005, 200, K::Boss, 20},           {3006, 500, K::Boss, 50},
    {3007, 50, K::RareMonster, 3},      {3008, 150, K::RareMonster, 20},
    {3009, 300, K::RareMonster, 50},    {3010, 100, K::Tower, 1, 1},
    {3011, 300, K::Tower, 2, 1},        {3012, 500, K::Tower, 3, 1},
    {3013, 100, K::Rating, 85},         {3014, 100, K::Rating, 95},
    {3015, 200, K::Rating, 99},         {3016, 1000, K::Tower, 1, 8},
    {3017, 2000, K::Tower, 2, 8},       {3018, 3000, K::Tower, 3, 8},
    {3019, 50, K::ZhuanSheng, 1},       {3020, 100, K::ZhuanSheng, 50},
    {3021, 200, K::ZhuanSheng, 500},    {3022, 100, K::Mythic, 1},
    {3023, 150, K::Mythic, 3},          {3024, 300, K::Mythic, 5},
    {3025, 100, K::YinBi, 10000000},    {3026, 1000, K::YinBi, 50000000},
    {3027, 3000, K::YinBi, 100000000},  {3028, 100, K::GongXian, 1000},
    {3029, 1000, K::GongXian, 5000},    {3030, 2000, K::GongXian, 10000},
    {3031, 100, K::PlayTime, 648000},   {3032, 1000, K::PlayTime, 2419200},
    {3033, 1000, K::PlayTime, 4838400},
}};

// The mythic quality the Mythic achievements count.
constexpr float kMythic = 7;
// The floor a Tower achievement asks for, and also where the progress search starts and what it is
// measured against.
constexpr int32_t kTopFloor = 50;

// Declared ahead because ProgressOf calls it before its definition.
int32_t CountUnlocked(const PlayerSaveData& p, int32_t pinZhi);

// The narrowing to int32_t holds for the table as it stands, whose largest number is 100000000.
// Every kind returns from the switch, so a new kind needs a case here or it ends at the final
// false and never completes.
bool Holds(const Achievement& a, const PlayerSaveData& p, DateTime now) {
    const auto n = static_cast<int32_t>(a.a);
    switch (a.kind) {
        case K::LunHui:
            return C::CheckLunHuiCnt(p, n);
        case K::Boss:
            return C::CheckBossUnlocked(p, n);
        case K::RareMonster:
            return C::CheckRareMonsterUnlocked(p, n);
        case K::Tower:
            return C::CheckTowerCleared(p, n, kTopFloor, a.b);
        case K::Rating:
            return C::CheckEquipmentRating(p, static_cast<float>(a.a));
        case K::ZhuanSheng:
            return C::CheckZhuanShengCnt(p, n);
        case K::Mythic:
            return C::CheckEquipmentPinZhiCnt(p, kMythic, n);
        case K::YinBi:
            return C::CheckYinBiNumb(p, a.a);
        case K::GongXian:
            return C::CheckGongXianDianNumb(p, n);
        case K::PlayTime:
            return C::CheckYouWanAllTime(p, now, static_cast<float>(a.a));
    }
    return false;
}

// How far along an achievement is, as the list shows it ("3/20"), and the
// share for its bar.
struct Progress {
    std::string text;
    float value = 0;
};

// Must read the same data as the check Holds picks for the kind, or the list shows a full bar on
// something that does not complete.
Progress ProgressOf(const Achievement& a, const PlayerSaveData& p, DateTime now) {
    double have = 0;
    double need = static_cast<double>(a.a);
    std::string unit;
    switch (a.kind) {
        case K::LunHui:
            have = p.zhuanShengData.lunHuiCnt;
            break;
        case K::Boss:
            have = CountUnlocked(p, 3);
            break;
        case K::RareMonster:
            have = CountUnlocked(p, 1);
            break;
        case K::Tower:
            // Searching from the top down makes the first hit the highest cleared floor; with none
            // cleared, have stays 0. Floor 12 as the highest gives "12/50层" and a share of 0.24.
            for (int32_t area = kTopFloor; area > 0; --area) {
                if (p.diTuData.mapJiLu.get(static_cast<int32_t>(a.a), area, a.b)) {
                    have = area;
                    break;
                }
            }
            // For this kind `a` is a map number, so the need set above has to be replaced.
            need = kTopFloor;
            unit = "层";
            break;
        case K::Rating:
            // Takes the best single piece from both equipment lists, skipping empty pointers.
            for (const auto* list : {&p.playerZhuangBeiLanData, &p.playerZhuangBeiBeiBaoLanData}) {
                for (const ZhuangBeiPtr& piece : *list) {
                    if (piece && piece->pingFen > have) {
                        have = piece->pingFen;
                    }
                }
            }
            break;
        case K::ZhuanSheng:
            have = static_cast<double>(p.zhuanShengData.reincarnationCnt);
            break;
        case K::Mythic:
            for (const auto* list : {&p.playerZhuangBeiLanData, &p.playerZhuangBeiBeiBaoLanData}) {
                for (const ZhuangBeiPtr& piece : *list) {
                    // The conditional applies to the whole "piece && ..." test, so an empty
                    // pointer adds 0 and its quality is not read.
                    have += piece && static_cast<float>(piece->pinZhi) >= kMythic ? 1 : 0;
                }
            }
            break;
        case K::YinBi:
            have = p.yongJiuZiYuanData.yinBi;
            break;
        case K::GongXian:
            have = p.playerShenMiLiLiangData.gongXianDengJiData.contribute;
            break;
        case K::PlayTime:
            // In whole hours: the seconds would not read.
            have = std::floor(std::max(0.0, now.secondsSince(p.createTime)) / 3600);
            // The table keeps seconds, so need turns into hours as well: 648000 becomes 180.
            need /= 3600;
            unit = "小时";
            break;
    }
    // Capped at the need, so 25 of 20 reads "20/20" with a full bar. The text drops fractions
    // while the bar keeps them: a rating of 84.9 against 85 reads "84/85" with a share of about
    // 0.999.
    const double shown = std::min(have, need);
    return {fmt::format("{}/{}{}", static_cast<int64_t>(shown), static_cast<int64_t>(need), unit),
            need > 0 ? static_cast<float>(shown / need) : 1.0F};
}

// Returns nullptr for an id the table does not have; callers must test for it.
const Achievement* Find(int32_t id) {
    for (const Achievement& a : kAchievements) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

// Counts entries, not kills: one entry with killCnt 30 adds 1. The quality has to match exactly, a
// higher one does not count.
int32_t CountUnlocked(const PlayerSaveData& p, int32_t pinZhi) {
    int32_t count = 0;
    for (const auto& [id, entry] : p.playerTuJianData) {
        if (entry.pinZhi == pinZhi && entry.killCnt > 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// A quality without a case, such as 6, gets no colour.
std::string ChengJiuPackageScroll::PinZhiText(int32_t chengJiuPinZhi) {
    switch (chengJiuPinZhi) {
        case 1:
            return "#FFFFFF";
        case 2:
            return "#85FF64";
        case 3:
            return "#64BCFF";
        case 4:
            return "#BD64FF";
        case 5:
            return "#FFE306";
        case 7:
            return "#FF2C00";
        default:
            return {};
    }
}

// Two keys are in use here: the finished mark is found by position, the progress by the row's id.
// The player's entries therefore have to keep the order of the table rows, or marks land on the
// wrong achievements.
ChengJiuShuJu ChengJiuPackageScroll::InitImg(int32_t index, const ChengJiuData& row,
                                             const PlayerSaveData& player, DateTime now) {
    ChengJiuShuJu cell;
    cell.index = index;
    cell.chengJiuNameText = row.chengJiuName;
    cell.wanChengTiaoJianText = row.wanChengTiaoJian;
    cell.wanChengJiangLiText = row.wanChengJiangLi;
    const auto& entries = player.playerChengJiuData;
    const auto i = static_cast<size_t>(index);
    // No record, or one shorter than the table, reads as not finished.
    cell.yiWanChengTuPian = entries && i < entries->size() && (*entries)[i].isWanCheng;
    cell.pinZhiColor = PinZhiText(row.chengJiuPinZhi);
    if (const Achievement* a = Find(row.chengJiuId); a != nullptr && !cell.yiWanChengTuPian) {
        const Progress progress = ProgressOf(*a, player, now);
        cell.jinDuText = progress.text;
        cell.jinDuValue = progress.value;
    }
    return cell;
}

// Builds all cells anew on each call, so references into cells() from before do not survive it.
void ChengJiuPackageScroll::InitChengJiu(const Tables& tables, const PlayerSaveData& player,
                                         DateTime now) {
    totalCount_ = static_cast<int32_t>(tables.chengJiuExcelData.size());
    cells_.clear();
    for (size_t i = 0; i < tables.chengJiuExcelData.size(); ++i) {
        cells_.push_back(
            InitImg(static_cast<int32_t>(i), tables.chengJiuExcelData[i], player, now));
    }
}

// The registered callbacks hold `this`, so the controller has to live as long as they can be
// called. They read the view and the list at call time; a row index outside the list throws from
// at().
ChengJiu::ChengJiu(Scene& scene) : Controller(scene) {
    scene.actions().add("ChengJiu.RefreshChengJiuPanel",
                        [this](const ActionArgs&) { RefreshChengJiuPanel(); });
    scene.actions().addPanel("ChengJiu", [this] { return viewToJson(view_); });
    // The list as filled at the last refresh, for the window's recycling view.
    scene.actions().addList(
        "ChengJiu",
        {[this] { return static_cast<int32_t>(list_.cells().size()); },
         [this](int32_t i) { return viewToJson(list_.cells().at(static_cast<size_t>(i))); }});
}

void ChengJiu::RefreshChengJiuPanel() {
    view_.visible = true;
    // Has to come before the list and the count are built, so that an achievement completed just
    // now already shows as finished.
    CheckAchievements();
    const Tables& tables = GameTables(scene());
    list_.InitChengJiu(tables, GamePlayer(scene()), scene().host().localNow());
    // The first number counts the player's entries, the second the table rows.
    view_.chengJiuCntText =
        fmt::format("{}/{}", GetChengJiuOverCnt(), tables.chengJiuExcelData.size());
}

void ChengJiu::CheckAchievements() {
    PlayerSaveData& player = GamePlayer(scene());
    if (!player.playerChengJiuData) {
        return;
    }
    // One clock reading serves the whole pass, so all entries are judged at the same moment.
    const DateTime now = scene().host().localNow();
    // By index: a reward never adds entries, but the list is the record's own.
    for (size_t i = 0; i < player.playerChengJiuData->size(); ++i) {
        ChengJiuData& entry = (*player.playerChengJiuData)[i];
        if (entry.isWanCheng) {
            continue;
        }
        // An id without a condition yields no value and simply stays unfinished.
        if (Condition(entry.chengJiuId, player, now).value_or(false)) {
            // Marked before the reward is granted, because granting requests a save: mark and gold
            // then both stand in the record by that time. The mark is also what keeps the next
            // pass from paying again.
            entry.isWanCheng = true;
            GrantAchievementReward(entry.chengJiuId);
        }
    }
}

int32_t ChengJiu::GetChengJiuOverCnt() const {
    const auto& entries = GamePlayer(scene()).playerChengJiuData;
    int32_t count = 0;
    if (entries) {
        for (const ChengJiuData& e : *entries) {
            count += e.isWanCheng ? 1 : 0;
        }
    }
    return count;
}

// Does not look at the finished mark, so each call pays. The guard against paying twice is in
// CheckAchievements. The save is requested even for an id that has no reward.
void ChengJiu::GrantAchievementReward(int32_t id) {
    if (const std::optional<float> gold = Reward(id)) {
        GamePlayer(scene()).yongJiuZiYuanData.jinBi += *gold;
    }
    RequestSave(scene());
}

std::optional<float> ChengJiu::Reward(int32_t id) {
    const Achievement* a = Find(id);
    return a != nullptr ? std::optional<float>(a->gold) : std::nullopt;
}

// Looks in the same table as Reward, so an id has either both a condition and a reward or neither.
std::optional<bool> ChengJiu::Condition(int32_t id, const PlayerSaveData& player, DateTime now) {
    const Achievement* a = Find(id);
    return a != nullptr ? std::optional<bool>(Holds(*a, player, now)) : std::nullopt;
}

bool ChengJiu::CheckLunHuiCnt(const PlayerSaveData& p, int32_t cnt) {
    return p.zhuanShengData.lunHuiCnt >= cnt;
}

bool ChengJiu::CheckZhuanShengCnt(const PlayerSaveData& p, int32_t cnt) {
    return p.zhuanShengData.reincarnationCnt >= cnt;
}

// The 3 is the quality of the entries counted; ProgressOf passes the same one. Achievement 3004
// needs three such entries with at least one kill each.
bool ChengJiu::CheckBossUnlocked(const PlayerSaveData& p, int32_t needCnt) {
    return CountUnlocked(p, 3) >= needCnt;
}

// Same count as for bosses, but over entries of quality 1.
bool ChengJiu::CheckRareMonsterUnlocked(const PlayerSaveData& p, int32_t needCnt) {
    return CountUnlocked(p, 1) >= needCnt;
}

// Asks for exactly this floor. Holds passes kTopFloor, so a record that ends at floor 49 does not
// pass.
bool ChengJiu::CheckTowerCleared(const PlayerSaveData& p, int32_t map, int32_t area,
                                 int32_t difficulty) {
    return p.diTuData.mapJiLu.get(map, area, difficulty);
}

// One piece from either list is enough. It uses the rating stored on the piece and does not work
// it out again.
bool ChengJiu::CheckEquipmentRating(const PlayerSaveData& p, float needPingFen) {
    for (const auto* list : {&p.playerZhuangBeiLanData, &p.playerZhuangBeiBeiBaoLanData}) {
        for (const ZhuangBeiPtr& piece : *list) {
            if (piece && piece->pingFen >= needPingFen) {
                return true;
            }
        }
    }
    return false;
}

// Pieces above the asked quality count too, and both lists add to one total: 3023 holds with two
// such pieces in one list and one in the other.
bool ChengJiu::CheckEquipmentPinZhiCnt(const PlayerSaveData& p, float needPinZhi, int32_t needCnt) {
    int32_t count = 0;
    for (const auto* list : {&p.playerZhuangBeiLanData, &p.playerZhuangBeiBeiBaoLanData}) {
        for (const ZhuangBeiPtr& piece : *list) {
            if (piece && static_cast<float>(piece->pinZhi) >= needPinZhi) {
                ++count;
            }
        }
    }
    return count >= needCnt;
}

// Compared as float, which is exact for the table's 10000000, 50000000 and 100000000. A new amount
// above 16777216 may be rounded: 16777217 turns into 16777216.
bool ChengJiu::CheckYinBiNumb(const PlayerSaveData& p, int64_t needNumb) {
    return p.yongJiuZiYuanData.yinBi >= static_cast<float>(needNumb);
}

bool ChengJiu::CheckGongXianDianNumb(const PlayerSaveData& p, int32_t needNumb) {
    return p.playerShenMiLiLiangData.gongXianDengJiData.contribute >= static_cast<float>(needNumb);
}

// Measures time since the save was created, whether or not the game was running. The comparison is
// strict: at exactly 648000 seconds 3031 does not hold yet.
bool ChengJiu::CheckYouWanAllTime(const PlayerSaveData& p, DateTime now, float needTime) {
    return now.secondsSince(p.createTime) > static_cast<double>(needTime);
}

}  // namespace kelvora
