#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buffs/MonsterTianFu.h"
#include "buffs/TalentBuffs.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::BuffScene;
using testing::MakeHero;
using testing::MakeMonster;

class TalentBuffTest : public ::testing::Test {
  protected:
    void SetUp() override { world.start(); }

    void hit(const MonsterPtr& monster) { MonsterTianFu(world.buffs, hero, monster); }
    size_t carried() const { return world.buffs.FindAllBuff(hero).size(); }

    BuffScene world;
    PlayerPtr hero = MakeHero();
};

struct Settings {
    int32_t talent;
    std::string name;
    ConflictResolution rule;
    float maxDuration;
    int32_t demotion;
    float timeScale;
    bool dispellable;
    std::string icon;
    std::string description;
};

TEST_F(TalentBuffTest, EachTalentAttachesItsDebuffWithItsSettings) {
    using CR = ConflictResolution;
    const Settings table[] = {
        {7001, "流血", CR::separate, 5, 1, 1, true, "Icon/buff/21001", "每秒流失10点生命值"},
        {7002, "中毒", CR::separate, 5, 1, 1, true, "Icon/buff/21002", "每秒流失10点生命值"},
        {7003, "燃烧", CR::separate, 5, 1, 1, true, "Icon/buff/21003", "每秒流失3点生命值"},
        {7006, "冰缓", CR::combine, 5, 1, 1, true, "Icon/buff/21006", "降低50%攻击速度"},
        {7007, "失明", CR::combine, 5, 1, 1, true, "Icon/buff/21007", "降低20%命中率"},
        {7008, "破甲", CR::separate, 3, 0, 0, false, "Icon/buff/21008", "降低30%物理防御"},
        {7009, "魔抗损毁", CR::separate, 3, 0, 0, false, "Icon/buff/21009", "降低30%魔法防御"},
        {7011, "减速", CR::combine, 5, 1, 1, true, "Icon/buff/21011", "降低20%闪避率"},
        {7012, "武器损毁", CR::separate, 3, 0, 0, false, "Icon/buff/21012", "降低20%攻击力"},
    };
    for (const Settings& row : table) {
        const auto someone = MakeHero();
        MonsterTianFu(world.buffs, someone, MakeMonster("哥布林1", {row.talent}));
        const BuffList buffs = world.buffs.FindAllBuff(someone);
        ASSERT_EQ(buffs.size(), 1U) << row.talent;
        const BuffBase& buff = *buffs.front();
        EXPECT_EQ(buff.Name(), row.name) << row.talent;
        EXPECT_EQ(buff.GetBuffType(), BuffType::Debuff) << row.talent;
        EXPECT_EQ(buff.GetConflictResolution(), row.rule) << row.talent;
        EXPECT_EQ(buff.MaxLevel(), 1) << row.talent;
        EXPECT_EQ(buff.CurrentLevel(), 1) << row.talent;
        EXPECT_EQ(buff.MaxDuration(), row.maxDuration) << row.talent;
        EXPECT_EQ(buff.ResidualDuration(), row.maxDuration) << row.talent;
        EXPECT_EQ(buff.Demotion(), row.demotion) << row.talent;
        EXPECT_EQ(buff.TimeScale(), row.timeScale) << row.talent;
        EXPECT_EQ(buff.Dispellable(), row.dispellable) << row.talent;
        EXPECT_EQ(buff.IconPath(), row.icon) << row.talent;
        EXPECT_EQ(buff.Description(), row.description) << row.talent;
        EXPECT_EQ(buff.ProviderName(), "哥布林1") << row.talent;
    }
}

TEST_F(TalentBuffTest, TalentsWithoutADebuffApplyNothing) {
    const PlayerData before = hero->playerData;
    hit(MakeMonster("哥布林1", {7004, 7005, 7010, 0, 9999}));
    EXPECT_EQ(carried(), 0U);
    EXPECT_EQ(hero->playerData, before);
}

TEST_F(TalentBuffTest, TalentsApplyInArrayOrder) {
    hit(MakeMonster("哥布林1", {7012, 7004, 7008}));
    const BuffList buffs = world.buffs.FindAllBuff(hero);
    ASSERT_EQ(buffs.size(), 2U);
    EXPECT_EQ(buffs[0]->Name(), "武器损毁");
    EXPECT_EQ(buffs[1]->Name(), "破甲");
}

TEST_F(TalentBuffTest, StatDebuffsChangeTheHeroRecordOnce) {
    struct Case {
        int32_t talent;
        std::function<float(const PlayerData&)> read;
        float reduced;
    };
    const Case cases[] = {
        {7006, [](const PlayerData& p) { return p.attackInterval; }, 2},
        {7007, [](const PlayerData& p) { return p.hitRate; }, 0.8F},
        {7008, [](const PlayerData& p) { return p.Def; }, 35},
        {7009, [](const PlayerData& p) { return p.pDef; }, 28},
        {7011, [](const PlayerData& p) { return p.dodgeRate; }, 0.3F},
        {7012, [](const PlayerData& p) { return p.attack; }, 80},
    };
    for (const Case& c : cases) {
        const auto someone = MakeHero();
        const auto monster = MakeMonster("哥布林1", {c.talent});
        MonsterTianFu(world.buffs, someone, monster);
        MonsterTianFu(world.buffs, someone, monster);  // level cap 1: no second effect
        EXPECT_FLOAT_EQ(c.read(someone->playerData), c.reduced) << c.talent;
        EXPECT_EQ(world.buffs.FindAllBuff(someone).size(), 1U) << c.talent;
    }
}

