#pragma once

#include "core/records/PlayerSaveData.h"
#include "engine/Controller.h"

namespace kelvora {

// Holds the current player record for the whole run of the main scene. Every
// controller reads and changes it in place (scene.get<PlayerManager>().player);
// the save reader replaces it with the record read from the file.
class PlayerManager : public Controller {
  public:
    using Controller::Controller;
    PlayerSaveData player;
};

}  // namespace kelvora
