#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

class Scene;

struct ShellOptions {
    // Seeds the window's cosmetic random source (where numbers appear);
    // none: seeded from the local clock, as the game does.
    std::optional<uint64_t> cosmeticSeed;
};

// The authored layout of the main screen.
// The bottom tabs: tab 1 is the fight screen, the others open a panel.
const std::vector<std::string>& TabPanels();
// The top-level panels a tab switch closes.
std::vector<std::string> DefaultGoList();
// Panels and the sub-panels their closing hides.
std::map<std::string, std::vector<std::string>> DefaultSubPanels();
// Buttons that click; panels that play their own click are not listed.
std::vector<std::string> DefaultClickButtons();

// Adds the shell's controllers (panel tweens, sound, settings, effects, tab
// switcher, profile, tutorials) to a scene that already has its player
// holder. Call before the scene starts.
void addShellControllers(Scene& scene, const ShellOptions& options = {});

}  // namespace kelvora
