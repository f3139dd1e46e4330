/*
 * Checks what a victory brings: experience, copper, levels and kill statistics. Group builds the
 * beaten monsters, and GetWinExp and GetWinTongBi turn their summed experience into random ranges.
 * AwardGeneration joins these steps on a live fight: it lets the offline payout go first, then
 * credits the reward, writes the log line and levels the player up. The level tests work on a bare
 * PlayerSaveData, the others on a FightScene with empty tables and scripted draws.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <vector>

#include "combat/Rewards.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::FightScene;
using testing::MonsterRow;

// All monsters share one Id, so only their experience differs; tests that need an unknown monster
// change the Id afterwards.
std::vector<MonsterPtr> Group(std::vector<float> exps) {
    std::vector<MonsterPtr> group;
    for (const float exp : exps) {
        auto m = std::make_shared<Monster>("m");
        m->monsterData.Id = 1010001;
        m->monsterData.Exp = exp;
        group.push_back(m);
    }
    return group;
}

TEST(GetUpExp, PowerOfTheNextLevelWithSteppedExponents) {
    struct Case {
        float level;
        float expected;
    };
    for (const Case& c : {Case{1, 21.435469F}, Case{10, 139.81f}, Case{100, 1602.34F},
                          Case{500, 9328.71F}, Case{501, 17411.83F}, Case{1000, 39858.49F},
                          Case{1001, 79639.41F}, Case{10000, 1585098.6F}, Case{10001, 3982186}}) {
        PlayerSaveData player;
        player.playerData.level = c.level;
        // The tolerance is relative, because the costs run from about 21 to about 4 million and a
        // float keeps roughly seven digits.
        EXPECT_NEAR(GetUpExp(player), c.expected, c.expected * 2e-5F) << c.level;
    }
}

TEST(LevelUp, GainsAsManyLevelsAsTheExperienceReaches) {
    PlayerSaveData player;
    // Level 1 costs 21.44 and level 2 costs 33.48, so 60 buys both and leaves 5.08. Level 3 would
    // cost 45.95, which is why 45.9 buys nothing further down.
    player.playerData.Exp = 60;
    EXPECT_EQ(LevelUp(player), 2);
    // A reference, so the level check after the second LevelUp reads the current record.
    const PlayerData& p = player.playerData;
    EXPECT_EQ(p.level, 3);
    EXPECT_NEAR(p.Exp, 5.08F, 0.01F);
    EXPECT_EQ(p.attack, 30);
    EXPECT_EQ(p.Def, 10);
    EXPECT_EQ(p.pDef, 8);
    EXPECT_EQ(p.maxHP, 150);
    // Just short of the next level: nothing.
    player.playerData.Exp = 45.9F;
    EXPECT_EQ(LevelUp(player), 0);
    EXPECT_EQ(p.level, 3);
}

TEST(LevelUp, DamagedRecordsDoNotHang) {
    PlayerSaveData player;
    // Infinity minus any cost is still infinity, so a loop that pays until the experience runs
    // short would never end.
    player.playerData.Exp = std::numeric_limits<float>::infinity();
    EXPECT_EQ(LevelUp(player), 0);
    player.playerData.Exp = 1e30F;
    player.playerData.level = 16777216;  // level + 1 rounds back to it
    EXPECT_EQ(LevelUp(player), 0);
    // Experience too large for a level's cost to show still buys levels.
    player.playerData.level = 1;
    player.playerData.Exp = 1e12F;
    // Near 1e12 neighbouring floats lie 65536 apart, so subtracting 21 changes nothing. The level
    // still rises, though, and with it the cost, until the subtraction takes effect.
    EXPECT_GT(LevelUp(player), 1000);
}

TEST(WinRewards, ExperienceIsAmplifiedAndCopperIsOnePercentOfTheRaw) {
    FightScene s(Tables{});
    // 3.9 lies above the copper range of 2.7 to 3.3; the scripted source returns it anyway, so
    // result and bounds are checked separately.
    s.random().then(300.7F).then(3.9F);
    const auto group = Group({100, 100, 100});
    EXPECT_EQ(GetWinExp(s.scene(), group), 300.7F);
    EXPECT_EQ(GetWinTongBi(s.scene(), group), 3.9F);
    ASSERT_EQ(s.random().ranges.size(), 2U);
    // The three monsters sum to 300 and the draw spans ±10 %: 270 to 330. Copper starts from 1 %
    // of that sum, 3, with the same spread.
    EXPECT_FLOAT_EQ(s.random().ranges[0].first, 270);
    EXPECT_FLOAT_EQ(s.random().ranges[0].second, 330);
    EXPECT_FLOAT_EQ(s.random().ranges[1].first, 2.7F);
    EXPECT_FLOAT_EQ(s.random().ranges[1].second, 3.3F);
    // First-tier 0.5, final 0.2: 100 × 1.5 × 1 × 1.2 = 180; copper unchanged.
    s.player().zhuanShengData.zhuanShengExpRate = 0.5F;
    s.player().playerShenMiLiLiangData.gongXianDengJiData.contributeFlnalExpRate = 0.2F;
    s.random().then(180).then(1);
    GetWinExp(s.scene(), Group({100}));
    GetWinTongBi(s.scene(), Group({100}));
    EXPECT_FLOAT_EQ(s.random().ranges[2].first, 162);
    EXPECT_FLOAT_EQ(s.random().ranges[2].second, 198);
    EXPECT_FLOAT_EQ(s.random().ranges[3].first, 0.9F);
    EXPECT_FLOAT_EQ(s.random().ranges[3].second, 1.1F);
}

TEST(WinRewards, AwardGenerationPaysLogsTruncatedAndLevels) {
    FightScene s(Tables{});
    s.start();
    s.fight().monsters = Group({100, 100, 100});
    s.random().then(300.7F).then(3.9F);
    s.fight().AwardGeneration();
    EXPECT_EQ(s.newLines(), std::vector<std::string>{"08:09:07获得经验值300,铜币3\n"});
    // The log line drops the fraction, but the full 3.9 is credited.
    EXPECT_EQ(s.player().linShiZiYuanData->tongBi, 3.9F);
    EXPECT_GT(s.player().playerData.level, 1);
    // The live record waits for the next rebuild.
    EXPECT_EQ(s.hero().attack, 20);
    // The levels are celebrated once on the hero; a victory that gains none
    // is not.
    const PresentationEvent levelUp{PresentationKind::LevelUpEffect, "", "hero"};
    // take() hands over the collected events and empties the list, so the second count below sees
    // only what the second victory added.
    auto events = s.scene().presentation().take();
    EXPECT_EQ(std::count(events.begin(), events.end(), levelUp), 1);
    s.random().then(0).then(0);
    s.fight().AwardGeneration();
    events = s.scene().presentation().take();
    EXPECT_EQ(std::count(events.begin(), events.end(), levelUp), 0);
}

TEST(WinRewards, TheOfflineBranchReplacesTheRewardOnlyWhenItPays) {
    FightScene s(Tables{});
    s.start();
    s.fight().monsters = Group({100});
    struct Seen {
        bool toggle = false;
        size_t group = 0;
        float interval = 0;
        int calls = 0;
    } seen;
    bool pays = false;
    s.fight().setLiXianPayout(
        [&](Scene&, bool toggle, const std::vector<MonsterPtr>& group, float interval) {
            // The right-hand side is built from the old seen before it is assigned, so calls keeps
            // counting although the whole struct is replaced.
            seen = {toggle, group.size(), interval, seen.calls + 1};
            return pays;
        });
    s.fight().liXianToggle = true;
    s.random().then(100).then(1);
    s.fight().AwardGeneration();  // the branch declines: normal reward
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.toggle);
    EXPECT_EQ(seen.group, 1U);
    EXPECT_EQ(seen.interval, 1);
    EXPECT_EQ(s.player().linShiZiYuanData->tongBi, 1);
    pays = true;
    s.fight().AwardGeneration();  // no draw, no reward, no level-up
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(s.player().linShiZiYuanData->tongBi, 1);
    // The only line comes from the declined call; a reward paid by the branch adds no normal
    // reward line.
    EXPECT_EQ(s.newLines().size(), 1U);
}

TEST(TongJi, CountsKillsAndProficiencyAndSkipsUnknownMonsters) {
    FightScene s(Tables{});
    s.player().playerTuJianData.add(1010001, MonsterRow(1010001, "史莱姆"));
    auto group = Group({1, 1});
    group[1]->monsterData.Id = 0;  // the fallback monster has no entry
    // The third argument is how often the fight counts: the one known monster gains 3 kills and 3
    // proficiency. The unknown Id is logged and gets no new entry, so the size stays 1.
    TongJi(s.scene(), group, 3);
    EXPECT_EQ(s.player().playerTuJianData.find(1010001)->killCnt, 3);
    EXPECT_EQ(s.player().playerTuJianData.find(1010001)->shuLianDuExp, 3);
    EXPECT_EQ(s.player().playerTuJianData.size(), 1U);
    EXPECT_TRUE(s.host().logged("未找到图鉴数据:0"));
}

}  // namespace
}  // namespace kelvora
