/*
 * Tests the dungeon fight and the panel that sets its difficulty and starts it. Dungeon builds a
 * scene with both and gives the hero round numbers, so scripted random draws decide hits, critical
 * blows and damage exactly. A test queues the draws, moves time on in frames of 0.25 s, and then
 * checks HP, texts, rewards and runs left.
 */
#include <gtest/gtest.h>

#include "buffs/BuffManager.h"
#include "combat/fuben/FuBenFight.h"
#include "combat/fuben/MeiRiFuBen.h"
#include "core/tables/Lookups.h"
#include "feedback/effects/TeXiaoManager.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::World;

struct Dungeon : World {
    // With a cosmetic source, the effects holder draws the numbers.
    explicit Dungeon(std::unique_ptr<Random> cosmetic = nullptr) {
        scene.add<BuffManager>();
        if (cosmetic) {
            scene.add<TeXiaoManager>(std::move(cosmetic));
        }
        fight = &scene.add<FuBenFight>();
        panel = &scene.add<MeiRiFuBen>();
        scene.start();
    }
    void init(int32_t fuBenId, int32_t nanDu) {
        // Init comes first because the hero's numbers are set on the player that the fight hands
        // out. Calling init again also puts the hero back to 1000 HP.
        fight->Init(GetFuBenBossList(*tables, fuBenId), nanDu, fuBenId);
        PlayerData& h = fight->player()->playerData;
        h.attack = 100;
        h.HP = h.maxHP = 1000;
        h.attackInterval = 0.5F;
        h.attackTiming = 0;
        h.hitRate = 1;
        h.dodgeRate = 0;
        h.criticalRate = 0;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // 0.25 is exact in binary, so two frames add up to the hero's 0.5 s interval with no
            // rounding.
            scene.frame(0.25);
        }
    }
    FuBenFight* fight = nullptr;
    MeiRiFuBen* panel = nullptr;
};

TEST(FuBenFightTest, BossesGrowWithTheCubeOfTheDifficulty) {
    // The factor is the difficulty cubed: 3 * 3 * 3 = 27, while difficulty 1 leaves the row's
    // numbers as they are.
    for (const auto& [nanDu, k] : {std::pair{1, 1.0F}, {3, 27.0F}}) {
        Dungeon d;
        d.init(6001, nanDu);
        const auto& copies = d.fight->monsterDatas();
        ASSERT_EQ(copies.size(), 2U);
        // The dungeon's second boss is the second row of the test tables, so it is compared with
        // copies[1]. Def, Exp, talent and name must come over unscaled.
        const MonsterData& row = d.tables->monsterExcelData[1];
        EXPECT_FLOAT_EQ(copies[1].attack, row.attack * k);
        EXPECT_FLOAT_EQ(copies[1].HP, row.HP * k);
        EXPECT_FLOAT_EQ(copies[1].maxHP, row.maxHP * k);
        EXPECT_FLOAT_EQ(copies[1].Def, row.Def);
        EXPECT_FLOAT_EQ(copies[1].Exp, row.Exp);
        EXPECT_EQ(copies[1].talent, row.talent);
        EXPECT_EQ(copies[1].name, row.name);
        EXPECT_EQ(d.fight->currentMonster()->Id, 9000001);
        // The first boss has 100 HP in its row, and 100 * 27 = 2700.
        EXPECT_EQ(d.fight->view().monsterHPText, nanDu == 1 ? "100 / 100" : "2700 / 2700");
    }
}

