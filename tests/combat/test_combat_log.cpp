#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatLog.h"
#include "combat/Texts.h"

namespace kelvora {
namespace {

// One byte at a time, as the labels count.
size_t ReferenceUnits(const std::string& utf8) {
    size_t units = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte & 0xC0U) != 0x80U) {
            units += byte >= 0xF0U ? 2 : 1;
        }
    }
    return units;
}

TEST(Utf16Length, CountsEveryWidthAtEveryOffsetOfAWord) {
    // Characters of one, two, three and four bytes, shifted through the
    // eight-byte words the count reads, so each kind straddles a boundary.
    const std::vector<std::string> pieces = {"a",           "é",    "勇",      "😀",
                                             "<color=red>", "\x7F", "\xC2\x80"};
    for (size_t lead = 0; lead < 9; ++lead) {
        for (const std::string& piece : pieces) {
            std::string text(lead, 'x');
            for (int i = 0; i < 5; ++i) {
                text += piece;
            }
            EXPECT_EQ(Utf16Length(text), ReferenceUnits(text)) << lead << " " << piece;
        }
    }
    // Long texts, where the per-byte tallies are summed block by block; a
    // run of four-byte leads is the fullest a tally gets.
    for (const std::string& piece : pieces) {
        std::string text;
        while (text.size() < 5000) {
            text += piece;
        }
        EXPECT_EQ(Utf16Length(text), ReferenceUnits(text)) << piece;
    }
    EXPECT_EQ(Utf16Length(std::string(5000, '\xF0')), 10000U);
    EXPECT_EQ(Utf16Length(std::string()), 0U);
    EXPECT_EQ(Utf16Length("😀😀😀😀"), 8U);              // four-byte leads fill two words
    EXPECT_EQ(Utf16Length("勇者勇者勇者勇者"), 8U);  // 24 bytes, three words
    EXPECT_EQ(Utf16Length("00:14:59 勇者攻击,造成396点伤害\n"), 23U);
}

TEST(CombatLog, AReaderBehindTheBacklogGetsTheNewestLinesInOrder) {
    CombatLog log;
    const size_t total = CombatLog::kBacklog + 321;
    for (size_t i = 1; i <= total; ++i) {
        log.append("line " + std::to_string(i));
    }
    EXPECT_EQ(log.lastLine(), total);

    uint64_t behind = 0;
    const std::vector<std::string> lines = log.linesSince(behind);
    ASSERT_EQ(lines.size(), CombatLog::kBacklog);
    EXPECT_EQ(lines.front(), "line 322");
    EXPECT_EQ(lines.back(), "line " + std::to_string(total));
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], "line " + std::to_string(322 + i));
    }
    EXPECT_EQ(behind, total);
    EXPECT_TRUE(log.linesSince(behind).empty());

    // A reader partway through a full ring, after it wraps again.
    uint64_t partway = total - 5;
    log.append("a much longer line than any before it, so its slot must grow");
    log.append("x");
    const std::vector<std::string> fresh = log.linesSince(partway);
    ASSERT_EQ(fresh.size(), 7U);
    EXPECT_EQ(fresh[0], "line " + std::to_string(total - 4));
    EXPECT_EQ(fresh[4], "line " + std::to_string(total));
    EXPECT_EQ(fresh[5], "a much longer line than any before it, so its slot must grow");
    EXPECT_EQ(fresh[6], "x");
    EXPECT_EQ(partway, total + 2);
}

TEST(CombatLog, ClearingEmptiesTheTextButKeepsUnreadLines) {
    CombatLog log;
    uint64_t cursor = 0;
    log.append("勇者攻击\n");
    log.append("😀\n");
    EXPECT_EQ(log.text(), "勇者攻击\n😀\n");
    EXPECT_EQ(log.length(), 8U);
    log.clear();
    EXPECT_TRUE(log.text().empty());
    EXPECT_EQ(log.length(), 0U);
    log.append("a");
    EXPECT_EQ(log.length(), 1U);
    EXPECT_EQ(log.linesSince(cursor), (std::vector<std::string>{"勇者攻击\n", "😀\n", "a"}));
}

}  // namespace
}  // namespace kelvora
