#pragma once

#include "core/records/PlayerSaveData.h"
#include "engine/Controller.h"
#include "engine/DateTime.h"

namespace kelvora {

// The card's daily extras from isMonth: 5 ads and 1 run of each dungeon.
void CalCardAdd(KaLeiData& card);
// The card is active while now is strictly before its end.
void RefreshCardTime(PlayerSaveData& player, DateTime now);
// Once per calendar day: fresh daily counters plus the card's extras.
void RefreshMeiRiAwardTime(PlayerSaveData& player, DateTime now);
// The card runs 30 more days from its end when active, else from now.
void ExtendMonthCard(PlayerSaveData& player, DateTime now);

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
    bool savingAllowed() const { return savingAllowed_; }

  private:
    bool savingAllowed_ = true;
};

// The card refresh through the scene's start of play, or straight on the
// record when the scene has none.
void RefreshCardTime(Scene& scene);

}  // namespace kelvora
