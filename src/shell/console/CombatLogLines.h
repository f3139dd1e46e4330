#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class Scene;

// Reads the combat log's new lines for one reader (the console, the sim's
// printer), each with its own cursor.
class CombatLogReader {
  public:
    // Lines added since the last call, without their line breaks; none when
    // the scene has no fight.
    std::vector<std::string> take(Scene& scene);

  private:
    uint64_t cursor_ = 0;
};

// The line without its rich-text tags (<color=#ff0000>…</color>, <b>…</b>).
std::string stripRichText(std::string_view line);

}  // namespace kelvora
