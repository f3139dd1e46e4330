/*
 * Turns time away from the game into a stock of stored fights, and shows what those fights earned.
 * CalOfflineTimeGet measures and caps the absence, adds fights to the player's record and opens
 * the welcome card. Material rolls gather in caiLiaoDict beside the running totals for fights,
 * experience, equipment and copper. AwardGenerationForOffline then moves the materials to the bag,
 * builds the summary from those totals and clears them, so rolls and totals must be complete
 * before it runs.
 */
#include "economy/offline/CalculateOfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "combat/Fight.h"
#include "combat/Rewards.h"
#include "core/json/ViewJson.h"
#include "core/save/SeenClock.h"
#include "core/text/Texts.h"
#include "economy/EconomyContext.h"
#include "engine/LocalTimeZone.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// Float to int32 toward zero; beyond the range it stops at the ends, NaN is 0.
int32_t TruncInt32(float value) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The bound is 2^31 because a float cannot hold 2147483647 exactly; casting 2^31 itself would
    // already overflow.
    if (value >= 2147483648.0F) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0F) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// The sum is formed in 64 bits, where two int32 values cannot overflow, and then clamped:
// 2147483647 + 1 stays 2147483647.
int32_t SaturatedAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Shows at most the two largest units and drops the rest: 90000 seconds read as 1 day 1 hour,
// 86700 as just 1 day. Negative spans count as zero and get the "under a minute" text.
std::string AwayText(double seconds) {
    const auto total = static_cast<int64_t>(std::max(0.0, std::trunc(seconds)));
    const int64_t days = total / 86400;
    const int64_t hours = total % 86400 / 3600;
    const int64_t minutes = total % 3600 / 60;
    if (days > 0) {
        return hours > 0 ? fmt::format("{}天{}小时", days, hours) : fmt::format("{}天", days);
    }
    if (hours > 0) {
        return minutes > 0 ? fmt::format("{}小时{}分钟", hours, minutes)
                           : fmt::format("{}小时", hours);
    }
    return minutes > 0 ? fmt::format("{}分钟", minutes) : std::string("不到1分钟");
}

// Gives three lines, or four when the cap cut the time. HuanYingHuiLaiIcons must test the same
// condition, because icons and lines are paired by position.
std::vector<std::string> HuanYingHuiLaiLines(const HuanYingHuiLaiView& view, float capHours,
                                             bool switchOn) {
    std::vector<std::string> lines{"你离开了" + AwayText(view.awaySeconds)};
    // Counted in whole seconds: only the cap makes the count fall short.
    if (static_cast<double>(view.countedSeconds) < std::trunc(view.awaySeconds)) {
        lines.push_back(fmt::format("离线时间最多计{}", AwayText(capHours * 3600.0)));
    }
    lines.push_back(fmt::format("已储存离线战斗{}次", view.fightCnt));
    lines.push_back(switchOn ? "下一场胜利时一并领取" : "打开「离线收益」后，下一场胜利时领取");
    return lines;
}

namespace {

// Pictures of the welcome card and the summary.
constexpr const char* kAwayIcon = "icon/5010";
constexpr const char* kFightsIcon = "Icon/buff/21012";
constexpr const char* kHintIcon = "icon/50202";
constexpr const char* kExpIcon = "icon/5007";
constexpr const char* kEquipIcon = "icon/2000001";
constexpr const char* kMaterialIcon = "icon/40008";
constexpr const char* kLevelIcon = "icon/50305";
constexpr const char* kCopperIcon = "icon/1200001";

}  // namespace

std::vector<std::string> HuanYingHuiLaiIcons(const HuanYingHuiLaiView& view) {
    std::vector<std::string> icons{kAwayIcon};
    // The extra icon belongs to the cap line; without it the fights and hint icons would each sit
    // one line too high.
    if (static_cast<double>(view.countedSeconds) < std::trunc(view.awaySeconds)) {
        icons.emplace_back(kAwayIcon);
    }
    icons.emplace_back(kFightsIcon);
    icons.emplace_back(kHintIcon);
    return icons;
}

CalculateOfflineEarnings::CalculateOfflineEarnings(Scene& scene) : Controller(scene) {
    scene.actions().add("CalculateOfflineEarnings.CloseSummary",
                        [this](const ActionArgs&) { CloseSummary(); });
    scene.actions().add("CalculateOfflineEarnings.CloseWelcome",
                        [this](const ActionArgs&) { CloseWelcome(); });
    // The stored fights and the counted time live outside the view, so they are added to its JSON
    // on each request.
    scene.actions().addPanel("LiXianShouYi", [this] {
        nlohmann::json j = viewToJson(view_);
        j["fightCnt"] = GamePlayer(this->scene()).liXianData.fightCnt;
        j["offlineTime"] = offlineTime;
        return j;
    });
    // Lines are rebuilt on each request, so the hint follows the current state of the switch; with
    // no Fight in the scene it reads as off.
    scene.actions().addPanel("HuanYingHuiLai", [this] {
        const Fight* fight = this->scene().find<Fight>();
        const float cap = GamePlayer(this->scene())
                              .playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime;
        const auto lines =
            HuanYingHuiLaiLines(welcome_, cap, fight != nullptr && fight->liXianToggle);
        // The stored fights, the line before the hint, count up as it opens.
        const auto counted = static_cast<int32_t>(lines.size()) - 2;
        return nlohmann::json{{"visible", welcome_.visible},
                              {"title", "欢迎回来"},
                              {"lines", lines},
                              {"icons", HuanYingHuiLaiIcons(welcome_)},
                              {"countUp", counted}};
    });
}

