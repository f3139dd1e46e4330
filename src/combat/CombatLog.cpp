#include "combat/CombatLog.h"

#include <algorithm>

#include "combat/Texts.h"

namespace kelvora {

void CombatLog::append(std::string_view line) {
    text_ += line;
    length_ += Utf16Length(line.data(), line.size());
    if (recent_.size() < kBacklog) {
        recent_.emplace_back(line);
    } else {
        recent_[oldest_].assign(line);
        oldest_ = (oldest_ + 1) % kBacklog;
    }
    ++next_;
}

void CombatLog::clear() {
    text_.clear();
    length_ = 0;
}

std::vector<std::string> CombatLog::linesSince(uint64_t& cursor) const {
    const uint64_t oldest = next_ - recent_.size();
    const uint64_t from = std::max(cursor + 1, oldest);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(next_ - std::min(from, next_)));
    for (uint64_t n = from; n < next_; ++n) {
        lines.push_back(recent_[(oldest_ + static_cast<size_t>(n - oldest)) % recent_.size()]);
    }
    cursor = next_ - 1;
    return lines;
}

}  // namespace kelvora