TEST(FuBenFightTest, ExactZeroEndsTheBoutAndTheLastBossEndsTheRun) {
    Dungeon d;
    d.init(6001, 1);
    EXPECT_FALSE(d.fight->fighting());
    d.frames(1);  // the 0.2 s pause
    EXPECT_TRUE(d.fight->fighting());
    // A blow that lands takes three draws: whether it hits, whether it is critical, and the
    // damage. Here that is 100 against a boss with 100 HP.
    d.random->thenFloat(0.5F).thenFloat(0.9F).thenFloat(100);
    d.frames(2);  // the hero's 0.5 s: one blow of exactly 100
    // Exactly 0 has to count as dead; a test for less than 0 would leave the boss standing.
    EXPECT_FLOAT_EQ(d.fight->monsterDatas()[0].HP, 0);
    EXPECT_FALSE(d.fight->fighting());
    // The last number is the change in font size: 0 for a blow, -30 for a miss.
    EXPECT_EQ(d.fight->takeFloats(),
              (std::vector<FuBenFloat>{{"<color=red>-100</color>", FuBenFight::kBossName, 0}}));
    d.frames(1);
    EXPECT_TRUE(d.fight->fighting());
    EXPECT_EQ(d.fight->currentMonster()->Id, 9000002);
    EXPECT_EQ(d.fight->view().monsterNameText, "银甲统领");

    // A critical blow kills the last boss: the reward is paid once and the
    // boss step of that frame draws nothing.
    d.fight->player()->playerData.criticalRate = 1;
    // A draw of 1 still counts as critical at a rate of 1. The text then shows the drawn 250
    // unchanged, so the damage isn't multiplied after the draw.
    d.random->thenFloat(0.5F).thenFloat(1).thenFloat(250);
    d.frames(2);
    EXPECT_FALSE(d.fight->enabled());
    EXPECT_EQ(d.random->remaining(), 0U);
    EXPECT_EQ(d.fight->view().jieSuanText, "战斗胜利");
    EXPECT_EQ(d.fight->view().jiangLiText, "获得银币:11000");
    EXPECT_EQ(d.fight->takeFloats()[0].text, "<color=red>-250!</color>");
    const PlayerSaveData& p = d.player();
    EXPECT_FLOAT_EQ(p.yongJiuZiYuanData.yinBi, 11000);
    EXPECT_EQ(p.meiRiRenWuData.yinBiFuBenAwardCnt, 2);
    EXPECT_EQ(p.playerFuBenData.yinBiFuBenMaxNanDu, 1);
    // Ten more frames after the victory must not pay the 11000 again.
    d.frames(10);
    EXPECT_FLOAT_EQ(p.yongJiuZiYuanData.yinBi, 11000);
}

// Answers every float draw with the upper end of its range and keeps the
// ranges asked for.
struct UpperEnds : Random {
    float rangeFloat(float a, float b) override {
        asked->emplace_back(a, b);
        return b;
    }
    // Whole-number draws give the lower end and are not recorded.
    int32_t rangeInt(int32_t a, int32_t /*b*/) override { return a; }
    // Belongs to the test and has no default, so it must be set before the first draw. The vector
    // is declared ahead of the Dungeon, so it outlives the source that writes to it.
    std::vector<std::pair<float, float>>* asked;
};

TEST(FuBenFightTest, NumbersRiseAtAPointOfThePortraitTheyHitSizedByItsHeight) {
    std::vector<std::pair<float, float>> asked;
    auto cosmetic = std::make_unique<UpperEnds>();
    cosmetic->asked = &asked;
    Dungeon d(std::move(cosmetic));
    d.init(6001, 1);
    const FloatingTexts& floating = d.scene.get<TeXiaoManager>().floating();
    const FloatRect boss = d.fight->view().monsterRect;
    const FloatRect hero = d.fight->view().playerRect;
    // With an empty portrait, the range and font size checks below would prove little.
    ASSERT_LT(boss.x0, boss.x2);
    ASSERT_LT(boss.y0, boss.y2);
    ASSERT_LT(hero.y2, boss.y0);  // the boss above the hero

    // A plain blow on the boss: x across the boss portrait, then y.
    d.frames(1);
    // The damage of 40 leaves the boss alive, so the same fight can go on to the boss's miss.
    d.random->thenFloat(0.5F).thenFloat(0.9F).thenFloat(40);
    d.frames(2);
    ASSERT_EQ(floating.items().size(), 1U);
    const FloatingText& hit = floating.items()[0];
    EXPECT_EQ(hit.style, FloatStyle::Rect);
    EXPECT_EQ(hit.text, "<color=red>-40</color>");
    EXPECT_EQ(hit.target, FuBenFight::kBossName);
    EXPECT_EQ(asked,
              (std::vector<std::pair<float, float>>{{boss.x0, boss.x2}, {boss.y0, boss.y2}}));
    EXPECT_EQ(hit.x, boss.x2);
    EXPECT_EQ(hit.y, boss.y2);
    EXPECT_FLOAT_EQ(hit.fontSize, (boss.y2 - boss.y0) * 0.5F);

    // The boss misses the hero: the hero's portrait, 30 smaller.
    asked.clear();
    PlayerData& h = d.fight->player()->playerData;
    // An interval of 1000 s keeps the hero from striking again, so the next draw belongs to the
    // boss.
    h.attackInterval = 1000;
    h.dodgeRate = 0.5F;
    // With a dodge rate of 0.5 a draw of 0.9 is a miss, and a miss needs no further draws.
    d.random->thenFloat(0.9F);
    d.frames(2);
    ASSERT_EQ(floating.items().size(), 2U);
    const FloatingText& miss = floating.items()[1];
    EXPECT_EQ(miss.text, "Miss");
    EXPECT_EQ(miss.target, FuBenFight::kPlayerName);
    EXPECT_EQ(asked,
              (std::vector<std::pair<float, float>>{{hero.x0, hero.x2}, {hero.y0, hero.y2}}));
    EXPECT_EQ(miss.y, hero.y2);
    EXPECT_FLOAT_EQ(miss.fontSize, (hero.y2 - hero.y0) * 0.5F - 30);
    // The game's own draws were exactly the fight's.
    EXPECT_EQ(d.random->remaining(), 0U);
    // Showing the numbers on screen doesn't take them out of the fight's own list, so both are
    // still there.
    EXPECT_EQ(d.fight->takeFloats().size(), 2U);
}