void CalculateOfflineEarnings::CalculateOfflineTime(DateTime t) {
    // Real elapsed time between two local instants through the zone; a clock
    // set back gives a negative span, which is kept.
    timeSinceLastLogin = RealSecondsBetween(scene(), t, GameNow(scene()));
    capOfflineTime();
}

// Derives offlineTime from timeSinceLastLogin, which must be set first and stays uncapped so the
// welcome card can show the real absence. The cap is stored in hours: with 2 hours, 10000 seconds
// become 7200. Only the upper end is limited, so a negative span passes through.
void CalculateOfflineEarnings::capOfflineTime() {
    const PlayerSaveData& player = GamePlayer(scene());
    offlineTime = static_cast<float>(std::trunc(timeSinceLastLogin));
    const float cap =
        player.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime * 3600.0F;
    if (offlineTime > cap) {
        offlineTime = cap;
    }
}

void CalculateOfflineEarnings::CalOfflineTimeGet() {
    PlayerSaveData& player = GamePlayer(scene());
    // Real seconds since the latest instant the record has seen, measured in
    // UTC: a daylight-saving change neither adds nor removes an hour, and a
    // clock turned back pays nothing (and takes nothing) until it has caught
    // up. What is measured is paid once: the instant moves on.
    SeedLatestSeen(scene(), player);
    timeSinceLastLogin = NoteSeen(player, scene().host().utcNow());
    capOfflineTime();
    // One fight per two whole seconds, scaled by the rate and truncated again: 7201 seconds give
    // 3600 halves, and a rate of 1.5 makes 5400 fights.
    const float halves = std::trunc(offlineTime * 0.5F);
    const float rate =
        player.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineShouYiRate;
    // Never below zero: an older build let a turned-back clock drive the
    // stock negative, and that debt is forgiven here.
    player.liXianData.fightCnt = std::max(
        0, SaturatedAdd(std::max(0, player.liXianData.fightCnt), TruncInt32(rate * halves)));
    // Tests the whole stock, so fights left from an earlier absence open the card even when this
    // one added none.
    if (player.liXianData.fightCnt >= 1) {
        welcome_ = {true, timeSinceLastLogin, offlineTime, player.liXianData.fightCnt};
        scene().presentation().panel("HuanYingHuiLai", true);
    }
}

// One draw decides for all rows together: r = 0.3 pays a row with threshold 0.5 but not one with
// 0.2, and a row can never win while one with a higher threshold loses.
void CalculateOfflineEarnings::CaiLiaoGenerationForOffline() {
    const float r = scene().random().rangeFloat(0, 1);
    for (const CaiLiaoDiaoLvData& row : GameTables(scene()).caiLiaoDiaoLvExcelData) {
        if (r > row.gaiLv) {
            continue;
        }
        // The dictionary's keys are floats; the same id converts to the same float each time, so
        // exact comparison finds its entry.
        const auto id = static_cast<float>(row.caiLiaoId);
        auto it = std::find_if(caiLiaoDict.begin(), caiLiaoDict.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == caiLiaoDict.end()) {
            caiLiaoDict.emplace_back(id, 1);
        } else {
            it->second = SaturatedAdd(it->second, 1);
        }
    }
}

// Gives the same distribution as calling the single-roll version that many times, with one draw
// per distinct threshold instead of one per roll.
void CalculateOfflineEarnings::CaiLiaoGenerationForOffline(int64_t rolls) {
    // A roll of r pays every row whose threshold is at least r: taken from
    // the highest threshold down, the rolls under each are a binomial share
    // of the rolls under the one above.
    const auto& rows = GameTables(scene()).caiLiaoDiaoLvExcelData;
    std::vector<double> thresholds;
    for (const CaiLiaoDiaoLvData& row : rows) {
        // Clamped so the values serve as probabilities: above 1 a row wins every roll, below 0
        // none.
        thresholds.push_back(std::clamp(static_cast<double>(row.gaiLv), 0.0, 1.0));
    }
    std::sort(thresholds.begin(), thresholds.end(), std::greater<>());
    // Rows with equal thresholds win on the same rolls, so they must share one count rather than
    // draw separately.
    thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
    std::vector<int64_t> under(thresholds.size());
    int64_t left = rolls;
    double above = 1;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // Of 1000 rolls with thresholds 0.5 and 0.2, the first draw uses 0.5 and might leave 500;
        // the second uses 0.2 / 0.5 = 0.4 on those 500, expecting 200, which is 0.2 of all.
        // Descending order keeps the ratio at or below 1.
        left = above > 0 ? DrawBinomial(scene().random(), left, thresholds[i] / above) : 0;
        under[i] = left;
        above = thresholds[i];
    }
    for (const CaiLiaoDiaoLvData& row : rows) {
        const double t = std::clamp(static_cast<double>(row.gaiLv), 0.0, 1.0);
        // Repeats the clamp used to build the list, so the search finds an exact match and the
        // index is valid.
        const auto at = std::find(thresholds.begin(), thresholds.end(), t) - thresholds.begin();
        const int64_t won = under[static_cast<size_t>(at)];
        // Skipping zero keeps materials that were not won out of the dictionary, which the summary
        // prints entry by entry.
        if (won == 0) {
            continue;
        }
        const auto id = static_cast<float>(row.caiLiaoId);
        // The 64-bit count is limited to the int32 range before the cast.
        const auto add =
            static_cast<int32_t>(std::min<int64_t>(won, std::numeric_limits<int32_t>::max()));
        auto it = std::find_if(caiLiaoDict.begin(), caiLiaoDict.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == caiLiaoDict.end()) {
            caiLiaoDict.emplace_back(id, add);
        } else {
            it->second = SaturatedAdd(it->second, add);
        }
    }
}

