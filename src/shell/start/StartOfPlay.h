#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SeenClock.h"
#include "engine/Controller.h"

namespace kelvora {

// Told once in a run whose clock reads earlier than the latest instant the
// record has seen: the run plays and saves, but earns no time away.
inline constexpr const char* kClockBehindNotice =
    "设备时间早于上次存档时间，离线收益将在时间追上后恢复";

// The start of play. Add it after the save reader and before the fight: its
// Start copies the store account into the record, turns the time away into
// stored offline fights, refreshes the contribution values, the monthly card
// and, on a new calendar day, the daily counters. Time is measured from the
// record's latest instant seen (SeenClock.h), so a clock turned back never
// stops saving and gains nothing.
//
// The panel "StartNotices" ({"visible", "notices": [{"title", "lines"}]})
// holds the cards of this run: the save reader's account of a fall-back, and
// the clock notice. "StartOfPlay.CloseNotices" hides it.
class StartOfPlay : public Controller {
  public:
    explicit StartOfPlay(Scene& scene);
    void Start() override;
    // The return from a pause: the same clock check as the launch, then the
    // time away.
    void Resume();

    // Recomputes the card with the host's clock (shop, gift codes).
    void RefreshCardTime();
    void RefreshMeiRiAwardTime();

    // The clock-integrity answer of this run: whether saves may be written,
    // and if not, why. A refusal turns saving off through the save reader's
    // stopSaving, the one switch every reason for a run without saves goes
    // through.
    bool savingAllowed() const { return savingAllowed_; }
    const std::string& savingRefusal() const { return savingRefusal_; }

    // The cards of this run, in the order they arose.
    std::vector<PlayerNotice> notices() const;
    bool noticesVisible() const { return noticesVisible_ && !notices().empty(); }
    void CloseNotices() { noticesVisible_ = false; }

  private:
    void CheckClock(bool launch);
    void refuseSaving(std::string reason);

    bool savingAllowed_ = true;
    std::string savingRefusal_;
    std::optional<PlayerNotice> clockNotice_;
    bool noticesVisible_ = true;
};

// Every card as plain lines ("title: line"), for the simulator and console.
std::vector<std::string> NoticeLines(const std::vector<PlayerNotice>& notices);

}  // namespace kelvora
