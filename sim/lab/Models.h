#pragma once

#include <memory>

#include "lab/LabPlayer.h"

namespace kelvora::lab {

// Game seconds between two model ticks: a player glancing at the phone.
inline constexpr double kModelTick = 10;

// Lets a model act at most once every `seconds` of game time, however often
// the lab ticks it; the first tick always acts.
class Every {
  public:
    explicit Every(double seconds) : seconds_(seconds) {}
    bool due(double now) {
        if (now < next_) {
            return false;
        }
        next_ = now + seconds_;
        return true;
    }

  private:
    double seconds_;
    double next_ = 0;
};

std::unique_ptr<PlayerModel> makeClimbModel();
std::unique_ptr<PlayerModel> makeRebirthModel();
std::unique_ptr<PlayerModel> makeGearModel();
std::unique_ptr<PlayerModel> makeCopperModel();
std::unique_ptr<PlayerModel> makeSamsaraModel();
std::unique_ptr<PlayerModel> makeDailyModel();
std::unique_ptr<PlayerModel> makeArtifactModel();
std::unique_ptr<PlayerModel> makeForgeModel();
std::unique_ptr<PlayerModel> makeShopModel();
std::unique_ptr<PlayerModel> makeCodexModel();
std::unique_ptr<PlayerModel> makeLadderModel();

// Enhances the worn pieces with the stones in the bag and promotes a fully
// enhanced legendary with a promotion stone; the gear and forge models share it.
void forgeWorn(LabPlayer& player);
// A codex entry whose proficiency buys its next level.
bool codexLevelReady(const MonsterData& entry);

}  // namespace kelvora::lab