TEST(FuBenFightTest, TalentsFollowEveryBossAttackAndADefeatRestartsAtOnce) {
    Dungeon d;
    d.init(6002, 2);
    PlayerData& h = d.fight->player()->playerData;
    h.attackInterval = 1000;
    h.dodgeRate = 0.5F;
    d.frames(1);
    d.random->thenFloat(0.9F);  // the boss misses
    // 8 frames are 2 s, in which the boss attacks once.
    d.frames(8);
    EXPECT_EQ(d.fight->takeFloats(),
              (std::vector<FuBenFloat>{{"Miss", FuBenFight::kPlayerName, -30}}));
    // The blow missed, yet the hero carries a buff, so the boss's talents don't depend on a hit.
    EXPECT_FALSE(d.scene.get<BuffManager>().FindAllBuff(d.fight->player()).empty());

    h.HP = 1;
    // Against the same dodge rate, 0.1 is a hit; the 50 damage is far more than the 1 HP left.
    d.random->thenFloat(0.1F).thenFloat(0.5F).thenFloat(50);
    d.frames(8);
    // The bleed the boss left keeps ticking between frames.
    EXPECT_LE(h.HP, 0);
    EXPECT_FALSE(d.fight->enabled());
    EXPECT_EQ(d.fight->view().jieSuanText, "战斗失败");
    EXPECT_EQ(d.fight->view().jiangLiText, "无奖励");
    // A defeat spends no run: the count is still 3.
    EXPECT_EQ(d.player().meiRiRenWuData.shenQiFuBenAwardCnt, 3);

    // No frame is run before the next check, so a fight after a defeat starts without the opening
    // pause. The boss has 300 HP again, taken from the row and not from the copy at difficulty 2,
    // which had 300 * 8 = 2400.
    d.init(6002, 1);
    EXPECT_TRUE(d.fight->fighting());
    EXPECT_FLOAT_EQ(d.fight->monsterDatas()[0].HP, 300);
}