// Only the materials are paid here; experience, equipment and copper appear as text from the
// running totals.
void CalculateOfflineEarnings::AwardGenerationForOffline() {
    PlayerSaveData& player = GamePlayer(scene());
    const Tables& tables = GameTables(scene());
    view_.liXianShouYiText.clear();
    view_.visible = true;
    scene().presentation().panel("LiXianShouYi", true);
    for (const auto& [id, count] : caiLiaoDict) {
        AddCaiLiaoToBag(player, tables, static_cast<int32_t>(id), static_cast<float>(count));
        // The total has to be complete before the reward rows below print it.
        caiLiaoAllNumb = SaturatedAdd(caiLiaoAllNumb, count);
    }
    // Assigning the whole list drops the rows of an earlier summary.
    view_.rewards = {{kFightsIcon, fmt::format("累计战斗{}次", fightCnt)},
                     {kExpIcon, fmt::format("获得经验值:{}", exp)},
                     {kEquipIcon, fmt::format("获得装备{}个", equiNumb)},
                     {kMaterialIcon, fmt::format("获得材料{}个", caiLiaoAllNumb)}};
    // Runs before further rows are appended, so the text holds just these four; the later ones go
    // to moreLines as well as rewards.
    for (const OfflineRewardRow& row : view_.rewards) {
        view_.liXianShouYiText += row.text + "\n";
    }
    view_.moreLines.clear();
    // The levels come at the next ordinary victory; the summary tells where
    // the experience will take the hero.
    PlayerSaveData after;
    // LevelUp works on a scratch record carrying only level and Exp, so the real hero is
    // unchanged. It sees the Exp already in the player's record; the exp total is not added here.
    after.playerData.level = player.playerData.level;
    after.playerData.Exp = player.playerData.Exp;
    LevelUp(after);
    view_.moreLines.push_back("下一场胜利后等级:" + FloatText(after.playerData.level));
    view_.rewards.push_back({kLevelIcon, view_.moreLines.back()});
    view_.moreLines.push_back("获得铜币:" + WholeText(tongBi));
    view_.rewards.push_back({kCopperIcon, view_.moreLines.back()});
    for (const auto& [id, count] : caiLiaoDict) {
        const auto row = std::find_if(
            tables.caiLiaoExcelData.begin(), tables.caiLiaoExcelData.end(),
            [id = static_cast<int32_t>(id)](const CaiLiaoData& c) { return c.caiLiaoId == id; });
        // An id missing from the table still gets a line, with its number as the name and the
        // general material icon; row must not be dereferenced then.
        const bool known = row != tables.caiLiaoExcelData.end();
        const std::string name =
            known ? row->name : fmt::format("材料{}", static_cast<int32_t>(id));
        view_.moreLines.push_back(fmt::format("{}×{}", name, count));
        view_.rewards.push_back({known ? "icon/" + std::to_string(row->imageId) : kMaterialIcon,
                                 view_.moreLines.back()});
    }
    CloseWelcome();
    // Cleared last, since the texts above read these totals; the next summary starts from zero.
    // This fightCnt is the controller's own, and the stock in the player's liXianData is not
    // touched.
    fightCnt = 0;
    tongBi = 0;
    exp = 0;
    equiNumb = 0;
    caiLiaoAllNumb = 0;
    caiLiaoDict.clear();
}

// Does nothing when the card is already closed, so AwardGenerationForOffline can call it
// unconditionally without sending a needless panel change.
void CalculateOfflineEarnings::CloseWelcome() {
    if (welcome_.visible) {
        welcome_.visible = false;
        scene().presentation().panel("HuanYingHuiLai", false);
    }
}

void CalculateOfflineEarnings::CloseSummary() {
    if (view_.visible) {
        view_.visible = false;
        scene().presentation().panel("LiXianShouYi", false);
    }
}

}  // namespace kelvora
