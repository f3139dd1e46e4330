/*
 * Splits one script line into words in a single pass, with one index that only moves forward. The
 * first word becomes the command name and the rest its arguments; bad quoting throws instead of
 * yielding a partial command.
 */
#include "shell/console/ConsoleParser.h"

namespace kelvora {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<ConsoleCommand> parseConsoleLine(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        // Only before the first word: in "press #1" the argument stays "#1".
        if (words.empty() && line[i] == '#') {
            return std::nullopt;
        }
        std::string word;
        // A quote opens a quoted word only at its start; in a"b it is an ordinary character.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The length test comes first, so a backslash ending the line throws instead
                    // of reading past it.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        throw ConsoleSyntaxError("bad escape in quoted word (only \\\" and \\\\)");
                    }
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                throw ConsoleSyntaxError("unterminated quote");
            }
            if (i < line.size() && !isBlank(line[i])) {
                throw ConsoleSyntaxError("a quoted word must be followed by a blank");
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                word += line[i++];
            }
        }
        // An empty pair of quotes gets here too and counts as an empty argument.
        words.push_back(std::move(word));
    }
    if (words.empty()) {
        return std::nullopt;
    }
    ConsoleCommand command;
    command.name = std::move(words.front());
    command.args.assign(std::make_move_iterator(words.begin() + 1),
                        std::make_move_iterator(words.end()));
    return command;
}

}  // namespace kelvora
