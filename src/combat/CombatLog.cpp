/*
 * Builds the fight's log lazily: appending stores the pieces of a line in a ring and adds up its
 * length, and the string is made when a reader asks or the ring needs the slot back. The shown
 * text and the numbered lines are two views of that ring, each with its own position, so clearing
 * one leaves the other readable. The length is computed without formatting, so the counting in
 * append and the writing in formatTo must cover the same pieces.
 */
#include "combat/CombatLog.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/text/Texts.h"
#include "engine/DateTime.h"

namespace kelvora {
namespace {

// An attack line: stamp, head, who, middle, then the hero's name or the
// damage or nothing, then the tail.
enum class Second : uint8_t { None, Other, Number };

struct Shape {
    std::string_view head;
    std::string_view middle;
    Second second;
    std::string_view tail;
};

// Counts a unit for each byte that starts a character and a second one for a four-byte lead, which
// becomes a surrogate pair. "攻击" is six bytes but two units; input must be valid UTF-8.
constexpr size_t Utf16Units(std::string_view utf8) {
    size_t units = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        units += static_cast<size_t>((byte & 0xC0U) != 0x80U) + static_cast<size_t>(byte >= 0xF0U);
    }
    return units;
}

constexpr std::string_view kHero = " <color=brown>";
constexpr std::string_view kMonster = " <color=green>";
constexpr std::string_view kMiss = "<color=red><size=50>Miss</size></color>\n";
constexpr std::string_view kCritical =
    "</color>攻击发生<color=red><size=50>暴击!</size></color>,造成<color=red><size=50>";
constexpr std::string_view kCriticalTail = "</size></color>点伤害\n";
constexpr std::string_view kHit = "</color>攻击,造成<color=red>";
constexpr std::string_view kHitTail = "</color>点伤害\n";

// Indexed by CombatLog::Line; Text has no shape.
constexpr std::array<Shape, 7> kShapes = {{
    {},
    {kHero, "</color>攻击,怪物<color=red><size=50>Miss</size></color>\n", Second::None, {}},
    {kHero, kCritical, Second::Number, kCriticalTail},
    {kHero, kHit, Second::Number, kHitTail},
    {kMonster, "</color>攻击,", Second::Other, kMiss},
    {kMonster, kCritical, Second::Number, kCriticalTail},
    {kMonster, kHit, Second::Number, kHitTail},
}};

constexpr size_t kStampUnits = 8;  // "HH:mm:ss"

// The fixed part of each line in UTF-16 units: the stamp and the shape's
// literal pieces.
constexpr std::array<size_t, 7> kFixedUnits = [] {
    // Entry 0 stays zero because a finished line is measured whole. HeroHit gives 8 + 14 + 24 + 12
    // = 58, so a three-letter name and damage 120 make 64 units.
    std::array<size_t, 7> units{};
    for (size_t i = 1; i < kShapes.size(); ++i) {
        const Shape& s = kShapes[i];
        units[i] = kStampUnits + Utf16Units(s.head) + Utf16Units(s.middle) + Utf16Units(s.tail);
    }
    return units;
}();

// Characters of a whole number as the log writes it.
size_t DecimalUnits(int64_t number) {
    // Negates in unsigned arithmetic, so the lowest int64_t value does not overflow. For -120 the
    // count starts at 2 for sign and first digit, and two divisions bring it to 4.
    auto magnitude =
        number < 0 ? ~static_cast<uint64_t>(number) + 1 : static_cast<uint64_t>(number);
    size_t units = number < 0 ? 2 : 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++units;
    }
    return units;
}

}  // namespace

void CombatLog::append(std::string_view line) {
    length_ += Utf16Length(line.data(), line.size());
    Record& slot = nextSlot();
    slot.kind = Line::Text;
    // The slot may hold an older attack line; its other fields can stay stale since formatTo reads
    // just who for a Text record.
    slot.who.assign(line);
}

void CombatLog::append(Line kind, int64_t ticks, std::string_view who, std::string_view other,
                       int64_t number) {
    if (kind == Line::Text) {
        append(who);
        return;
    }
    const Shape& shape = kShapes[static_cast<size_t>(kind)];
    size_t units = kFixedUnits[static_cast<size_t>(kind)] + Utf16Length(who.data(), who.size());
    if (shape.second == Second::Other) {
        units += Utf16Length(other.data(), other.size());
    } else if (shape.second == Second::Number) {
        units += DecimalUnits(number);
    }
    length_ += units;
    Record& slot = nextSlot();
    slot.kind = kind;
    slot.ticks = ticks;
    slot.number = number;
    slot.who.assign(who);
    // A stale name may remain in other for the remaining kinds, whose shape never prints it.
    if (shape.second == Second::Other) {
        slot.other.assign(other);
    }
}

CombatLog::Record& CombatLog::nextSlot() {
    const uint64_t number = next_++;
    if (recent_.size() < kBacklog) {
        return recent_.emplace_back();
    }
    Record& slot = recent_[oldest_];
    // The oldest line leaves the ring: the shown text keeps it.
    if (textNext_ == number - kBacklog) {
        // Since each departing line is checked, textNext_ cannot fall behind the ring. After a
        // clear it lies ahead, and cleared lines leave without being written.
        formatTo(slot, text_);
        ++textNext_;
    }
    oldest_ = (oldest_ + 1) % kBacklog;
    return slot;
}

const CombatLog::Record& CombatLog::record(uint64_t number) const {
    const uint64_t oldest = next_ - recent_.size();
    return recent_[(oldest_ + static_cast<size_t>(number - oldest)) % recent_.size()];
}

void CombatLog::formatTo(const Record& record, std::string& out) {
    if (record.kind == Line::Text) {
        out += record.who;
        return;
    }
    const Shape& shape = kShapes[static_cast<size_t>(record.kind)];
    out += DateTime::fromTicks(record.ticks).timeOfDay();
    out += shape.head;
    out += record.who;
    out += shape.middle;
    if (shape.second == Second::Other) {
        out += record.other;
    } else if (shape.second == Second::Number) {
        const fmt::format_int digits(record.number);
        out.append(digits.data(), digits.size());
    }
    out += shape.tail;
}

std::string CombatLog::format(Line kind, int64_t ticks, std::string_view who,
                              std::string_view other, int64_t number) {
    Record record;
    record.kind = kind;
    record.ticks = ticks;
    record.number = number;
    record.who = who;
    record.other = other;
    std::string out;
    formatTo(record, out);
    return out;
}

void CombatLog::catchUpText() const {
    for (; textNext_ < next_; ++textNext_) {
        formatTo(record(textNext_), text_);
    }
}

const std::string& CombatLog::text() const {
    catchUpText();
    return text_;
}

void CombatLog::clear() {
    text_.clear();
    // Skips the lines not yet formatted too; otherwise the next text() would bring them back while
    // length_ had restarted from zero.
    textNext_ = next_;
    length_ = 0;
}

std::vector<std::string> CombatLog::linesSince(uint64_t& cursor) const {
    const uint64_t oldest = next_ - recent_.size();
    const uint64_t from = std::max(cursor + 1, oldest);
    std::vector<std::string> lines;
    // The min keeps the subtraction from wrapping when a cursor lies beyond the newest line; the
    // loop then yields nothing and the cursor is pulled back.
    lines.reserve(static_cast<size_t>(next_ - std::min(from, next_)));
    for (uint64_t n = from; n < next_; ++n) {
        formatTo(record(n), lines.emplace_back());
    }
    cursor = next_ - 1;
    return lines;
}

}  // namespace kelvora
