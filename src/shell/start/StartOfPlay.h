#pragma once

#include <string>

#include "core/records/PlayerSaveData.h"
#include "engine/Controller.h"

namespace kelvora {

// A clock corrected by a few minutes is no rollback.
inline constexpr double kClockRollbackToleranceSeconds = 300;

// Real seconds by which the clock is behind the record's last save (negative
// when it is ahead), measured between instants: the saved UTC time, or for a
// save without one, both local times through the scene's zone.
double SecondsBehindLastSave(const Scene& scene, const PlayerSaveData& player);

// The start of play. Add it after the save reader and before the fight: its
// Start copies the store account into the record, turns the time away into
// stored offline fights, refreshes the contribution values, the monthly card
// and, on a new calendar day, the daily counters.
class StartOfPlay : public Controller {
  public:
    explicit StartOfPlay(Scene& scene);
    void Start() override;

    // Recomputes the card with the host's clock (shop, gift codes).
    void RefreshCardTime();
    void RefreshMeiRiAwardTime();

    // The clock-integrity answer of this run: whether saves may be written,
    // and if not, why. A refusal turns saving off through the save reader's
    // stopSaving, the one switch every reason for a run without saves goes
    // through.
    bool savingAllowed() const { return savingAllowed_; }
    const std::string& savingRefusal() const { return savingRefusal_; }

  private:
    void CheckClock();
    void refuseSaving(std::string reason);

    bool savingAllowed_ = true;
    std::string savingRefusal_;
};

}  // namespace kelvora
