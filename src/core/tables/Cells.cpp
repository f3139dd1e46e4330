/*
 * Turns the text of one table cell into a typed value and hands a failure back as a reason instead
 * of throwing. Both integer overloads go through one template, while float, bool and string each
 * follow their own rule. The number and bool parsers write `out` only after their last check, so a
 * rejected cell leaves the caller's value as it was.
 */
#include "core/tables/Cells.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

namespace kelvora {
namespace {

std::string quoted(std::string_view text) {
    return quotedCell(text);
}

template <class Int>
std::optional<std::string> parseWhole(std::string_view text, Int& out) {
    Int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested first, so digits too large for Int get this reason even with text behind them:
    // "99999999999x" is out of range for int32_t.
    if (error == std::errc::result_out_of_range) {
        return quoted(text) + " is out of range";
    }
    // The end test catches "12x", which from_chars reads as 12 without an error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return quoted(text) + " is not a whole number";
    }
    out = value;
    return std::nullopt;
}

}  // namespace

std::string quotedCell(std::string_view text) {
    constexpr size_t kShown = 80;
    if (text.size() <= kShown) {
        return fmt::format("\"{}\"", text);
    }
    // The index of the first byte left out. With a three-byte character at bytes 79 to 81 it moves
    // from 80 to 79, dropping that character whole.
    size_t cut = kShown;
    // Back up over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return fmt::format("\"{}…\" ({} bytes)", text.substr(0, cut), text.size());
}

std::optional<std::string> parseCell(std::string_view text, int32_t& out) {
    return parseWhole(text, out);
}

std::optional<std::string> parseCell(std::string_view text, int64_t& out) {
    return parseWhole(text, out);
}

std::optional<std::string> parseCell(std::string_view text, float& out) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return quoted(text) + " is out of range";
    }
    // from_chars also reads "inf" and "nan", which no rule can work with.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return quoted(text) + " is not a number";
    }
    out = value;
    return std::nullopt;
}

std::optional<std::string> parseCell(std::string_view text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return std::nullopt;
    }
    return quoted(text) + " is not true or false";
}

std::optional<std::string> parseCell(std::string_view text, std::string& out) {
    out.assign(text);
    return std::nullopt;
}

}  // namespace kelvora
