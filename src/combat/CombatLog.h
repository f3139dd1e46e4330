#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The combat log: one growing text that the fight panel shows, plus the
// recent lines numbered, so a list view or the console reads only what is
// new instead of re-reading the whole text.
class CombatLog {
  public:
    // A reader that falls behind by more than this many lines misses the
    // oldest ones.
    static constexpr size_t kBacklog = 2000;

    void append(std::string_view line);
    // The text as the panel's label shows it.
    const std::string& text() const { return text_; }
    // Length in UTF-16 code units, the unit of the clearing rule.
    size_t length() const { return length_; }
    // Empties the shown text; lines not yet read stay readable.
    void clear();

    // Lines appended after `cursor` (0 = from the oldest kept) and moves the
    // cursor past them. Each reader keeps its own cursor.
    std::vector<std::string> linesSince(uint64_t& cursor) const;
    // Number of the newest line; 0 before the first.
    uint64_t lastLine() const { return next_ - 1; }

  private:
    std::string text_;
    size_t length_ = 0;
    // A ring of the newest lines: once full, the oldest line's string is
    // overwritten in place, so appending allocates nothing.
    std::vector<std::string> recent_;
    size_t oldest_ = 0;  // index of the oldest kept line in recent_
    uint64_t next_ = 1;  // number the next line gets
};

}  // namespace kelvora
