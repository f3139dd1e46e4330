#pragma once

#include "engine/Controller.h"
#include "engine/Scheduler.h"

namespace kelvora {

// Requests a save every 10 s of scaled game time, the first 10 s after the
// component starts; a time scale of 0 holds it.
class AutoSaveManager : public Controller {
  public:
    using Controller::Controller;
    ~AutoSaveManager() override;

    void Start() override;
    // Starts the endless loop (the name is older than the 10 s period).
    void SaveDataEvery30Seconds();
    // One auto-save request.
    void SaveGameData();

    static constexpr double kPeriodSeconds = 10;

  private:
    Scheduler::Handle loop_ = 0;
};

}  // namespace kelvora
