#pragma once

#include <string>
#include <string_view>

namespace kelvora {

// A combat-log line with the game's tags (<color=red>, <color=#75FF00>,
// <size=50>) as the styled-text subset a window's text label draws, which
// lays out far cheaper than a rich-text document. A size, times `sizeScale`
// (the window's units per canvas unit), becomes the nearest of the seven
// <font size> steps of a label of `labelPx`; text is escaped, an unknown or
// broken tag is shown as text, and the line's own newline is dropped.
std::string RichTextToHtml(std::string_view line, float sizeScale, float labelPx);

}  // namespace kelvora
