/*
 * Checks the combat log, which keeps a limited backlog of lines for readers and, beside it, the
 * whole shown text since the last clear. Lines come in as ready text or as parts (kind, time,
 * names, number), and both ways must agree in the text, its length in UTF-16 units and the lines
 * handed to readers. Each reader owns a cursor, which linesSince moves on to the newest line. The
 * length is checked against a slow byte-by-byte count, so that the faster one has an independent
 * reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "combat/CombatLog.h"
#include "core/text/Texts.h"
#include "engine/DateTime.h"

namespace kelvora {
namespace {

// One byte at a time, as the labels count.
size_t ReferenceUnits(const std::string& utf8) {
    size_t units = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes of the form 10xxxxxx continue a character and add nothing. A lead of 0xF0 or more
        // starts a four-byte character, which takes a surrogate pair in UTF-16: 勇 has three bytes
        // and counts 1, 😀 has four and counts 2.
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
    // Leads of 0 to 7 give every offset within a word, and 8 puts a whole plain word in front.
    for (size_t lead = 0; lead < 9; ++lead) {
        for (const std::string& piece : pieces) {
            std::string text(lead, 'x');
            // Five copies of even a two-byte character make 10 bytes, enough to run past the first
            // word from any offset.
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
    // Not valid UTF-8, but a lead byte counts without its continuation bytes: 5000 × 2 = 10000.
    EXPECT_EQ(Utf16Length(std::string(5000, '\xF0')), 10000U);
    EXPECT_EQ(Utf16Length(std::string()), 0U);
    EXPECT_EQ(Utf16Length("😀😀😀😀"), 8U);              // four-byte leads fill two words
    EXPECT_EQ(Utf16Length("勇者勇者勇者勇者"), 8U);  // 24 bytes, three words
    // 9 units for the time and its space, 5 up to the comma, 2 + 3 + 3 for the damage and 1 for
    // the line break.
    EXPECT_EQ(Utf16Length("00:14:59 勇者攻击,造成396点伤害\n"), 23U);
}

TEST(CombatLog, AReaderBehindTheBacklogGetsTheNewestLinesInOrder) {
    CombatLog log;
    const size_t total = CombatLog::kBacklog + 321;
    for (size_t i = 1; i <= total; ++i) {
        log.append("line " + std::to_string(i));
    }
    EXPECT_EQ(log.lastLine(), total);

    // A cursor holds the number of the last line read, counting from 1, so 0 means nothing read
    // yet. A reader this far behind gets no error: the lost lines are skipped and the cursor lands
    // on the newest.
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
    // Five unread lines, from total - 4 to total, and the two just appended.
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
    // 5 units for the first line and 3 for the second, where the emoji counts as two.
    EXPECT_EQ(log.length(), 8U);
    log.clear();
    EXPECT_TRUE(log.text().empty());
    EXPECT_EQ(log.length(), 0U);
    log.append("a");
    EXPECT_EQ(log.length(), 1U);
    // This reader has read nothing so far, so it still gets the two lines from before the clear.
    EXPECT_EQ(log.linesSince(cursor), (std::vector<std::string>{"勇者攻击\n", "😀\n", "a"}));
}

using Line = CombatLog::Line;

// 2026-03-01 08:05:09 local.
const int64_t kMorning = DateTime::parse("2026-03-01T08:05:09")->ticks();

TEST(CombatLog, AttackLinesReadAsTheFightWritesThem) {
    // The field other is filled only for MonsterMiss, the one kind whose text names the fighter
    // attacked; a hero's miss uses a fixed word for the monster. The two miss kinds show no
    // number.
    struct Case {
        Line kind;
        std::string who;
        std::string other;
        int64_t number;
        std::string text;
    };
    // The extremes give the longest numbers, 20 and 19 characters. The minimum has no positive
    // counterpart in 64 bits, so code that negates before printing would overflow on it.
    const int64_t kMin = std::numeric_limits<int64_t>::min();
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {Line::HeroMiss, "勇者", "", 0,
         "08:05:09 <color=brown>勇者</color>攻击,怪物<color=red><size=50>Miss</size></color>\n"},
        {Line::HeroCritical, "勇者", "", 1234,
         "08:05:09 <color=brown>勇者</color>攻击发生<color=red><size=50>暴击!</size></color>,"
         "造成<color=red><size=50>1234</size></color>点伤害\n"},
        {Line::HeroHit, "Ann😀", "", 0,
         "08:05:09 <color=brown>Ann😀</color>攻击,造成<color=red>0</color>点伤害\n"},
        {Line::MonsterMiss, "林间狗头人12", "勇者", 0,
         "08:05:09 <color=green>林间狗头人12</color>攻击,勇者<color=red><size=50>Miss</size>"
         "</color>\n"},
        {Line::MonsterCritical, "史莱姆1", "", kMin,
         "08:05:09 <color=green>史莱姆1</color>攻击发生<color=red><size=50>暴击!</size></color>,"
         "造成<color=red><size=50>-9223372036854775808</size></color>点伤害\n"},
        {Line::MonsterHit, "", "", -7,
         "08:05:09 <color=green></color>攻击,造成<color=red>-7</color>点伤害\n"},
        {Line::MonsterHit, "a", "", kMax,
         "08:05:09 <color=green>a</color>攻击,造成<color=red>9223372036854775807</color>点伤害\n"},
    };
    CombatLog log;
    std::string all;
    for (const Case& c : cases) {
        // The length is a running total, so the difference is the share of this one line.
        const size_t before = log.length();
        log.append(c.kind, kMorning, c.who, c.other, c.number);
        EXPECT_EQ(CombatLog::format(c.kind, kMorning, c.who, c.other, c.number), c.text);
        // Counted without making the text.
        EXPECT_EQ(log.length() - before, Utf16Length(c.text)) << c.text;
        all += c.text;
    }
    // The text is first asked for here, after the length of each line has been checked.
    EXPECT_EQ(log.text(), all);
    uint64_t cursor = 0;
    const std::vector<std::string> lines = log.linesSince(cursor);
    // Stops the test on a wrong count, before the loop below indexes the cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], cases[i].text);
    }
}

TEST(CombatLog, TheShownTextKeepsLinesThatLeftTheBacklogUnread) {
    CombatLog log;
    // Builds the text of lines from to to, both included, with the formatter that the test above
    // pins to literal texts. Each line carries its own index as the damage, so a lost, doubled or
    // misplaced line changes the result.
    const auto expected = [](size_t from, size_t to) {
        std::string text;
        for (size_t i = from; i <= to; ++i) {
            text += CombatLog::format(Line::MonsterHit, kMorning, "史莱姆1", "",
                                      static_cast<int64_t>(i));
        }
        return text;
    };
    const size_t total = CombatLog::kBacklog * 2 + 7;
    for (size_t i = 1; i <= total; ++i) {
        log.append(Line::MonsterHit, kMorning, "史莱姆1", "", static_cast<int64_t>(i));
    }
    EXPECT_EQ(log.text(), expected(1, total));
    EXPECT_EQ(log.length(), Utf16Length(log.text()));

    // Read in the middle, cleared, then more than the backlog again.
    log.append("x\n");
    // Reading the text does not close it: a later line, here one given as ready text, joins at the
    // end.
    EXPECT_EQ(log.text(), expected(1, total) + "x\n");
    log.clear();
    for (size_t i = 1; i <= CombatLog::kBacklog + 3; ++i) {
        log.append(Line::MonsterHit, kMorning, "史莱姆1", "", static_cast<int64_t>(i));
    }
    // Starts at the first line after the clear, including the three that the backlog has already
    // dropped.
    EXPECT_EQ(log.text(), expected(1, CombatLog::kBacklog + 3));
    EXPECT_EQ(log.length(), Utf16Length(log.text()));
    uint64_t cursor = 0;
    const std::vector<std::string> lines = log.linesSince(cursor);
    ASSERT_EQ(lines.size(), CombatLog::kBacklog);
    // A new reader gets only the backlog: of the kBacklog + 3 lines since the clear the first
    // three are gone, so number 4 leads.
    EXPECT_EQ(lines.front(), expected(4, 4));
}

}  // namespace
}  // namespace kelvora
