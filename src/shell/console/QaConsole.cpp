#include "shell/console/QaConsole.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "core/json/PlayerJson.h"
#include "core/json/RecordPointer.h"
#include "core/save/PlayerManager.h"
#include "core/upgrade/SavedRanges.h"

namespace kelvora {
namespace {

[[noreturn]] void fail(const std::string& message) {
    throw ActionError(message);
}

// A piece that stays at its position in its list stays the same object, so
// an open detail or forge view goes on acting on the piece, not a copy.
void KeepPieceObjects(std::vector<ZhuangBeiPtr>& rebuilt, const std::vector<ZhuangBeiPtr>& before) {
    for (size_t i = 0; i < rebuilt.size() && i < before.size(); ++i) {
        if (rebuilt[i] && before[i]) {
            *before[i] = std::move(*rebuilt[i]);
            rebuilt[i] = before[i];
        }
    }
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

// The number as a T when it is whole and within 0 … T's maximum; checked as
// a double first, since casting one out of range is undefined.
template <class T>
std::optional<T> wholeNumber(double value) {
    // The maximum plus one is a power of two, which a double holds exactly.
    const double bound = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2;
    if (!(value >= 0 && value < bound) || value != std::floor(value)) {
        return std::nullopt;
    }
    return static_cast<T>(value);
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

// Deeper than any record: a value nested further would overflow the stack
// of the recursive steps after the parse (the record reader, the destructor).
constexpr int kMaxValueDepth = 64;

// The deepest nesting of lists and objects in JSON text, strings skipped.
int jsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

// A value is JSON when it parses as JSON; anything else is taken as a string,
// so `set /name 勇者一号` needs no quoting.
RecordJson valueOf(const std::string& text) {
    if (jsonDepth(text) > kMaxValueDepth) {
        fail("the value is nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
    }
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
        const auto seed = wholeNumber<uint64_t>(number(c.args[0], "seed"));
        if (!seed) {
            fail("seed must be a whole number from 0 to 2^64 - 1");
        }
        session_.host().setRandom(std::make_unique<Pcg32Random>(*seed));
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
        if (seconds < 0 || seconds > GameSession::kMaxPlaySeconds) {
            fail("play takes 0 to 1e9 seconds");
        }
        session_.play(seconds, frameLength_);
    } else if (c.name == "frames") {
        expectArgs(c, 2);
        const auto count = wholeNumber<long long>(number(c.args[0], "frame count"));
        const double dt = number(c.args[1], "frame length");
        if (!count || dt < 0 || dt > GameSession::kMaxFrame) {
            fail("frames takes a whole count and a frame length of 0 to 3600 seconds");
        }
        for (long long i = 0; i < *count; ++i) {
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
    } else if (c.name == "actions") {
        // What press reaches: every registered action, in name order.
        expectArgs(c, 0);
        answer(RecordJson(scene.actions().actionNames()));
    } else if (c.name == "set") {
        expectArgs(c, 2);
        PlayerSaveData& player = scene.get<PlayerManager>().player;
        auto json = playerToJson(player);
        const auto ptr = pointer(c.args[0]);
        if (!json.contains(ptr)) {
            fail("the record has nothing at " + c.args[0]);
        }
        json[ptr] = valueOf(c.args[1]);
        PlayerSaveData rebuilt;
        try {
            rebuilt = playerFromJson(json);
        } catch (const std::exception& e) {
            fail("cannot set " + c.args[0] + ": " + e.what());
        }
        KeepPieceObjects(rebuilt.playerZhuangBeiBeiBaoLanData, player.playerZhuangBeiBeiBaoLanData);
        KeepPieceObjects(rebuilt.playerZhuangBeiLanData, player.playerZhuangBeiLanData);
        // The same ranges as a loaded save: a place off the grid would send
        // the next fight's monster generation off it too.
        for (const std::string& change : ClampSavedRanges(rebuilt)) {
            scene.error(change);
        }
        player = std::move(rebuilt);
    } else if (c.name == "rows") {
        // rows NAME [FROM COUNT]: rows of a long list, as a window reads them.
        if (c.args.size() != 1 && c.args.size() != 3) {
            fail("rows takes a list name, optionally with a first row and a row count");
        }
        const int32_t total = scene.actions().listCount(c.args[0]);
        int32_t from = 0;
        int32_t count = total;
        if (c.args.size() == 3) {
            const auto first = wholeNumber<int32_t>(number(c.args[1], "first row"));
            const auto many = wholeNumber<int32_t>(number(c.args[2], "row count"));
            if (!first || !many) {
                fail("rows takes a whole first row and row count of zero or more");
            }
            from = *first;
            count = *many;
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
