#pragma once

#include <functional>

#include "engine/Controller.h"

namespace kelvora {

// Saves when the application is paused or loses focus. The very first pause
// notification after creation comes from the launch itself and is ignored.
class ExitGame : public Controller {
  public:
    using Controller::Controller;

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    bool isAppFirstLaunch() const { return isAppFirstLaunch_; }

    // Runs when the application comes back from a pause; the scene builder
    // points it at the start of play's clock check and offline earnings.
    std::function<void()> onResume;

  private:
    bool isAppFirstLaunch_ = true;
};

}  // namespace kelvora
