/*
 * Checks how a console line becomes a command with its arguments, and how markup is removed from
 * combat log text. Lines without a command give nothing, while broken quoting throws.
 */
#include <gtest/gtest.h>

#include "shell/console/CombatLogLines.h"
#include "shell/console/ConsoleParser.h"

namespace kelvora {
namespace {

// An empty expected value stands for blank and comment lines, which are no errors.
struct ParseCase {
    const char* line;
    std::optional<ConsoleCommand> expected;
};

TEST(ConsoleParser, SplitsWordsAndQuotes) {
    const ParseCase cases[] = {
        {"", std::nullopt},
        {"   \t", std::nullopt},
        {"# a comment", std::nullopt},
        {"  # indented comment", std::nullopt},
        {"play 600", ConsoleCommand{"play", {"600"}}},
        {"press  Maps.nextNanDu\r", ConsoleCommand{"press", {"Maps.nextNanDu"}}},
        {R"(set /name "勇者 一号")", ConsoleCommand{"set", {"/name", "勇者 一号"}}},
        {R"(set /name "a\"b\\c")", ConsoleCommand{"set", {"/name", R"(a"b\c)"}}},
        {R"(set /name "")", ConsoleCommand{"set", {"/name", ""}}},
        // '#' after the command word is an ordinary character.
        {"set /name #1", ConsoleCommand{"set", {"/name", "#1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseConsoleLine(c.line), c.expected) << c.line;
    }
}

TEST(ConsoleParser, RejectsBrokenQuotes) {
    // In turn: no closing quote, an escape other than a quote or backslash, text right after the
    // closing quote, and a backslash at the end of the line.
    for (const char* line : {R"(set /name "open)", R"(set /name "bad\n")", R"(set /name "a"b)",
                             R"(set /name "ends\)"}) {
        EXPECT_THROW(parseConsoleLine(line), ConsoleSyntaxError) << line;
    }
}

// Only a closed, non-empty pair of angle brackets counts as a tag, so a lone bracket stays.
TEST(RichText, StripsTagsKeepsText) {
    EXPECT_EQ(stripRichText("<color=#FF0000>勇者</color>造成<b>12</b>点伤害"), "勇者造成12点伤害");
    EXPECT_EQ(stripRichText("a < b"), "a < b");
    EXPECT_EQ(stripRichText("<>"), "<>");
    EXPECT_EQ(stripRichText("no tags"), "no tags");
    EXPECT_EQ(stripRichText("a<b>c<"), "ac<");
    EXPECT_EQ(stripRichText("x <b"), "x <b");
    EXPECT_EQ(stripRichText(""), "");
}

}  // namespace
}  // namespace kelvora
