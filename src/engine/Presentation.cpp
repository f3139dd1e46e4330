#include "engine/Presentation.h"

namespace kelvora {

void Presentation::emit(PresentationEvent event) {
    if (events_.size() >= kMaxPending) {
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

std::vector<PresentationEvent> Presentation::take() {
    std::vector<PresentationEvent> out(std::make_move_iterator(events_.begin()),
                                       std::make_move_iterator(events_.end()));
    events_.clear();
    return out;
}

std::vector<std::string> Presentation::takeTips() {
    std::vector<std::string> tips;
    std::deque<PresentationEvent> rest;
    for (auto& e : events_) {
        if (e.kind == PresentationKind::Tip) {
            tips.push_back(std::move(e.text));
        } else {
            rest.push_back(std::move(e));
        }
    }
    events_.swap(rest);
    return tips;
}

}  // namespace kelvora
