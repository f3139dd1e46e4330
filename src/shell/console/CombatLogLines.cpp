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
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            const size_t close = line.find('>', i);
            // Only a well-formed tag is markup; a lone '<' is text.
            if (close != std::string_view::npos && close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        plain.push_back(line[i]);
        ++i;
    }
    return plain;
}

}  // namespace kelvora
