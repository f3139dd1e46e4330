#include <optional>

#include "combat/Fight.h"
#include "combat/Maps.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Farm a little after a defeat, then switch the automatic climb back on; once
// difficulty 1 is finished, climb the lowest difficulty not yet finished, from
// its lowest unfinished tower and that tower's first floor not yet won there.
class ClimbModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        const Fight* fight = player.scene().find<Fight>();
        if (fight == nullptr) {
            return;
        }
        if (launch_ != player.launches()) {
            // A new launch starts with the switch off; a player turns it on at once.
            launch_ = player.launches();
            if (!fight->ziDongFightToggle) {
                player.press("Fight.ziDongFightToggle", {"on"});
            }
            offSince_.reset();
        } else if (fight->ziDongFightToggle) {
            offSince_.reset();
        } else if (!offSince_) {
            offSince_ = player.now();
        } else if (player.now() - *offSince_ >= kFarmSeconds) {
            player.press("Fight.ziDongFightToggle", {"on"});
            offSince_.reset();
        }
        if (player.placeHeld()) {
            return;
        }
        const DiTuData& place = player.record().diTuData;
        int target = 1;
        while (target < Maps::kMaxNanDu &&
               place.mapJiLu.get(Maps::kMaxMap, Maps::kMaxArea, target)) {
            ++target;
        }
        // A climbing hero takes a new difficulty up from the lowest tower not
        // finished there, not from where difficulty 1 ended.
        if (target > 1 && fight->ziDongFightToggle) {
            int tower = 1;
            while (tower < Maps::kMaxMap && place.mapJiLu.get(tower, Maps::kMaxArea, target)) {
                ++tower;
            }
            if (place.curMap > tower) {
                player.press("Maps.choiceMap", {std::to_string(tower), "1"});
            }
        }
        // Pressed one at a time: each press ends the encounter and shows a tip.
        for (int d = place.curNanDu; d < target; ++d) {
            player.press("Maps.nextNanDu");
        }
        for (int d = place.curNanDu; d > target; --d) {
            player.press("Maps.beforeNanDu");
        }
        // A tower change puts the hero back on difficulty 1, where it climbs on
        // until the next tick; floors it passed there are still to win here.
        if (target > 1) {
            int open = 1;
            while (open < place.curArea && place.mapJiLu.get(place.curMap, open, target)) {
                ++open;
            }
            for (int a = place.curArea; a > open; --a) {
                player.press("Maps.beforeProgress");
            }
        }
    }

  private:
    static constexpr double kFarmSeconds = 120;
    std::optional<double> offSince_;
    int launch_ = -1;
};

}  // namespace

std::unique_ptr<PlayerModel> makeClimbModel() {
    return std::make_unique<ClimbModel>();
}

}  // namespace kelvora::lab
