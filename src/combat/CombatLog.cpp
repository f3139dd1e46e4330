#include "combat/CombatLog.h"

#include <algorithm>

#include "combat/Texts.h"

namespace kelvora {

void CombatLog::append(std::string line) {
    text_ += line;
    length_ += Utf16Length(line);
    recent_.push_back(std::move(line));
    ++next_;
    if (recent_.size() > kBacklog) {
        recent_.pop_front();
    }
}

void CombatLog::clear() {
    text_.clear();
    length_ = 0;
}

std::vector<std::string> CombatLog::linesSince(uint64_t& cursor) const {
    const uint64_t oldest = next_ - recent_.size();
    const uint64_t from = std::max(cursor + 1, oldest);
    std::vector<std::string> lines;
    for (uint64_t n = from; n < next_; ++n) {
        lines.push_back(recent_[n - oldest]);
    }
    cursor = next_ - 1;
    return lines;
}

}  // namespace kelvora
