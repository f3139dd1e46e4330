#pragma once

#include <string>
#include <string_view>

namespace kelvora {

// A combat-log line with the game's tags (<color=red>, <color=#75FF00>,
// <size=50>) as the HTML subset a window's text label draws. Sizes are
// multiplied by `sizeScale` (the window's units per canvas unit); text is
// escaped, an unknown or broken tag is shown as text, and the line's own
// newline is dropped.
std::string RichTextToHtml(std::string_view line, float sizeScale);

}  // namespace kelvora
