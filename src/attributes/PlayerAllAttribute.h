#pragma once

#include "core/records/PlayerData.h"
#include "core/records/PlayerSaveData.h"
#include "core/records/ValueRecords.h"
#include "engine/Controller.h"

namespace kelvora {

class Scene;

// The two recipes that turn the saved state into the hero's live record:
// the main line counts levels and all worn equipment, dungeons start from the
// defaults and count grade-6 equipment only.
class PlayerAllAttribute : public Controller {
  public:
    using Controller::Controller;

    PlayerData InitPlayerData() const;
    PlayerData InitPlayerDataForFuBen() const;

    // The recipes themselves, over explicit inputs: the saved record, the
    // equipment sums and the amplifications.
    static PlayerData InitPlayerData(const PlayerSaveData& player,
                                     const ZhuangBeiShuXingJiaChengData& e,
                                     const ZengFuJiaChengData& z);
    static PlayerData InitPlayerDataForFuBen(const PlayerSaveData& player,
                                             const ZhuangBeiShuXingJiaChengData& e,
                                             const ZengFuJiaChengData& z);
};

}  // namespace kelvora
