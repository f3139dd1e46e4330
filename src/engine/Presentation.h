#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

enum class PresentationKind {
    Tip,             // floating tip with a fixed message
    FloatingDamage,  // "-N" rising from a fighter
    FloatingMiss,    // "Miss" rising from a fighter
    AttackEffect,
    DeathEffect,
    VictoryEffect,
    LevelUpEffect,  // the hero gained a level; target is the hero
    Sound,
    Panel,  // a panel opens or closes; text names it
};

// What the game wants shown or heard, without saying how. The app draws it,
// the simulator records it, tests read it.
struct PresentationEvent {
    PresentationKind kind = PresentationKind::Tip;
    std::string text;
    std::string target;  // which fighter or panel; empty when not tied to one
    bool operator==(const PresentationEvent&) const = default;
};

class Presentation {
  public:
    void emit(PresentationEvent event);
    // A floating damage number on a fighter: "-N", written when read.
    void emitDamage(int64_t damage, std::string_view target);
    void tip(std::string text) { emit({PresentationKind::Tip, std::move(text), {}}); }
    // A panel was shown or hidden.
    void panel(std::string_view name, bool shown) {
        emit({PresentationKind::Panel, shown ? "show" : "hide", std::string(name)});
    }
    std::vector<PresentationEvent> take();
    // Tips since the last call, leaving other events in place.
    std::vector<std::string> takeTips();
    size_t pendingCount() const { return count_; }

  private:
    // Nobody may be listening (a long headless run): keep only the newest.
    static constexpr size_t kMaxPending = 4096;

    struct Slot {
        PresentationEvent event;
        bool damage = false;  // the text is "-" and the number
        int64_t number = 0;
    };

    // The slot the next event goes to; the oldest is dropped when full.
    Slot& nextSlot();
    Slot& at(size_t i) {
        const size_t slot = head_ + i;  // below twice the size
        return ring_[slot < ring_.size() ? slot : slot - ring_.size()];
    }
    static PresentationEvent release(Slot& slot);

    // A ring of the pending events, oldest at head_: an event overwrites a
    // slot in place, so the strings keep their buffers and nothing is freed
    // per event.
    std::vector<Slot> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace kelvora