TEST_F(TalentBuffTest, TimedDebuffsRestoreWhenTheyEndFiveSecondsAfterTheFirstHit) {
    const auto monster = MakeMonster("哥布林1", {7006, 7006, 7007, 7011});
    hit(monster);
    world.frames(20);
    hit(monster);  // 2 s later: no refresh, no second doubling
    EXPECT_EQ(carried(), 3U);
    EXPECT_FLOAT_EQ(hero->playerData.attackInterval, 2);
    // 5 s are 100 fixed steps of 0.05 s; the pass after them detaches.
    world.frames(30);
    EXPECT_EQ(carried(), 3U);
    world.frames(1);
    EXPECT_EQ(carried(), 0U);
    EXPECT_FLOAT_EQ(hero->playerData.attackInterval, 1);
    EXPECT_FLOAT_EQ(hero->playerData.hitRate, 1);
    EXPECT_FLOAT_EQ(hero->playerData.dodgeRate, 0.5F);
    // The next hit applies them anew.
    hit(monster);
    EXPECT_FLOAT_EQ(hero->playerData.attackInterval, 2);
}

TEST_F(TalentBuffTest, LastingDebuffsStayUntilCleared) {
    hit(MakeMonster("哥布林1", {7008, 7009, 7012}));
    world.frames(600);  // a minute
    EXPECT_EQ(carried(), 3U);
    world.buffs.RemoveAllBuff(hero);
    world.frames(1);
    EXPECT_EQ(carried(), 0U);
    // No restoring step: the fight's rebuild of the record ends them.
    EXPECT_FLOAT_EQ(hero->playerData.Def, 35);
}

TEST_F(TalentBuffTest, ProvidersAreToldApartByName) {
    // A main-line group numbers its monsters; a dungeon shows every boss
    // through one holder, so all its bosses are one provider.
    struct Case {
        std::vector<std::string> hits;
        size_t buffs;
        float def;
    };
    const Case cases[] = {
        {{"哥布林1", "哥布林2"}, 2, 24.5F},
        {{"哥布林1", "哥布林1"}, 1, 35},
        {{"首领", "首领"}, 1, 35},
        // One length, the same last eight bytes, another start.
        {{"林间狗头人1", "蘑菇狗头人1"}, 2, 24.5F},
        // Shorter than a word.
        {{"a1", "b1"}, 2, 24.5F},
        {{"a1", "a1"}, 1, 35},
    };
    for (const Case& c : cases) {
        const auto someone = MakeHero();
        for (const std::string& name : c.hits) {
            // A fresh object each time: names decide, not objects.
            MonsterTianFu(world.buffs, someone, MakeMonster(name, {7008}));
        }
        EXPECT_EQ(world.buffs.FindAllBuff(someone).size(), c.buffs) << c.hits[0];
        EXPECT_FLOAT_EQ(someone->playerData.Def, c.def) << c.hits[0];
    }
}

TEST_F(TalentBuffTest, RepeatedHitsFindTheirKindAfterBuffsComeAndGo) {
    const auto a = MakeMonster("哥布林1", {7001});
    const auto b = MakeMonster("哥布林2", {7001});
    const auto c = MakeMonster("哥布林3", {7001});
    const auto providers = [&] {
        std::vector<std::string> names;
        for (const BuffPtr& buff : world.buffs.FindAllBuff(hero)) {
            names.push_back(buff->ProviderName() + ":" + std::to_string(buff->CurrentLevel()));
        }
        return names;
    };
    hit(a);
    world.frames(20);
    hit(b);
    hit(c);
    hit(b);  // at the cap: nothing changes, the 5 s are not restarted
    world.frames(31);
    // a's bleed ran out; hit again, a fresh one goes to the end.
    EXPECT_EQ(providers(), (std::vector<std::string>{"哥布林2:1", "哥布林3:1"}));
    hit(a);
    EXPECT_EQ(providers(), (std::vector<std::string>{"哥布林2:1", "哥布林3:1", "哥布林1:1"}));
    world.frames(25);  // b's and c's end 5 s after their first hit
    EXPECT_EQ(providers(), (std::vector<std::string>{"哥布林1:1"}));

    // Cleared ones stay until the next fixed step; a hit before it takes
    // the cleared buff back up instead of adding one.
    hit(b);
    world.buffs.RemoveAllBuff(hero);
    hit(b);
    EXPECT_EQ(providers(), (std::vector<std::string>{"哥布林1:0", "哥布林2:1"}));
    world.frames(1);
    EXPECT_EQ(providers(), (std::vector<std::string>{"哥布林2:1"}));
}

