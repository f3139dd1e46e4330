#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// Cell parsers of the table loader. Each returns the reason the text does not
// fit ("\"1,2\" is not a number"), or nothing when `out` was set. No parser
// accepts blanks around the value or an empty cell, so a typo never loads as
// a silent zero.
// A cell's text in quotes for an error line, cut to a readable length (at a
// character boundary) with its full size when it is long.
std::string quotedCell(std::string_view text);

std::optional<std::string> parseCell(std::string_view text, int32_t& out);
std::optional<std::string> parseCell(std::string_view text, int64_t& out);
// Plain decimal or exponent notation ("0.25", "-3", "1e-3"); no inf or nan.
std::optional<std::string> parseCell(std::string_view text, float& out);
// Exactly "true" or "false".
std::optional<std::string> parseCell(std::string_view text, bool& out);
// Taken as it is.
std::optional<std::string> parseCell(std::string_view text, std::string& out);

// Array cells separate their elements with '|'; an empty cell is an empty
// array. A bad element is reported with its 1-based position.
template <class T>
std::optional<std::string> parseCell(std::string_view text, std::vector<T>& out) {
    out.clear();
    if (text.empty()) {
        return std::nullopt;
    }
    size_t start = 0;
    for (size_t index = 1;; ++index) {
        const size_t bar = text.find('|', start);
        const std::string_view element = text.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        T value{};
        if (auto reason = parseCell(element, value)) {
            return "element " + std::to_string(index) + " " + *reason;
        }
        out.push_back(std::move(value));
        if (bar == std::string_view::npos) {
            return std::nullopt;
        }
        start = bar + 1;
    }
}

}  // namespace kelvora
