#include "shell/console/CombatLogLines.h"

#include "combat/Fight.h"
#include "engine/Scene.h"

namespace kelvora {

std::vector<std::string> CombatLogReader::take(Scene& scene) {
    const Fight* fight = scene.find<Fight>();
    if (fight == nullptr) {
        return {};
    }
    auto lines = fight->combatLog().linesSince(cursor_);
    for (auto& line : lines) {
        while (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
    }
    return lines;
}

std::string stripRichText(std::string_view line) {
    std::string plain;
    plain.reserve(line.size());
    // Copied in runs between tags: the simulator strips every log line.
    size_t i = 0;
    while (i < line.size()) {
        const size_t open = line.find('<', i);
        if (open == std::string_view::npos) {
            plain.append(line.substr(i));
            break;
        }
        plain.append(line.substr(i, open - i));
        const size_t close = line.find('>', open);
        // Only a well-formed tag is markup; a lone '<' is text.
        if (close != std::string_view::npos && close > open + 1) {
            i = close + 1;
        } else {
            plain.push_back('<');
            i = open + 1;
        }
    }
    return plain;
}

}  // namespace kelvora
