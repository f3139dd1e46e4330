#include <vector>

#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Levels every monster of the codex whose proficiency allows, as far as it allows.
class CodexModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        if (!every_.due(player.now())) {
            return;
        }
        // Ids first: a level-up redraws the page, never the codex itself.
        std::vector<int32_t> ready;
        for (const auto& [id, e] : player.record().playerTuJianData) {
            if (codexLevelReady(e)) {
                ready.push_back(id);
            }
        }
        if (ready.empty()) {
            return;
        }
        player.press("TuJian.OnEnable");
        for (const int32_t id : ready) {
            player.press("TuJian.ChaKanTuJianXiangQing", {std::to_string(id)});
            for (int i = 0; i < kMaxLevelsPerTick; ++i) {
                const MonsterData* e = player.record().playerTuJianData.find(id);
                if (e == nullptr || !codexLevelReady(*e)) {
                    break;
                }
                const int32_t before = e->shuLianDuLv;
                player.press("TuJian.TuJianShengJi");
                if (e->shuLianDuLv == before) {
                    break;  // refused
                }
            }
        }
    }

  private:
    static constexpr int kMaxLevelsPerTick = 20;
    Every every_{600};
};

}  // namespace

bool codexLevelReady(const MonsterData& e) {
    // The level-up takes more proficiency than the next level needs, not as much.
    return e.killCnt > 0 && e.maxShuLianDuLv > static_cast<float>(e.shuLianDuLv) &&
           e.shuLianDuExp > e.meiJiShuLianDuNeedKillCnt * static_cast<float>(e.shuLianDuLv + 1);
}

std::unique_ptr<PlayerModel> makeCodexModel() {
    return std::make_unique<CodexModel>();
}

}  // namespace kelvora::lab
