#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ActionRegistry.h"
#include "lab/Ledger.h"
#include "shell/session/GameSession.h"

namespace kelvora::lab {

// A model name, schedule or suite file that cannot be used; the message says why.
class LabError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes what a lab run did as a QA console script, so the same run can be
// played again through the console and compared.
class ReplayScript {
  public:
    explicit ReplayScript(std::ostream* out) : out_(out) {}
    bool enabled() const { return out_ != nullptr; }
    void frame(double dt);
    void line(const std::string& text);
    void flush();

  private:
    std::ostream* out_;
    double frameLength_ = 0;
    long long frames_ = 0;
};

// The hands and eyes of a player model: it reads the record and presses the
// registered actions, as the window's buttons do, and never writes the record.
class LabPlayer {
  public:
    LabPlayer(GameSession& session, ReplayScript& script, double startTicks);

    const PlayerSaveData& record() const;
    Scene& scene() const { return session_.scene(); }
    const Tables& tables() const { return session_.tables(); }
    void press(const std::string& action, const ActionArgs& args = {});
    // Game seconds on the clock since the run began, online and offline.
    double now() const;
    int64_t presses() const { return presses_; }
    GameSession::Counts counts() const { return session_.counts(); }
    // Counts the game's launches: the first, and one more at every restart.
    int launches() const { return launches_; }
    void launched() { ++launches_; }
    // A model that took the hero somewhere on purpose keeps the others from
    // moving it back until `until` on the clock, or until it lets go.
    void holdPlace(double until) { heldUntil_ = until; }
    void releasePlace() { heldUntil_ = -1; }
    bool placeHeld() const { return now() < heldUntil_; }
    // Each press is booked there under the action's name.
    void keepLedger(Ledger* ledger) { ledger_ = ledger; }

  private:
    GameSession& session_;
    ReplayScript& script_;
    double startTicks_;
    int64_t presses_ = 0;
    int launches_ = 0;
    double heldUntil_ = -1;
    Ledger* ledger_ = nullptr;
};

// One way of playing. Models compose: each acts in turn at every model tick.
class PlayerModel {
  public:
    virtual ~PlayerModel() = default;
    virtual void act(LabPlayer& player) = 0;
};

// "climb+rebirth+gear": the models in that order; "park" plays nothing;
// "complete" every model a thorough player uses, "complete-codex" all but one.
// Throws LabError naming an unknown part.
std::vector<std::unique_ptr<PlayerModel>> makeModels(const std::string& names);

}  // namespace kelvora::lab
