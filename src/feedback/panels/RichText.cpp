/*
 * Converts a tagged log line to a small set of HTML tags in a single pass from left to right. At
 * each position it either consumes a complete, recognised tag or escapes one character and moves
 * on. A stack of open colour and size tags decides which closing tags are accepted, and what is
 * left on it is closed at the end. Since both kinds become font elements, the output stays
 * correctly nested.
 */
#include "feedback/panels/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace kelvora {

namespace {

// Bytes of multi-byte UTF-8 characters match none of the cases and pass through unchanged.
void appendEscaped(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
    }
}

// A colour a label may be given: a name of letters or #RGB[A] digits.
bool isColour(std::string_view value) {
    // The accepted value is written into a quoted attribute without escaping, so these checks must
    // keep out quotes and angle brackets.
    if (value.empty() || value.size() > 24) {
        return false;
    }
    if (value[0] == '#') {
        if (value.size() != 4 && value.size() != 7 && value.size() != 9) {
            return false;
        }
        for (char c : value.substr(1)) {
            // The cast is needed because the character functions are undefined for negative char
            // values other than EOF.
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                return false;
            }
        }
        return true;
    }
    for (char c : value) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// The label's font times these, for <font size="1"> … "7">: the only sizes
// a styled-text label takes.
constexpr std::array<float, 7> kSizeSteps = {0.7F, 0.8F, 1.0F, 1.2F, 1.5F, 2.0F, 2.4F};

// For a 20 px label and a wanted 25 px the ratio is 1.25; the log distance is about 0.04 to the
// 1.2 step and 0.18 to the 1.5 step, so the result is 4. A px of 0 makes every distance infinite,
// and the initial 3, the label's own size, stands. On an exact tie the smaller step wins.
int NearestStep(float px, float labelPx) {
    int best = 3;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < kSizeSteps.size(); ++i) {
        // Nearest as the eye judges sizes: by ratio, not by pixels.
        const float distance = std::fabs(std::log(px / (labelPx * kSizeSteps[i])));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i) + 1;
        }
    }
    return best;
}

}  // namespace

std::string RichTextToHtml(std::string_view line, float sizeScale, float labelPx) {
    // Strips all trailing line breaks, including the two characters of a CRLF ending.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    std::string out;
    out.reserve(line.size() + 32);
    std::vector<std::string_view> open;  // "color" or "size", innermost last
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            const size_t close = line.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = line.substr(i + 1, close - i - 1);
                bool taken = false;
                if (tag.starts_with("color=") && isColour(tag.substr(6))) {
                    // A #RRGGBBAA colour keeps its RGB; labels ignore alpha here.
                    std::string_view colour = tag.substr(6);
                    if (colour.size() == 9) {
                        colour = colour.substr(0, 7);
                    }
                    out += fmt::format("<font color=\"{}\">", colour);
                    open.push_back("color");
                    taken = true;
                } else if (tag.starts_with("size=")) {
                    const std::string_view digits = tag.substr(5);
                    int size = 0;
                    const auto [ptr, ec] =
                        std::from_chars(digits.data(), digits.data() + digits.size(), size);
                    // The number must fill the whole value, so "50px" is refused, and so is
                    // anything outside 1 to 1000. A refused tag falls through and is shown as
                    // text.
                    if (ec == std::errc() && ptr == digits.data() + digits.size() && size > 0 &&
                        size <= 1000) {
                        const float px = static_cast<float>(size) * sizeScale;
                        out += fmt::format("<font size=\"{}\">", NearestStep(px, labelPx));
                        open.push_back("size");
                        taken = true;
                    }
                } else if ((tag == "/color" || tag == "/size") && !open.empty() &&
                           open.back() == tag.substr(1)) {
                    // Only the innermost open tag can be closed. In
                    // "<color=red><size=50>x</color>" the closing tag does not match the size on
                    // top, so it is shown as text.
                    out += "</font>";
                    open.pop_back();
                    taken = true;
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    // Bold and italic tags are copied as they are and take no place on the stack,
                    // so they do not stop a colour or size from closing.
                    out.push_back('<');
                    out.append(tag);
                    out.push_back('>');
                    taken = true;
                }
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a refused tag only its "<" is consumed here, so a valid tag inside it is still
        // found: "<x<b>" yields an escaped "<x" followed by a working "<b>".
        appendEscaped(out, line[i]);
        ++i;
    }
    // Closes what the line left open, so its styling cannot run on into text placed after it.
    for (size_t n = 0; n < open.size(); ++n) {
        out += "</font>";
    }
    return out;
}

}  // namespace kelvora
