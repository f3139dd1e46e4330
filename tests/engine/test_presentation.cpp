/*
 * Feeds damage numbers, tips and other events into one Presentation and reads them back in order.
 * Tips can be taken out separately with takeTips, which leaves the rest for take. When nobody
 * reads, old events give way to new ones at a fixed limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Presentation.h"

namespace kelvora {
namespace {

using Kind = PresentationKind;

TEST(Presentation, DamageNumbersReadAsTextsInOrderWithTheOtherEvents) {
    Presentation out;
    out.emitDamage(12, "史莱姆1");
    out.tip("背包已满");
    out.emit({Kind::FloatingMiss, "Miss", "勇者"});
    // The minus sign is put before the amount whatever its value, so -3 reads "--3" and 0 reads
    // "-0".
    out.emitDamage(-3, "勇者");
    out.emitDamage(0, "史莱姆2");
    EXPECT_EQ(out.takeTips(), (std::vector<std::string>{"背包已满"}));
    EXPECT_EQ(out.take(), (std::vector<PresentationEvent>{
                              {Kind::FloatingDamage, "-12", "史莱姆1"},
                              {Kind::FloatingMiss, "Miss", "勇者"},
                              {Kind::FloatingDamage, "--3", "勇者"},
                              {Kind::FloatingDamage, "-0", "史莱姆2"},
                          }));
    EXPECT_TRUE(out.take().empty());
    // Slots written again after a read hold only the new events.
    out.emit({Kind::Sound, "dead", "史莱姆1"});
    out.emitDamage(5, "勇者");
    EXPECT_EQ(out.take(), (std::vector<PresentationEvent>{{Kind::Sound, "dead", "史莱姆1"},
                                                          {Kind::FloatingDamage, "-5", "勇者"}}));
}

TEST(Presentation, NobodyReadingKeepsOnlyTheNewest4096) {
    Presentation out;
    // 8197 events wrap the ring twice, leaving numbers 4102 to 8197.
    const int total = 4096 * 2 + 5;
    for (int i = 1; i <= total; ++i) {
        if (i % 3 == 0) {
            out.tip(std::to_string(i));
        } else {
            out.emitDamage(i, "勇者");
        }
    }
    EXPECT_EQ(out.pendingCount(), 4096U);
    // Tips out of a full ring that has wrapped; the rest close up in order.
    const std::vector<std::string> tips = out.takeTips();
    ASSERT_FALSE(tips.empty());
    // Rounds the oldest kept number up to a multiple of 3: 4102 gives 4104. The last tip is 8196.
    EXPECT_EQ(tips.front(), std::to_string((total - 4096 + 1 + 2) / 3 * 3));
    EXPECT_EQ(tips.back(), std::to_string(total / 3 * 3));
    const std::vector<PresentationEvent> rest = out.take();
    ASSERT_EQ(rest.size() + tips.size(), 4096U);
    int expected = total - 4096 + 1;
    for (const PresentationEvent& e : rest) {
        // Multiples of 3 were tips and are already taken, so the count steps over them.
        while (expected % 3 == 0) {
            ++expected;
        }
        EXPECT_EQ(e.text, "-" + std::to_string(expected));
        ++expected;
    }
    EXPECT_EQ(expected, total + 1);
}

}  // namespace
}  // namespace kelvora
