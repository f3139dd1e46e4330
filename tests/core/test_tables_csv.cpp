/*
 * Covers the two steps of reading a table: splitting CSV text into records, and turning a cell
 * into a typed value. Both are strict, but they report differently. The reader throws a TableError
 * with file and line, while parseCell returns a reason and leaves it to the caller to add the
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/tables/Cells.h"
#include "core/tables/Csv.h"
#include "core/tables/TableError.h"

namespace kelvora {
namespace {

using Cells = std::vector<std::string>;

// A record carries the line on which it starts, next to its cells.
struct CsvCase {
    const char* what;
    std::string text;
    std::vector<CsvRecord> expected;
};

TEST(Csv, SplitsRecordsAndCells) {
    const std::vector<CsvCase> cases = {
        {"LF, no final line end", "a,b\n1,2", {{1, Cells{"a", "b"}}, {2, Cells{"1", "2"}}}},
        {"CRLF", "a,b\r\n1,2\r\n", {{1, Cells{"a", "b"}}, {2, Cells{"1", "2"}}}},
        {"BOM skipped",
         "\xEF\xBB\xBF"
         "a\n",
         {{1, Cells{"a"}}}},
        {"empty cells", ",x,\n", {{1, Cells{"", "x", ""}}}},
        {"quoted comma and doubled quote",
         "\"1,2\",\"say \"\"hi\"\"\",\"\"\n",
         {{1, Cells{"1,2", "say \"hi\"", ""}}}},
        {"line breaks inside quotes count lines and read as LF",
         "\"a\r\nb\",c\r\n\"x\ny\"\r\nlast\n",
         {{1, Cells{"a\nb", "c"}}, {3, Cells{"x\ny"}}, {5, Cells{"last"}}}},
        {"UTF-8 kept as is", "史莱姆,金币×10\n", {{1, Cells{"史莱姆", "金币×10"}}}},
        {"blank line is a record of one empty cell",
         "a\n\nb\n",
         {{1, Cells{"a"}}, {2, Cells{""}}, {3, Cells{"b"}}}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readCsv(c.text, "T.csv"), c.expected) << c.what;
    }
}

TEST(Csv, RejectsMalformedTextWithFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\n\"open,b\nc\n", "T.csv:2: quoted cell is not closed"},
        {"a\nb\"c\n", "T.csv:2: quote inside an unquoted cell"},
        {"a\n\"b\"c\n", "T.csv:2: text after a closing quote"},
        {"a\rb\n", "T.csv:1: carriage return without a line feed"},
        {"a\nb\n\xC3(\n", "T.csv:3: text is not valid UTF-8"},
        {"a\n\xED\xA0\x80\n", "T.csv:2: text is not valid UTF-8"},  // a surrogate
        {"\xC0\xAF\n", "T.csv:1: text is not valid UTF-8"},         // overlong
        {"ok\n\xE5\x8F", "T.csv:2: text is not valid UTF-8"},       // cut short
    };
    for (const auto& [text, message] : cases) {
        try {
            readCsv(text, "T.csv");
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted " << text;
        } catch (const TableError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

template <class T>
struct CellCase {
    std::string text;
    std::optional<T> value;  // nothing = rejected
};

// An empty result from parseCell means success, so the reason is expected to be absent exactly
// when the case has a value. The parsed value is not looked at after a rejection.
template <class T>
void expectCells(const std::vector<CellCase<T>>& cases) {
    for (const auto& c : cases) {
        T out{};
        const auto reason = parseCell(c.text, out);
        if (c.value) {
            EXPECT_FALSE(reason) << '"' << c.text << "\": " << reason.value_or("");
            EXPECT_EQ(out, *c.value) << c.text;
        } else {
            EXPECT_TRUE(reason) << '"' << c.text << "\" accepted";
        }
    }
}

TEST(Cells, NumbersAndBoolsParseStrictly) {
    // The whole cell must be a number, so spaces around it, a decimal comma and hexadecimal are
    // refused. Infinity and NaN are refused as well, and 1e39 lies above the largest float, about
    // 3.4e38.
    expectCells<float>({{"0.25", 0.25f},
                        {"-3", -3.0f},
                        {"1e-3", 0.001f},
                        {"1E3", 1000.0f},
                        {"1e13", 1e13f},
                        {"1,2", {}},
                        {"", {}},
                        {"abc", {}},
                        {"inf", {}},
                        {"-inf", {}},
                        {"nan", {}},
                        {" 1", {}},
                        {"1 ", {}},
                        {"0x10", {}},
                        {"1e39", {}}});
    // Whole numbers accept neither a fraction nor an exponent, not even where the value would be
    // whole, as in 1.0 or 1e3.
    expectCells<int32_t>({{"12", 12},
                          {"-7", -7},
                          {"2147483647", 2147483647},
                          {"1.0", {}},
                          {"1e3", {}},
                          {"", {}},
                          {"2147483648", {}},
                          {"7a", {}}});
    expectCells<int64_t>({{"9000000000", 9000000000LL}, {"1.5", {}}});
    expectCells<bool>({{"true", true}, {"false", false}, {"True", {}}, {"1", {}}, {"", {}}});
    expectCells<std::string>({{" as is, \"quoted\" ", " as is, \"quoted\" "}, {"", ""}});
}

TEST(Cells, ReasonsQuoteTheCell) {
    float f = 0;
    int32_t i = 0;
    bool b = false;
    EXPECT_EQ(parseCell("1,2", f), "\"1,2\" is not a number");
    EXPECT_EQ(parseCell("1e39", f), "\"1e39\" is out of range");
    EXPECT_EQ(parseCell("1.5", i), "\"1.5\" is not a whole number");
    EXPECT_EQ(parseCell("3000000000", i), "\"3000000000\" is out of range");
    EXPECT_EQ(parseCell("yes", b), "\"yes\" is not true or false");
    // Long cells are cut at a character boundary, their size told.
    const std::string wide = std::string(79, 'a') + "勇者";
    // The text has 79 + 2 × 3 = 85 bytes. A cut at 80 would split the first wide character, so
    // only the 79 letters remain. Exactly 80 bytes, as in the next check, are still shown in full.
    EXPECT_EQ(quotedCell(wide), "\"" + std::string(79, 'a') + "…\" (85 bytes)");
    EXPECT_EQ(quotedCell(std::string(80, 'b')), "\"" + std::string(80, 'b') + "\"");
}

TEST(Cells, ArraysSplitOnBars) {
    // Filled beforehand to show that parsing replaces the old content instead of appending to it.
    std::vector<int32_t> ints{99};
    EXPECT_FALSE(parseCell("", ints));
    EXPECT_TRUE(ints.empty());
    EXPECT_FALSE(parseCell("7001|-2|7003", ints));
    EXPECT_EQ(ints, (std::vector<int32_t>{7001, -2, 7003}));

    std::vector<float> floats;
    EXPECT_FALSE(parseCell("0.5", floats));
    EXPECT_EQ(floats, std::vector<float>{0.5f});
    // Elements are counted from 1. An empty cell is an empty array, but once there is a bar, both
    // sides of it must hold a number.
    EXPECT_EQ(parseCell("0.1|x|0.3", floats), "element 2 \"x\" is not a number");
    EXPECT_EQ(parseCell("1|", floats), "element 2 \"\" is not a number");
    EXPECT_EQ(parseCell("|1", floats), "element 1 \"\" is not a number");
}

}  // namespace
}  // namespace kelvora
