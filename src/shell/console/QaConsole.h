#pragma once

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/json/RecordJson.h"
#include "shell/console/CombatLogLines.h"
#include "shell/console/ConsoleParser.h"
#include "shell/session/GameSession.h"

namespace kelvora {

// A console command that failed; names the script line.
class ConsoleError : public std::runtime_error {
  public:
    ConsoleError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// Runs QA console scripts against a game session: one command a line, one
// JSON value printed a line for each command that answers. Testers and
// designers reproduce any situation with it; the app calls the same actions.
class QaConsole {
  public:
    QaConsole(GameSession& session, std::ostream& out, double frameLength = 0.05);

    // Throws ConsoleError on an unknown command, a bad argument, a failed
    // expectation or an action's refusal to parse its arguments.
    void runLine(std::string_view line, int lineNumber);
    // Runs every line; stops at the first error (thrown).
    void run(std::istream& in);

  private:
    void execute(const ConsoleCommand& command);
    void answer(RecordJson value);

    GameSession& session_;
    std::ostream& out_;
    double frameLength_;
    std::optional<RecordJson> lastAnswer_;
    CombatLogReader logReader_;
};

}  // namespace kelvora
