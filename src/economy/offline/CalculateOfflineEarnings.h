#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"
#include "engine/DateTime.h"
#include "fighters/Fighters.h"

namespace kelvora {

// One thing the summary shows: its picture and its line.
struct OfflineRewardRow {
    std::string icon;
    std::string text;
    static constexpr auto fields() {
        return std::make_tuple(field("icon", &OfflineRewardRow::icon),
                               field("text", &OfflineRewardRow::text));
    }
};

// The offline summary panel. moreLines follow the four counted lines: the
// level the experience will reach, the copper and each material won.
// rewards holds all of them in that order, each with its picture.
struct LiXianShouYiView {
    bool visible = false;
    std::string liXianShouYiText;
    std::vector<std::string> moreLines;
    std::vector<OfflineRewardRow> rewards;
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &LiXianShouYiView::visible),
                               field("liXianShouYiText", &LiXianShouYiView::liXianShouYiText),
                               field("moreLines", &LiXianShouYiView::moreLines),
                               field("rewards", &LiXianShouYiView::rewards));
    }
};

// The card a returning player meets while stored fights wait for a victory.
struct HuanYingHuiLaiView {
    bool visible = false;
    double awaySeconds = 0;
    float countedSeconds = 0;  // after the rank's cap
    int32_t fightCnt = 0;
};

// "3小时5分钟", "2天1小时", "不到1分钟"; a negative span (clock set back) is 0.
std::string AwayText(double seconds);
// The card's lines; switchOn tells whether the next victory pays them out.
std::vector<std::string> HuanYingHuiLaiLines(const HuanYingHuiLaiView& view, float capHours,
                                             bool switchOn);
// The picture beside each of those lines.
std::vector<std::string> HuanYingHuiLaiIcons(const HuanYingHuiLaiView& view);

// Turns time spent away into stored offline fights, and shows what the next
// payout brought. The payout itself is TryOfflinePayout (OfflinePayout.h).
class CalculateOfflineEarnings : public Controller {
  public:
    explicit CalculateOfflineEarnings(Scene& scene);

    // offlineTime = whole real seconds from t to now, at most the rank's cap.
    void CalculateOfflineTime(DateTime t);
    // From the latest instant the record has seen (never back, so never a
    // negative span): adds one fight per two seconds, times the rank's yield
    // rate, to the stored fights.
    void CalOfflineTimeGet();
    // Puts the collected materials into the bag, fills and shows the summary
    // and resets the payout counters.
    void AwardGenerationForOffline();
    // One offline material roll: every material whose threshold is at least
    // the draw adds 1 to the tally.
    void CaiLiaoGenerationForOffline();
    // `rolls` material rolls at once: the same tallies in distribution, a
    // binomial draw per distinct threshold instead of a draw per roll.
    void CaiLiaoGenerationForOffline(int64_t rolls);
    void CloseSummary();
    void CloseWelcome();

    const LiXianShouYiView& summary() const { return view_; }
    const HuanYingHuiLaiView& welcome() const { return welcome_; }

    double timeSinceLastLogin = 0;  // seconds
    float offlineTime = 0;
    // Material id → count, in the order first won.
    std::vector<std::pair<float, int32_t>> caiLiaoDict;
    int32_t equiNumb = 0;
    int32_t caiLiaoAllNumb = 0;
    int64_t exp = 0;
    int32_t fightCnt = 0;
    float tongBi = 0;  // copper of the payout, for the summary

  private:
    void capOfflineTime();

    LiXianShouYiView view_;
    HuanYingHuiLaiView welcome_;
};

}  // namespace kelvora
