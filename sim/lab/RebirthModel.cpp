#include <algorithm>
#include <array>

#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Rebirths as soon as the level allows; first re-rolls a point split whose
// smallest share is under half of an even one, while re-rolls are left.
class RebirthModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        const PlayerSaveData& record = player.record();
        const ZhuanShengData& z = record.zhuanShengData;
        if (record.playerData.level < static_cast<float>(z.reincarnationCnt * 100 + 100)) {
            return;
        }
        player.press("OpenLimit.zhuanShengOpen");
        for (int i = 0; i < kMaxRerolls && z.shengYuShuaXinCiShu >= 1 && uneven(z); ++i) {
            player.press("Reincarnation.RefreshRandomPoint");
        }
        player.press("Reincarnation.ZhuanSheng");
        player.press("Reincarnation.OnDisable");
    }

  private:
    static constexpr int kMaxRerolls = 5;

    static bool uneven(const ZhuanShengData& z) {
        const std::array<float, 4> parts{z.zhuanShengRandomSTR, z.zhuanShengRandomAGI,
                                         z.zhuanShengRandomCON, z.zhuanShengRandomINT};
        float total = 0;
        for (const float p : parts) {
            total += p;
        }
        return *std::min_element(parts.begin(), parts.end()) < total / 8;
    }
};

}  // namespace

std::unique_ptr<PlayerModel> makeRebirthModel() {
    return std::make_unique<RebirthModel>();
}

}  // namespace kelvora::lab
