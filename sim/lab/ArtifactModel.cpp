#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Levels every owned artifact as far as silver and shards allow.
class ArtifactModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        if (!every_.due(player.now())) {
            return;
        }
        const auto& owned = player.record().playerShenQiData;
        if (owned.empty()) {
            return;
        }
        player.press("OpenLimit.shenQiOpen");
        for (size_t i = 0; i < owned.size(); ++i) {
            player.press("ShenQi.ChaKanShenQiXiangQing", {std::to_string(i)});
            for (int n = 0; n < kMaxLevelsPerTick; ++n) {
                const int32_t before = owned[i].shenQiLv;
                player.press("ShenQi.ShenQiShengJi");
                if (owned[i].shenQiLv == before) {
                    break;  // refused: not affordable, or at the cap
                }
            }
        }
    }

  private:
    static constexpr int kMaxLevelsPerTick = 50;
    Every every_{600};
};

}  // namespace

std::unique_ptr<PlayerModel> makeArtifactModel() {
    return std::make_unique<ArtifactModel>();
}

}  // namespace kelvora::lab
