/*
 * Plays the daily round as a small state machine, advanced by one act call per model tick. While a
 * dungeon fight is on, act returns at once; when the fight has ended or lasted too long, it notes
 * a loss, leaves, and in the same call goes on to sign-in, ads and the next dungeon. runFuBen
 * stores which dungeon and difficulty it started, and a later act uses them to book the result.
 * Tries and losses are forgotten when the local date changes.
 */
#include <array>
#include <map>

#include "combat/fuben/FuBenFight.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

constexpr std::array<int32_t, 2> kFuBen = {6001, 6002};

// The daily round: signs in, watches the day's ads, runs both daily dungeons
// while their rewards last, and opens the achievement panel. A dungeon is
// tried one difficulty above the highest cleared until that fails in a day,
// then played at the highest cleared: else its difficulty would never rise.
class DailyModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        const PlayerSaveData& record = player.record();
        const int64_t day = player.scene().host().localNow().ticks() / DateTime::kTicksPerDay;
        // day_ starts at -1, so the first call counts as a new day too. tried_ and triedNanDu_
        // stay, since a fight begun before midnight still has to be booked.
        if (day != day_) {
            day_ = day;
            tries_.clear();
            failed_.clear();
            player.press("ChengJiu.RefreshChengJiuPanel");
        }
        if (const FuBenFight* fuBen = player.scene().find<FuBenFight>(); fuBen != nullptr) {
            if (fuBen->enabled() && player.now() - fuBenSince_ < kFuBenLimit) {
                return;  // the dungeon fight is on
            }
            // A fight still enabled at this point has passed the time limit, which counts as a
            // loss just like a result text other than victory.
            if (fuBen->enabled() || fuBen->view().jieSuanVisible) {
                if (fuBen->enabled() || fuBen->view().jieSuanText != "战斗胜利") {
                    failed_[tried_] = triedNanDu_;
                }
                player.press("FuBenFight.CloseJieSuan");
                player.press("FuBenFight.Leave");
            }
        }
        if (record.meiRiRenWuData.qianDaoCnt > 0) {
            player.press("Sign.initSign");
            player.press("Sign.OnSignClick");
            player.press("Sign.CloseXiangXi");
        }
        watchAd(player);
        runFuBen(player);
    }

  private:
    static constexpr double kFuBenLimit = 600;  // a fight nobody can win is left
    static constexpr int kTriesPerDay = 5;

    int64_t day_ = -1;
    double fuBenSince_ = 0;
    std::map<int32_t, int> tries_;
    std::map<int32_t, int32_t> failed_;  // the difficulty that lost today
    int32_t tried_ = 0;
    int32_t triedNanDu_ = 0;

    static void watchAd(LabPlayer& player) {
        if (player.record().meiRiRenWuData.guangGaoCnt <= 0 ||
            !player.scene().actions().hasPanel("RewardedAdsButton")) {
            return;
        }
        const auto ad = player.scene().actions().panel("RewardedAdsButton");
        // Without a countdown the value is -1 and no ad is showing; from 0 up one is, and nothing
        // is pressed.
        if (ad.value("showingSecondsLeft", -1.0) >= 0) {
            return;
        }
        player.press(ad.value("playAdsButtonInteractable", false)
                         ? "RewardedAdsButton.PlayRewardVideoAd"
                         : "RewardedAdsButton.LoadRewardVideoAd");
    }

    void runFuBen(LabPlayer& player) {
        const PlayerSaveData& record = player.record();
        for (const int32_t id : kFuBen) {
            const int32_t left = id == kFuBen[0] ? record.meiRiRenWuData.yinBiFuBenAwardCnt
                                                 : record.meiRiRenWuData.shenQiFuBenAwardCnt;
            if (left <= 0 || tries_[id] >= kTriesPerDay) {
                continue;
            }
            const int32_t cleared = id == kFuBen[0] ? record.playerFuBenData.yinBiFuBenMaxNanDu
                                                    : record.playerFuBenData.shenQiFuBenMaxNanDu;
            const auto lost = failed_.find(id);
            // With 3 cleared the target is 4, and after a loss at 4 it is 3. With 0 cleared, a
            // loss at 1 leaves it at 1, because max stops it falling to 0.
            const int32_t target = lost != failed_.end() && lost->second == cleared + 1
                                       ? std::max(1, cleared)
                                       : cleared + 1;
            player.press("MeiRiFuBen.RefreshPanel", {std::to_string(id)});
            // The panel is read again after each press, and the bound of 100 ends the loop even if
            // the difficulty shown never reaches the target.
            for (int i = 0; i < 100; ++i) {
                const int32_t shown = player.scene().actions().panel("MeiRiFuBen").at("nanDu");
                if (shown == target) {
                    break;
                }
                player.press(shown < target ? "MeiRiFuBen.UpNanDu" : "MeiRiFuBen.DownNanDu");
            }
            player.press("MeiRiFuBen.StartFight");
            ++tries_[id];
            tried_ = id;
            triedNanDu_ = target;
            fuBenSince_ = player.now();
            return;  // one dungeon at a time
        }
    }
};

}  // namespace

std::unique_ptr<PlayerModel> makeDailyModel() {
    return std::make_unique<DailyModel>();
}

}  // namespace kelvora::lab
