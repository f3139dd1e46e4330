#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// One line of a QA console script: a command word and its arguments.
struct ConsoleCommand {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const ConsoleCommand&) const = default;
};

class ConsoleSyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Splits a line into words. Words are separated by blanks; a word in double
// quotes may hold blanks, with \" and \\ as escapes. A line that is empty or
// starts with '#' is no command. Throws ConsoleSyntaxError on an unterminated
// quote or a bad escape.
std::optional<ConsoleCommand> parseConsoleLine(std::string_view line);

}  // namespace kelvora
