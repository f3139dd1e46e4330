/*
 * Checks the whole text for valid UTF-8, then splits it into records in one forward pass. The cell
 * parsers stop at the first character they do not own, and parseRecord decides from that character
 * whether the record goes on, ends or is malformed. All of them advance the same position and line
 * counter, so each line break consumed must also be counted or later errors would name the wrong
 * line.
 */
#include "core/tables/Csv.h"

#include <cstdint>

#include <fmt/format.h>

#include "core/tables/TableError.h"

namespace kelvora {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0. Overlong
// forms, surrogates and code points past U+10FFFF are invalid.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // The bounds of the second byte, narrowed below for four lead bytes; later bytes take the full
    // 0x80 to 0xBF. E0 9F BF would spell U+07FF, which fits two bytes, ED A0 80 the surrogate
    // U+D800, and F4 90 80 80 the value U+110000.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and the loop below relies on this test
    // to stay inside it.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const uint8_t b = byte(i + k);
        const uint8_t lo = k == 1 ? low : 0x80;
        const uint8_t hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            return 0;
        }
    }
    return length;
}

// Strings end up in panels and JSON views, which cannot carry broken text.
void requireUtf8(std::string_view text, std::string_view fileName) {
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            throw TableError(fmt::format("{}:{}: text is not valid UTF-8", fileName, line));
        }
        if (text[i] == '\n') {
            ++line;
        }
        i += length;
    }
}

class CsvParser {
  public:
    CsvParser(std::string_view text, std::string_view fileName)
        : text_(text), fileName_(fileName) {}

    std::vector<CsvRecord> parse() {
        std::vector<CsvRecord> records;
        // A line break at the end of the text adds no record, but a blank line between others
        // gives a record with one empty cell.
        while (pos_ < text_.size()) {
            records.push_back(parseRecord());
        }
        return records;
    }

  private:
    CsvRecord parseRecord() {
        CsvRecord record;
        record.line = line_;
        for (;;) {
            // Runs again after each comma, even at the end of the text, so "a," gives two cells,
            // the second empty.
            record.cells.push_back(atQuote() ? parseQuotedCell() : parsePlainCell());
            if (pos_ == text_.size()) {
                return record;
            }
            const char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '\n' || (c == '\r' && next() == '\n')) {
                pos_ += c == '\r' ? 2 : 1;
                ++line_;
                return record;
            }
            if (c == '\r') {
                fail(line_, "carriage return without a line feed");
            }
            // Only a quoted cell can lead here, as in "a"b, since a plain cell stops at a comma, a
            // line break or the end.
            fail(line_, "text after a closing quote");
        }
    }

    std::string parsePlainCell() {
        const size_t end = text_.find_first_of(",\r\n\"", pos_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end;
        if (stop < text_.size() && text_[stop] == '"') {
            fail(line_, "quote inside an unquoted cell");
        }
        std::string cell(text_.substr(pos_, stop - pos_));
        pos_ = stop;
        return cell;
    }

    std::string parseQuotedCell() {
        // Kept because line_ moves on inside the cell, and an unclosed quote is best found from
        // where it opened.
        const int startLine = line_;
        std::string cell;
        ++pos_;
        for (;;) {
            const size_t end = text_.find_first_of("\"\r\n", pos_);
            if (end == std::string_view::npos) {
                fail(startLine, "quoted cell is not closed");
            }
            cell.append(text_.substr(pos_, end - pos_));
            pos_ = end;
            const char c = text_[pos_];
            if (c == '"') {
                if (next() == '"') {
                    cell.push_back('"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return cell;
            }
            // A carriage return on its own stays in the cell and does not count as a line.
            if (c == '\r' && next() != '\n') {
                cell.push_back('\r');
                ++pos_;
                continue;
            }
            cell.push_back('\n');
            pos_ += c == '\r' ? 2 : 1;
            ++line_;
        }
    }

    bool atQuote() const { return pos_ < text_.size() && text_[pos_] == '"'; }
    char next() const { return pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0'; }

    [[noreturn]] void fail(int line, std::string_view reason) const {
        throw TableError(fmt::format("{}:{}: {}", fileName_, line, reason));
    }

    std::string_view text_;
    std::string_view fileName_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<CsvRecord> readCsv(std::string_view text, std::string_view fileName) {
    // The mark is itself valid UTF-8, so if left in it would join the first cell, and a quoted
    // first cell would fail as a quote inside an unquoted one.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom)) {
        text.remove_prefix(bom.size());
    }
    requireUtf8(text, fileName);
    return CsvParser(text, fileName).parse();
}

}  // namespace kelvora
