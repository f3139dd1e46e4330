/*
 * Queues presentation events in a ring of reusable slots until take or takeTips removes them.
 * Damage is held as a number and turned into text on release, so an event dropped from a full ring
 * never costs formatting.
 */
#include "engine/Presentation.h"

#include <fmt/format.h>

namespace kelvora {

Presentation::Slot& Presentation::nextSlot() {
    // When full, the oldest event gives way: the head moves on and its slot is reused for the new
    // one.
    if (count_ == kMaxPending) {
        head_ = head_ + 1 == ring_.size() ? 0 : head_ + 1;
        --count_;
    }
    // Below the cap the ring starts at slot 0 and only grows.
    if (count_ == ring_.size()) {
        ++count_;
        return ring_.emplace_back();
    }
    return at(count_++);
}

void Presentation::emit(PresentationEvent event) {
    Slot& slot = nextSlot();
    slot.event = std::move(event);
    slot.damage = false;
}

void Presentation::emitDamage(int64_t damage, std::string_view target) {
    Slot& slot = nextSlot();
    slot.event.kind = PresentationKind::FloatingDamage;
    slot.event.target.assign(target);
    slot.damage = true;
    slot.number = damage;
}

PresentationEvent Presentation::release(Slot& slot) {
    if (slot.damage) {
        const fmt::format_int digits(slot.number);
        // A damage of 25 becomes "-25".
        slot.event.text.assign("-");
        slot.event.text.append(digits.data(), digits.size());
        slot.damage = false;
    }
    return std::move(slot.event);
}

std::vector<PresentationEvent> Presentation::take() {
    std::vector<PresentationEvent> out;
    out.reserve(count_);
    for (size_t i = 0; i < count_; ++i) {
        out.push_back(release(at(i)));
    }
    head_ = 0;
    count_ = 0;
    return out;
}

std::vector<std::string> Presentation::takeTips() {
    std::vector<std::string> tips;
    // The others close up in place, in order.
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
        Slot& slot = at(i);
        if (slot.event.kind == PresentationKind::Tip) {
            tips.push_back(std::move(slot.event.text));
        } else {
            if (kept != i) {
                // The slot at kept holds a tip already taken, so the swap moves this event forward
                // without losing another.
                std::swap(at(kept), slot);
            }
            ++kept;
        }
    }
    count_ = kept;
    return tips;
}

}  // namespace kelvora
