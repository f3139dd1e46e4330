#include "combat/Fight.h"
#include "combat/Maps.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

struct Place {
    int map = 1, area = 1, nanDu = 1;
};

// Once an hour on the clock, tries tower 1 one difficulty above the highest
// finished there, while the climb still plays a lower difficulty: from the
// first floor not yet won there, climbing until the first defeat, the top, or
// a quarter of an hour. Then it puts the hero back where it was.
class LadderModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        const Fight* fight = player.scene().find<Fight>();
        if (fight == nullptr) {
            return;
        }
        const DiTuData& place = player.record().diTuData;
        const MapJiLu& grid = place.mapJiLu;
        if (trying_) {
            if (!fight->ziDongFightToggle || player.now() >= tryEnd_ ||
                place.curNanDu != tryNanDu_ || grid.get(1, Maps::kMaxArea, tryNanDu_)) {
                trying_ = false;
                go(player, saved_);
                player.releasePlace();
            }
            return;
        }
        if (!every_.due(player.now()) || !fight->ziDongFightToggle) {
            return;
        }
        int climbing = 1;
        while (climbing < Maps::kMaxNanDu && grid.get(Maps::kMaxMap, Maps::kMaxArea, climbing)) {
            ++climbing;
        }
        int next = 1;
        while (next <= Maps::kMaxNanDu && grid.get(1, Maps::kMaxArea, next)) {
            ++next;
        }
        if (next > Maps::kMaxNanDu || next <= climbing) {
            return;
        }
        int open = 1;
        while (open < Maps::kMaxArea && grid.get(1, open, next)) {
            ++open;
        }
        saved_ = {place.curMap, place.curArea, place.curNanDu};
        go(player, {1, open, next});
        trying_ = true;
        tryNanDu_ = next;
        tryEnd_ = player.now() + kTrySeconds;
        player.holdPlace(tryEnd_ + kModelTick);
    }

  private:
    static constexpr double kTrySeconds = 900;

    // The tower resets floor and difficulty; floors then rise one at a time
    // over floors won on difficulty 1, and the difficulty last.
    static void go(LabPlayer& player, const Place& to) {
        player.press("Maps.choiceMap", {std::to_string(to.map), "1"});
        const DiTuData& place = player.record().diTuData;
        for (int a = place.curArea; a < to.area; ++a) {
            player.press("Maps.nextProgress");
        }
        for (int d = place.curNanDu; d < to.nanDu; ++d) {
            player.press("Maps.nextNanDu");
        }
    }

    Every every_{3600};
    bool trying_ = false;
    int tryNanDu_ = 0;
    double tryEnd_ = 0;
    Place saved_;
};

}  // namespace

std::unique_ptr<PlayerModel> makeLadderModel() {
    return std::make_unique<LadderModel>();
}

}  // namespace kelvora::lab
