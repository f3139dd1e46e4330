#pragma once

#include <deque>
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
    void tip(std::string text) { emit({PresentationKind::Tip, std::move(text), {}}); }
    // A panel was shown or hidden.
    void panel(std::string_view name, bool shown) {
        emit({PresentationKind::Panel, shown ? "show" : "hide", std::string(name)});
    }
    std::vector<PresentationEvent> take();
    // Tips since the last call, leaving other events in place.
    std::vector<std::string> takeTips();
    const std::deque<PresentationEvent>& pending() const { return events_; }

  private:
    // Nobody may be listening (a long headless run): keep only the newest.
    static constexpr size_t kMaxPending = 4096;
    std::deque<PresentationEvent> events_;
};

}  // namespace kelvora
