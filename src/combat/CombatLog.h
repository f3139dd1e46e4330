#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The combat log: one growing text that the fight panel shows, plus the
// recent lines numbered, so a list view or the console reads only what is
// new instead of re-reading the whole text.
//
// Attack lines are kept as records (kind, time, names, number) and made into
// text only when a reader asks: the fight writes several a second and the
// text is read a few times a second at most, often never.
class CombatLog {
  public:
    // A reader that falls behind by more than this many lines misses the
    // oldest ones.
    static constexpr size_t kBacklog = 2000;

    // What an attack line says. "who" attacks; a monster's miss also names
    // the hero ("other"); hits and critical hits carry the damage.
    enum class Line : uint8_t {
        Text,  // a finished line, kept as it is
        HeroMiss,
        HeroCritical,
        HeroHit,
        MonsterMiss,
        MonsterCritical,
        MonsterHit,
    };

    // A finished line.
    void append(std::string_view line);
    // An attack line stamped with the local time of `ticks` ("HH:mm:ss").
    void append(Line kind, int64_t ticks, std::string_view who, std::string_view other,
                int64_t number);
    // The text as the panel's label shows it.
    const std::string& text() const;
    // Length in UTF-16 code units, the unit of the clearing rule.
    size_t length() const { return length_; }
    // Empties the shown text; lines not yet read stay readable.
    void clear();

    // Lines appended after `cursor` (0 = from the oldest kept) and moves the
    // cursor past them. Each reader keeps its own cursor.
    std::vector<std::string> linesSince(uint64_t& cursor) const;
    // Number of the newest line; 0 before the first.
    uint64_t lastLine() const { return next_ - 1; }

    // The text of one attack line, as the log shows it.
    static std::string format(Line kind, int64_t ticks, std::string_view who,
                              std::string_view other, int64_t number);

  private:
    struct Record {
        Line kind = Line::Text;
        int64_t ticks = 0;
        int64_t number = 0;
        std::string who;  // the whole line for Line::Text
        std::string other;
    };

    static void formatTo(const Record& record, std::string& out);
    // The ring slot the next line goes to; a line leaving the ring that the
    // shown text still lacks is written into it first.
    Record& nextSlot();
    const Record& record(uint64_t number) const;
    // Writes the lines the shown text lacks into it.
    void catchUpText() const;

    mutable std::string text_;
    // Number of the first line the shown text lacks.
    mutable uint64_t textNext_ = 1;
    size_t length_ = 0;
    // A ring of the newest lines: once full, the oldest slot is overwritten
    // in place and its strings keep their buffers, so appending allocates
    // nothing.
    std::vector<Record> recent_;
    size_t oldest_ = 0;  // index of the oldest kept line in recent_
    uint64_t next_ = 1;  // number the next line gets
};

}  // namespace kelvora
