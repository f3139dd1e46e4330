#include "shell/console/QaConsole.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/json/PlayerJson.h"
#include "core/json/RecordPointer.h"
#include "core/save/PlayerManager.h"

namespace kelvora {
namespace {

[[noreturn]] void fail(const std::string& message) {
    throw ActionError(message);
}

void expectArgs(const ConsoleCommand& c, size_t count) {
    if (c.args.size() != count) {
        fail(c.name + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
             ", got " + std::to_string(c.args.size()));
    }
}

double number(const std::string& text, const std::string& what) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" too; neither is a time or a count.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        fail(what + " \"" + text + "\" is not a number");
    }
    return value;
}

bool onOff(const std::string& text, const std::string& what) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    fail(what + " takes on or off, got \"" + text + "\"");
}

RecordJson::json_pointer pointer(const std::string& text) {
    try {
        return RecordJson::json_pointer(text);
    } catch (const nlohmann::json::exception& e) {
        fail("bad JSON pointer \"" + text + "\": " + e.what());
    }
}

// A value is JSON when it parses as JSON; anything else is taken as a string,
// so `set /name 勇者一号` needs no quoting.
RecordJson valueOf(const std::string& text) {
    auto parsed = RecordJson::parse(text, nullptr, /*allow_exceptions=*/false);
    return parsed.is_discarded() ? RecordJson(text) : parsed;
}

}  // namespace

QaConsole::QaConsole(GameSession& session, std::ostream& out, double frameLength)
    : session_(session), out_(out), frameLength_(frameLength) {}

void QaConsole::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        runLine(line, ++number);
    }
}

void QaConsole::runLine(std::string_view line, int lineNumber) {
    try {
        const auto command = parseConsoleLine(line);
        if (command) {
            execute(*command);
        }
    } catch (const ConsoleSyntaxError& e) {
        throw ConsoleError(lineNumber, e.what());
    } catch (const ActionError& e) {
        throw ConsoleError(lineNumber, e.what());
    } catch (const std::exception& e) {
        // Any other failure of a command still names its line and ends the script.
        throw ConsoleError(lineNumber, std::string("failed: ") + e.what());
    }
}

void QaConsole::answer(RecordJson value) {
    out_ << value.dump() << '\n';
    lastAnswer_ = std::move(value);
}