TEST_F(TalentBuffTest, DamageOverTimeTakesATenthPerTickForFiveSeconds) {
    struct Case {
        int32_t talent;
        float perSecond;
        float afterOneTick;
        float afterAll;
    };
    // The hero has 2000 maxHP, the monster 500 maxHP and 30 attack.
    const Case cases[] = {
        {7001, 20, 1998, 1900},
        {7002, 10, 1999, 1950},
        {7003, 3, 1999.7F, 1985},
    };
    for (const Case& c : cases) {
        BuffScene game;
        game.start();
        const auto someone = MakeHero(2000);
        const auto monster = MakeMonster("哥布林1", {c.talent});
        MonsterTianFu(game.buffs, someone, monster);
        const auto buff =
            std::dynamic_pointer_cast<DamageOverTimeBuff>(game.buffs.FindAllBuff(someone).front());
        ASSERT_NE(buff, nullptr);
        EXPECT_EQ(buff->HealingPerSecond(), c.perSecond) << c.talent;
        // Taken once: a later change of the records does not change it.
        monster->monsterData.maxHP = 1;
        monster->monsterData.attack = 1;
        someone->playerData.maxHP = 1;
        game.frames(1);
        EXPECT_FLOAT_EQ(someone->playerData.HP, c.afterOneTick) << c.talent;
        // 50 ticks in 5 s; a missed tick would be off by a tenth of a second.
        game.frames(49);
        EXPECT_NEAR(someone->playerData.HP, c.afterAll, 0.01) << c.talent;
        game.frames(20);
        EXPECT_NEAR(someone->playerData.HP, c.afterAll, 0.01) << c.talent;
        EXPECT_TRUE(game.buffs.FindAllBuff(someone).empty()) << c.talent;
    }
}

TEST_F(TalentBuffTest, DamageOverTimeMayTakeHPBelowZero) {
    hero = MakeHero(2000);
    hero->playerData.HP = 1;
    hit(MakeMonster("哥布林1", {7001}));
    world.frames(1);
    EXPECT_FLOAT_EQ(hero->playerData.HP, -1);
}

// The fight rebuilds the hero's record, then clears the buffs; they are
// detached one fixed step later. Their restoring steps must leave the rebuilt
// record at its computed values.
TEST_F(TalentBuffTest, RestoringStepsLeaveARebuiltRecordAlone) {
    hit(MakeMonster("哥布林1", {7006, 7007, 7011, 7008}));
    PlayerData fresh = MakeHero()->playerData;
    hero->rebuild(fresh);
    world.buffs.RemoveAllBuff(hero);
    world.frames(1);
    EXPECT_EQ(carried(), 0U);
    EXPECT_EQ(hero->playerData, fresh);

    // Without a rebuild the same clearing restores what the buffs took.
    hit(MakeMonster("哥布林1", {7006, 7007, 7011}));
    world.buffs.RemoveAllBuff(hero);
    world.frames(1);
    EXPECT_FLOAT_EQ(hero->playerData.attackInterval, 1);
    EXPECT_FLOAT_EQ(hero->playerData.hitRate, 1);
    EXPECT_FLOAT_EQ(hero->playerData.dodgeRate, 0.5F);
}

TEST_F(TalentBuffTest, ABuffOnADestroyedHeroDoesNothing) {
    hit(MakeMonster("哥布林1", {7001, 7006}));
    const float hp = hero->playerData.HP;
    hero->destroy();
    world.frames(10);
    EXPECT_EQ(hero->playerData.HP, hp);  // not ticked
    world.frames(100);                   // expired, detached, cleaned up
    EXPECT_FLOAT_EQ(hero->playerData.attackInterval, 1);
    // A hero freed entirely: the buffs hold it weakly.
    auto gone = MakeHero();
    MonsterTianFu(world.buffs, gone, MakeMonster("哥布林1", {7006, 7001}));
    const auto buff = std::dynamic_pointer_cast<TalentBuff>(world.buffs.FindAllBuff(gone).front());
    gone.reset();
    world.frames(60);
    EXPECT_EQ(buff->BoundPlayer(), nullptr);
}

TEST_F(TalentBuffTest, ANonZeroDirectionSwapsTheBindings) {
    const auto monster = MakeMonster("哥布林1");
    hero = MakeHero(2000);
    world.buffs.AddBuff<Buff21001>(monster, hero, "勇者", 1, 1);
    const auto buff = world.buffs.FindBuff<Buff21001>(monster).front();
    EXPECT_EQ(buff->BoundPlayer(), hero);
    EXPECT_EQ(buff->BoundMonster(), monster);
    EXPECT_EQ(buff->HealingPerSecond(), 20);  // the provider's (hero's) maxHP
}

TEST_F(TalentBuffTest, AMissingFighterIsRefused) {
    EXPECT_THROW(MonsterTianFu(world.buffs, hero, nullptr), BuffError);
    EXPECT_THROW(MonsterTianFu(world.buffs, nullptr, MakeMonster("x", {7001})), BuffError);
}

}  // namespace
}  // namespace kelvora