TEST(FuBenFightTest, RewardsFollowRunsAndTheHighestCleared) {
    // With no runs left the player gets nothing, but the highest cleared still rises from 1 to 2.
    // Clearing difficulty 1 after 4 keeps the 4 and spends a run, 3 to 2. An unknown dungeon
    // changes neither number.
    struct {
        int32_t fuBenId;
        int32_t nanDu;
        int32_t maxBefore;
        int32_t runsBefore;
        const char* text;
        int32_t maxAfter;
        int32_t runsAfter;
    } cases[] = {
        {6001, 2, 1, 0, "已达该副本奖励上限", 2, 0},
        {6001, 1, 4, 3, "获得银币:11000", 4, 2},
        {6002, 3, 2, 1, "获得神陨碎片:250", 3, 0},
        {7000, 1, 0, 3, "未知副本", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Dungeon d;
        d.init(c.fuBenId, c.nanDu);
        PlayerSaveData& p = d.player();
        // References into the player's save data, so the checks after GetReward see what it
        // changed. Anything other than 6002 uses the silver dungeon's counters, including the
        // unknown 7000.
        int32_t& maxNanDu = c.fuBenId == 6002 ? p.playerFuBenData.shenQiFuBenMaxNanDu
                                              : p.playerFuBenData.yinBiFuBenMaxNanDu;
        int32_t& runs = c.fuBenId == 6002 ? p.meiRiRenWuData.shenQiFuBenAwardCnt
                                          : p.meiRiRenWuData.yinBiFuBenAwardCnt;
        maxNanDu = c.maxBefore;
        runs = c.runsBefore;
        // Called directly, so no fight has to be won; init is there to set the scene up.
        EXPECT_EQ(d.fight->GetReward(c.fuBenId, c.nanDu), c.text);
        EXPECT_EQ(maxNanDu, c.maxAfter);
        EXPECT_EQ(runs, c.runsAfter);
    }
}

TEST(FuBenFightTest, ALineWithoutBossesPaysNothing) {
    Dungeon d;
    d.init(6001, 1);
    // Answers each draw that isn't scripted. As damage, 0.5 a blow takes little from 100 HP, so
    // the boss outlasts the 40 frames.
    d.random->otherwiseFloat(0.5F);
    d.frames(40);  // an unfinished run: its boss is still alive
    // Dungeon 6003 has no bosses. The boss of the unfinished run must not stay in the list, and an
    // empty list must not count as a victory.
    d.init(6003, 1);
    d.frames(40);
    EXPECT_TRUE(d.fight->monsterDatas().empty());
    EXPECT_FALSE(d.fight->view().jieSuanVisible);
    EXPECT_FLOAT_EQ(d.player().yongJiuZiYuanData.yinBi, 0);
}

TEST(MeiRiFuBenTest, DifficultyStaysWithinOneAboveTheHighestCleared) {
    Dungeon d;
    d.panel->RefreshPanel(6001);
    EXPECT_EQ(d.panel->view().fuBenNameText, "银币副本");
    EXPECT_EQ(d.panel->view().cntText, "奖励次数3");
    EXPECT_EQ(d.panel->view().jiangLiText, "奖励:银币");
    EXPECT_EQ(d.panel->view().nanDuText, "1");
    EXPECT_EQ(d.panel->PanelJson()["noReward"], false);
    EXPECT_TRUE(d.player().xinShouJiaoChengData.meiRiFuBenJieMianJiaoCheng);
    d.panel->UpNanDu();
    // tips() hands over the tips since its last call, so each check sees only the new ones.
    EXPECT_EQ(d.tips(), std::vector<std::string>{"需通关当前难度"});
    d.panel->DownNanDu();
    EXPECT_EQ(d.tips(), std::vector<std::string>{"最低难度"});

    // With 1 as the highest cleared, 2 is the limit: the first step up is allowed and the second
    // refused.
    d.player().playerFuBenData.yinBiFuBenMaxNanDu = 1;
    d.panel->UpNanDu();
    d.panel->UpNanDu();
    EXPECT_EQ(d.tips(), (std::vector<std::string>{"增加副本难度", "需通关当前难度"}));
    EXPECT_EQ(d.panel->view().nanDuText, "2");

    // The difficulty is shared: it can be started in the other dungeon, also
    // with no runs left.
    d.player().meiRiRenWuData.shenQiFuBenAwardCnt = 0;
    d.panel->RefreshPanel(6002);
    EXPECT_EQ(d.panel->view().fuBenNameText, "神器副本");
    EXPECT_EQ(d.panel->view().cntText, "奖励次数0");
    // Said before the fight, and read live (a victory spends runs unrefreshed).
    EXPECT_EQ(d.panel->PanelJson()["noRewardText"], "今日奖励次数已用完，挑战不再获得奖励");
    d.player().meiRiRenWuData.shenQiFuBenAwardCnt = 1;
    EXPECT_EQ(d.panel->PanelJson()["noReward"], false);
    d.player().meiRiRenWuData.shenQiFuBenAwardCnt = 0;
    d.panel->StartFight();
    EXPECT_TRUE(d.fight->enabled());
    // Difficulty 2 was chosen in the silver dungeon and carries over, so the factor is 2 * 2 * 2 =
    // 8.
    EXPECT_FLOAT_EQ(d.fight->monsterDatas()[0].HP, 300 * 8);

    d.panel->DownNanDu();
    EXPECT_EQ(d.tips(), std::vector<std::string>{"降低副本难度"});
    EXPECT_EQ(d.panel->nanDu(), 1);

    // The highest difficulty whose boss scaling fits: never one more.
    d.player().playerFuBenData.yinBiFuBenMaxNanDu = 5000;
    d.panel->RefreshPanel(6001);
    while (d.panel->nanDu() < 1290) {
        d.panel->UpNanDu();
    }
    // Throws away the tips from the climb, so only the refused step is checked.
    d.tips();
    d.panel->UpNanDu();
    EXPECT_EQ(d.tips(), std::vector<std::string>{"已达到最高难度"});
    EXPECT_EQ(d.panel->nanDu(), 1290);
    d.panel->RefreshPanel(6002);

    // A dungeon unknown to the panel is logged, and the panel goes on showing the one opened just
    // before.
    d.panel->RefreshPanel(6003);
    EXPECT_TRUE(d.host.logged("未知副本"));
    EXPECT_EQ(d.panel->view().fuBenNameText, "神器副本");
}

}  // namespace
}  // namespace kelvora
