#include "shell/console/CombatLogLines.h"

#include "engine/Scene.h"

namespace kelvora {

std::vector<std::string> CombatLogReader::take(Scene& /*scene*/) {
    return {};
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
