/*
 * Checks the damage formulas by the range they draw from, not by a random outcome. The scripted
 * generator returns the numbers a test queued and records the bounds it was asked for, so one call
 * shows both the ±10 % band, which carries attack, defence and criticals, and that the drawn value
 * comes back unchanged. Draws are served in queue order, so they must be queued in the order of
 * the calls.
 */
#include <gtest/gtest.h>

#include "combat/Damage.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::RecordingRandom;

TEST(DefenceReduction, FollowsTheBandsFromTheTop) {
    struct Case {
        float x;
        // x / (x + 3500) fits the lowest band: 1000 / 4500 = 0.2222 and 1499 / 4999 = 0.29986. At
        // 1500 it would give 0.3, but 0.346 is expected, so the curve jumps there.
        float expected;
    };
    // Each bound belongs to the band above it.
    for (const Case& c :
         {Case{0, 0}, Case{1000, 0.22222222F}, Case{1499, 0.29985997F}, Case{1500, 0.34614458F},
          Case{3500, 0.39045977F}, Case{9999, 0.50998402F}, Case{10000, 0.52098901F},
          Case{99999, 0.60999906F}, Case{100000, 0.62098901F}, Case{999999, 0.71000000F},
          Case{1000000, 0.71000001F}, Case{1e9F, 0.71001000F}}) {
        EXPECT_NEAR(DefenceReduction(c.x), c.expected, 3e-7F) << c.x;
    }
}

TEST(PlayerDmg, SpreadsAttackOrCriticalAttackAndIgnoresTheMonster) {
    PlayerData hero;  // attack 20, critical multiplier 1.5
    MonsterData tough;
    tough.Def = 1e12F;
    tough.pDef = 1e12F;
    RecordingRandom random;
    random.then(19).then(31);
    EXPECT_EQ(PlayerDmg(random, false, hero, tough), 19);
    EXPECT_EQ(PlayerDmg(random, true, hero, tough), 31);
    ASSERT_EQ(random.ranges.size(), 2U);
    // The band is centred on attack 20, or on 20 × 1.5 = 30 for a critical.
    EXPECT_FLOAT_EQ(random.ranges[0].first, 18);
    EXPECT_FLOAT_EQ(random.ranges[0].second, 22);
    EXPECT_FLOAT_EQ(random.ranges[1].first, 27);
    EXPECT_FLOAT_EQ(random.ranges[1].second, 33);
}

TEST(MonsterDmg, BandByTypeAndDefence) {
    struct Case {
        const char* what;
        int32_t type;
        float def;
        float pDef;
        float attack;
        bool crit;
        float low;
        float high;
    };
    // The band's centre is attack × (1 − reduction), times the critical multiplier: 90 × (1 −
    // 0.2222) = 70 gives 63 to 77, and doubled to 140 it gives 126 to 154.
    const Case cases[] = {
        {"physical, no defence", 0, 0, 0, 100, false, 90, 110},
        {"physical, lowest band", 0, 1000, 0, 90, false, 63, 77},
        {"physical, second band", 0, 3500, 0, 100, false, 54.858620F, 67.049423F},
        {"physical ignores magic defence", 0, 0, 3500, 100, false, 90, 110},
        {"magic uses magic defence", 1, 0, 1000, 90, false, 63, 77},
        {"magic ignores physical defence", 1, 1000, 0, 100, false, 90, 110},
        {"critical physical", 0, 1000, 0, 90, true, 126, 154},
        {"huge defence still lets 29 % through", 0, 1e9F, 0, 1000, false, 261, 319},
        {"other types deal about 1", 2, 0, 0, 100, false, 0.9F, 1.1F},
        {"other types ignore criticals", 5, 0, 0, 100, true, 0.9F, 1.1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData hero;
        hero.Def = c.def;
        hero.pDef = c.pDef;
        MonsterData monster;
        monster.type = c.type;
        monster.attack = c.attack;
        monster.criticalDamage = 2;
        RecordingRandom random;
        // 7 lies outside these bands, so getting it back shows that nothing is scaled or clamped
        // after the draw.
        random.then(7);
        EXPECT_EQ(MonsterDmg(random, c.crit, hero, monster), 7);
        ASSERT_EQ(random.ranges.size(), 1U);
        EXPECT_NEAR(random.ranges[0].first, c.low, c.low * 2e-3F);
        EXPECT_NEAR(random.ranges[0].second, c.high, c.high * 2e-3F);
    }
}

TEST(MonsterDmg, ShareOfCurrentHpWithAnExecuteThreshold) {
    MonsterData monster;
    monster.type = 3;
    // For type 3 this is a share of current HP: 0.1 × 200 = 20, doubled to 40 by a critical. A
    // share of maxHP would centre on 100.
    monster.level = 0.1F;
    monster.criticalDamage = 2;
    PlayerData hero;
    hero.maxHP = 1000;
    hero.HP = 200;
    RecordingRandom random;
    random.then(20).then(40);
    EXPECT_EQ(MonsterDmg(random, false, hero, monster), 20);
    EXPECT_EQ(MonsterDmg(random, true, hero, monster), 40);
    ASSERT_EQ(random.ranges.size(), 2U);
    EXPECT_FLOAT_EQ(random.ranges[0].first, 18);
    EXPECT_FLOAT_EQ(random.ranges[0].second, 22);
    EXPECT_FLOAT_EQ(random.ranges[1].first, 36);
    EXPECT_FLOAT_EQ(random.ranges[1].second, 44);
    // At or below the share: HP + 1 exactly, no draw, critical or not.
    hero.HP = 100;
    // 0.1 × maxHP 1000 = 100 is the threshold, and one point more than the remaining HP is sure to
    // kill.
    EXPECT_EQ(MonsterDmg(random, false, hero, monster), 101);
    EXPECT_EQ(MonsterDmg(random, true, hero, monster), 101);
    EXPECT_EQ(random.ranges.size(), 2U);
}

}  // namespace
}  // namespace kelvora
