#pragma once

#include <memory>

#include "lab/LabPlayer.h"

namespace kelvora::lab {

// Game seconds between two model ticks: a player glancing at the phone.
inline constexpr double kModelTick = 10;

std::unique_ptr<PlayerModel> makeClimbModel();
std::unique_ptr<PlayerModel> makeRebirthModel();
std::unique_ptr<PlayerModel> makeGearModel();
std::unique_ptr<PlayerModel> makeCopperModel();
std::unique_ptr<PlayerModel> makeSamsaraModel();
std::unique_ptr<PlayerModel> makeDailyModel();
std::unique_ptr<PlayerModel> makeArtifactModel();

}  // namespace kelvora::lab
