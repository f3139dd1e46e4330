/*
 * Tests four buffs that gain levels: their settings, what a level does to the hero's record, and
 * how levels are lost when time runs out. Tests add levels through add() and read the buff back
 * through only(), stepping the world in frames of 0.1 s. Expiry is seen one frame after the
 * nominal time, so the checks sit on both sides of that boundary.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "buffs/StackBuffs.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::BuffScene;
using testing::MakeHero;

class StackBuffTest : public ::testing::Test {
  protected:
    void SetUp() override { world.start(); }

    // The hero is both provider and target; the provider's name is what can tell two separate
    // buffs of one type apart.
    template <class T>
    void add(int32_t level, const std::string& provider = "勇者") {
        world.buffs.AddBuff<T>(hero, hero, provider, 0, level);
    }
    // Gives null both when no such buff is attached and when there are several, so it suits tests
    // that expect a single one.
    template <class T>
    std::shared_ptr<T> only() {
        const auto found = world.buffs.FindBuff<T>(hero);
        return found.size() == 1 ? found.front() : nullptr;
    }

    BuffScene world;
    PlayerPtr hero = MakeHero();  // 1000 HP, 100 attack
};

TEST_F(StackBuffTest, SettingsOfTheFourBuffs) {
    add<Buff002>(1);
    add<Buff003>(1);
    add<Buff004>(1);
    add<Buff005>(1);
    const auto b2 = only<Buff002>();
    const auto b3 = only<Buff003>();
    const auto b4 = only<Buff004>();
    const auto b5 = only<Buff005>();
    // Stops the test before a missing buff is dereferenced below.
    ASSERT_TRUE(b2 && b3 && b4 && b5);
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(b2->Name(), "借来的短剑");
    EXPECT_EQ(b2->Description(), "每层增加10点攻击力");
    EXPECT_EQ(b2->GetBuffType(), BuffType::Buff);
    EXPECT_EQ(b2->GetConflictResolution(), ConflictResolution::combine);
    EXPECT_EQ(b2->MaxLevel(), 10);
    // Equal to the level cap, so one expiry takes every level at once; a demotion of 1 would take
    // them singly.
    EXPECT_EQ(b2->Demotion(), 10);
    EXPECT_EQ(b2->MaxDuration(), 5);
    EXPECT_EQ(b2->TimeScale(), 1);
    EXPECT_FALSE(b2->Dispellable());
    EXPECT_EQ(b2->IconPath(), "Icon/buff/1036");

    EXPECT_EQ(b3->Name(), "盛宴");
    EXPECT_EQ(b3->Description(), "增加生命值");
    EXPECT_EQ(b3->GetBuffType(), BuffType::Buff);
    EXPECT_EQ(b3->GetConflictResolution(), ConflictResolution::separate);
    EXPECT_EQ(b3->MaxLevel(), kHuge);
    EXPECT_EQ(b3->Demotion(), 0);
    EXPECT_EQ(b3->MaxDuration(), 3);
    // A scale of 0 stops the countdown, so the maximum duration of 3 never ends this buff.
    EXPECT_EQ(b3->TimeScale(), 0);
    EXPECT_FALSE(b3->Dispellable());
    EXPECT_EQ(b3->IconPath(), "Icon/buff/Feast");

    EXPECT_EQ(b4->Name(), "流血");
    EXPECT_EQ(b4->Description(), "每层每秒受到30点伤害");
    EXPECT_EQ(b4->GetBuffType(), BuffType::Debuff);
    EXPECT_EQ(b4->GetConflictResolution(), ConflictResolution::separate);
    EXPECT_EQ(b4->MaxLevel(), 5);
    EXPECT_EQ(b4->Demotion(), 5);
    EXPECT_EQ(b4->MaxDuration(), 5);
    EXPECT_TRUE(b4->Dispellable());
    EXPECT_EQ(b4->IconPath(), "Icon/buff/Darius_PassiveBuff");

    EXPECT_EQ(b5->Name(), "被点燃");
    EXPECT_EQ(b5->Description(), "每秒受到10点伤害,首次受到该BUFF伤害,一次叠加2层,后续叠加1层");
    EXPECT_EQ(b5->GetBuffType(), BuffType::Debuff);
    EXPECT_EQ(b5->GetConflictResolution(), ConflictResolution::combine);
    EXPECT_EQ(b5->MaxLevel(), kHuge);
    EXPECT_EQ(b5->Demotion(), 1);
    EXPECT_EQ(b5->MaxDuration(), 1);
    EXPECT_TRUE(b5->Dispellable());
    EXPECT_EQ(b5->IconPath(), "Icon/buff/Darius_PassiveBuff");
}

TEST_F(StackBuffTest, BorrowedSwordStacksAttackAndEndsWholeFiveSecondsAfterItsLastRise) {
    add<Buff002>(1);
    EXPECT_EQ(hero->playerData.attack, 110);
    world.frames(20);
    add<Buff002>(1);  // 2 s later: level 2 and a fresh 5 s
    EXPECT_EQ(hero->playerData.attack, 120);
    EXPECT_EQ(only<Buff002>()->ResidualDuration(), 5);
    // 2 + 20 is cut to the cap of 10, and attack gains only for levels really reached: 100 + 10 ×
    // 10 = 200. The 5 s start again here too.
    add<Buff002>(20);
    EXPECT_EQ(only<Buff002>()->CurrentLevel(), 10);
    EXPECT_EQ(hero->playerData.attack, 200);
    world.frames(50);
    EXPECT_EQ(only<Buff002>()->CurrentLevel(), 10);
    world.frames(1);  // the pass after 100 steps of 0.05 s takes all ten levels
    EXPECT_EQ(only<Buff002>(), nullptr);
    EXPECT_EQ(hero->playerData.attack, 100);
}

TEST_F(StackBuffTest, BorrowedSwordNeverLowersARebuiltRecord) {
    // Three levels bring attack to 130, all of it on the record that is about to be replaced.
    add<Buff002>(3);
    PlayerData fresh = MakeHero()->playerData;
    hero->rebuild(fresh);
    // The buff now has four levels, but the new record has received only this one, hence 110.
    add<Buff002>(1);  // one level on the new record
    EXPECT_EQ(hero->playerData.attack, 110);
    // Takes back just the 10 this record received; removing 10 for each of the four levels would
    // leave 70.
    world.buffs.RemoveAllBuff(hero);
    EXPECT_EQ(hero->playerData.attack, 100);
    world.frames(1);
    EXPECT_EQ(hero->playerData, fresh);
}

TEST_F(StackBuffTest, FeastAddsAndTakesOneHPPerLevelAndNeverExpires) {
    add<Buff003>(5);
    // The same provider raises the first buff to level 7, so HP is 1000 + 7.
    add<Buff003>(2);
    EXPECT_EQ(hero->playerData.HP, 1007);
    add<Buff003>(4, "宴客");  // another provider: a buff of its own
    EXPECT_EQ(world.buffs.FindBuff<Buff003>(hero).size(), 2U);
    EXPECT_EQ(hero->playerData.HP, 1011);
    // 60 s, far beyond the maximum duration of 3 s, to show that it does not run down.
    world.frames(600);
    EXPECT_EQ(world.buffs.FindBuff<Buff003>(hero).size(), 2U);
    // Both buffs give back their HP at once, before any frame runs: 1011 - 7 - 4 = 1000.
    world.buffs.RemoveAllBuff(hero);
    EXPECT_EQ(hero->playerData.HP, 1000);
}

TEST_F(StackBuffTest, StackingBleedHurtsPerLevelAndRestartsOnEachRise) {
    add<Buff004>(2);
    world.frames(1);
    EXPECT_EQ(hero->playerData.HP, 994);  // 30 × 2 per second, a tenth per tick
    world.frames(29);
    add<Buff004>(1);  // 3 s in: level 3, the 5 s start again
    EXPECT_EQ(only<Buff004>()->ResidualDuration(), 5);
    world.frames(1);
    // 30 ticks at level 2 took 6 each and one tick at level 3 took 9, leaving 811.
    EXPECT_EQ(hero->playerData.HP, 1000 - 30 * 6 - 9);
    // Makes 51 frames since the rise, one more than the 5 s need, so the removal has happened.
    world.frames(50);
    EXPECT_EQ(only<Buff004>(), nullptr);  // 5 s after the rise, all levels at once
}

TEST_F(StackBuffTest, IgnitionBurnsTheSameAtAnyLevelAndLosesALevelASecond) {
    add<Buff005>(3);
    // One second is up, but the level drops only on the following frame; the drops show at frames
    // 11, 21 and 31.
    world.frames(10);
    EXPECT_EQ(only<Buff005>()->CurrentLevel(), 3);
    world.frames(1);
    EXPECT_EQ(only<Buff005>()->CurrentLevel(), 2);
    world.frames(10);
    EXPECT_EQ(only<Buff005>()->CurrentLevel(), 1);
    // Frame 30 of 30: the last level is still attached and has made its final tick.
    world.frames(9);
    ASSERT_NE(only<Buff005>(), nullptr);
    world.frames(1);
    EXPECT_EQ(only<Buff005>(), nullptr);
    // A tick takes 10 × 0.1 = 1 HP at level 3, 2 or 1 alike; damage scaled by level would take
    // more.
    EXPECT_EQ(hero->playerData.HP, 970);  // 30 ticks of 1 HP
}

}  // namespace
}  // namespace kelvora
