#pragma once

#include "engine/Controller.h"

namespace kelvora {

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

    // The clock-integrity answer of this run: whether saves may be written.
    // A refusal turns saving off through the save reader's stopSaving, the
    // one switch every reason for a run without saves goes through.
    bool savingAllowed() const { return savingAllowed_; }

  private:
    bool savingAllowed_ = true;
};

}  // namespace kelvora
