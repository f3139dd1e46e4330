#pragma once

#include <filesystem>
#include <vector>

namespace kelvora {

class Scene;

// A rebirth or a samsara attempt takes away the most a player can lose, so
// a copy of the save file is kept next to it first: "myData.kelvora.prestige<n>",
// n counting up, the newest three kept. Numbers, not clock times, order the
// copies, so a device clock set back cannot make a new copy look old.
struct SaveBackup {
    static constexpr int kKept = 3;

    // Copies the scene's save; false when there is no save yet or the copy
    // failed (logged and told in a tip). A copy counts once it is on the
    // disk and reads back whole; only then do older ones make way. Never
    // throws.
    static bool Keep(Scene& scene);
    // `save` is the save file; while a write swaps files in, the save writer's
    // predecessor copy (save + ".bak") stands in for it.
    static bool Keep(const std::filesystem::path& save, std::error_code& error);
    // The copies next to the save, oldest first.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& save);
};

}  // namespace kelvora