void QaConsole::execute(const ConsoleCommand& c) {
    Scene& scene = session_.scene();
    if (c.name == "seed") {
        expectArgs(c, 1);
        const double seed = number(c.args[0], "seed");
        if (seed < 0 || seed != static_cast<double>(static_cast<uint64_t>(seed))) {
            fail("seed must be a whole number of zero or more");
        }
        session_.host().setRandom(std::make_unique<Pcg32Random>(static_cast<uint64_t>(seed)));
    } else if (c.name == "clock") {
        expectArgs(c, 1);
        const auto when = DateTime::parse(c.args[0]);
        if (!when) {
            fail("clock \"" + c.args[0] + "\" is not YYYY-MM-DDTHH:MM:SS");
        }
        session_.host().setLocalNow(*when);
    } else if (c.name == "play") {
        expectArgs(c, 1);
        const double seconds = number(c.args[0], "play");
        if (seconds < 0) {
            fail("play takes seconds of zero or more");
        }
        session_.play(seconds, frameLength_);
    } else if (c.name == "frames") {
        expectArgs(c, 2);
        const double count = number(c.args[0], "frame count");
        const double dt = number(c.args[1], "frame length");
        if (count < 0 || count != static_cast<double>(static_cast<long long>(count)) || dt < 0) {
            fail("frames takes a whole count and a frame length of zero or more");
        }
        for (long long i = 0; i < static_cast<long long>(count); ++i) {
            session_.frame(dt);
        }
    } else if (c.name == "press") {
        if (c.args.empty()) {
            fail("press needs an action name");
        }
        scene.actions().press(c.args[0], ActionArgs(c.args.begin() + 1, c.args.end()));
    } else if (c.name == "get") {
        // get /a [/b …]: one value, or the list of the values in that order.
        if (c.args.empty()) {
            fail("get needs a JSON pointer");
        }
        const PlayerSaveData& player = scene.get<PlayerManager>().player;
        RecordJson values = RecordJson::array();
        for (const std::string& text : c.args) {
            pointer(text);  // the library's own message for a malformed pointer
            auto value = recordAtPointer(player, text);
            if (!value) {
                fail("the record has nothing at " + text);
            }
            values.push_back(std::move(*value));
        }
        answer(values.size() == 1 ? std::move(values[0]) : std::move(values));
    } else if (c.name == "wait") {
        // The clock moves without frames, as while the game is paused or closed.
        expectArgs(c, 1);
        const double seconds = number(c.args[0], "wait");
        if (seconds < 0) {
            fail("wait takes seconds of zero or more");
        }
        session_.host().advance(seconds);
    } else if (c.name == "set") {
        expectArgs(c, 2);
        PlayerSaveData& player = scene.get<PlayerManager>().player;
        auto json = playerToJson(player);
        const auto ptr = pointer(c.args[0]);
        if (!json.contains(ptr)) {
            fail("the record has nothing at " + c.args[0]);
        }
        json[ptr] = valueOf(c.args[1]);
        try {
            player = playerFromJson(json);
        } catch (const std::exception& e) {
            fail("cannot set " + c.args[0] + ": " + e.what());
        }
    } else if (c.name == "rows") {
        // rows NAME [FROM COUNT]: rows of a long list, as a window reads them.
        if (c.args.size() != 1 && c.args.size() != 3) {
            fail("rows takes a list name, optionally with a first row and a row count");
        }
        const int32_t total = scene.actions().listCount(c.args[0]);
        int32_t from = 0;
        int32_t count = total;
        if (c.args.size() == 3) {
            const double first = number(c.args[1], "first row");
            const double many = number(c.args[2], "row count");
            if (first < 0 || many < 0 || first != static_cast<int32_t>(first) ||
                many != static_cast<int32_t>(many)) {
                fail("rows takes a whole first row and row count of zero or more");
            }
            from = static_cast<int32_t>(first);
            count = static_cast<int32_t>(many);
        }
        RecordJson rows = RecordJson::array();
        for (int32_t i = from; i < total && i - from < count; ++i) {
            rows.push_back(RecordJson::parse(scene.actions().listRow(c.args[0], i).dump()));
        }
        answer(RecordJson{{"count", total}, {"rows", std::move(rows)}});
    } else if (c.name == "panel") {
        expectArgs(c, 1);
        answer(RecordJson::parse(scene.actions().panel(c.args[0]).dump()));
    } else if (c.name == "tips") {
        expectArgs(c, 0);
        answer(RecordJson(scene.presentation().takeTips()));
    } else if (c.name == "log") {
        expectArgs(c, 0);
        answer(RecordJson(logReader_.take(scene)));
    } else if (c.name == "pause" || c.name == "focus") {
        // The application's lifecycle, as the window's host reports it.
        expectArgs(c, 1);
        const bool on = onOff(c.args[0], c.name);
        if (c.name == "pause") {
            scene.notifyPause(on);
        } else {
            scene.notifyFocus(on);
        }
    } else if (c.name == "save") {
        expectArgs(c, 0);
        session_.saveAndWait();
    } else if (c.name == "restart") {
        expectArgs(c, 0);
        session_.restart();
    } else if (c.name == "expect") {
        // expect /pointer VALUE: checks the last answer.
        expectArgs(c, 2);
        if (!lastAnswer_) {
            fail("expect has no answer to check yet");
        }
        const auto ptr = pointer(c.args[0]);
        const auto wanted = valueOf(c.args[1]);
        if (!lastAnswer_->contains(ptr)) {
            fail("expected " + wanted.dump() + " at " + c.args[0] + ", found nothing");
        }
        const auto& found = lastAnswer_->at(ptr);
        // Panel texts are strings even when they read as numbers ("10050").
        const bool same = found.is_string()
                              ? found.get<std::string>() == c.args[1] || found == wanted
                          : (found.is_number() && wanted.is_number())
                              ? found.get<double>() == wanted.get<double>()
                              : found == wanted;
        if (!same) {
            fail("expected " + wanted.dump() + " at " + c.args[0] + ", found " + found.dump());
        }
    } else {
        fail("unknown command \"" + c.name + "\"");
    }
}

}  // namespace kelvora
