/*
 * Drives whole encounters through a real scene with scripted draws and hand-fed frame times. Each
 * test builds its tables, adjusts the save, lets the opening pause generate a group, then either
 * runs frames or calls a single fight method. Results are read from the hero and monster records,
 * the combat log, the presentation events and the panel view. The draw script is shared by group
 * generation, attacks and rewards, so its order has to match the order of play exactly. Log lines
 * and events pile up until they are taken, which is why tests discard the opening ones first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::FightScene;
using testing::MonsterRow;

// Time of day of the scene's default clock. Running frames does not move it, so lines logged
// seconds of play apart carry the same stamp.
constexpr const char* kStamp = "08:09:07";

// Floor 1 of tower 1 holds 史莱姆 (30 HP, attack 10, 100 experience) and,
// above a draw of 0.5, 哥布林.
Tables FirstFloor() {
    Tables t;
    MonsterData slime = MonsterRow(1010001, "史莱姆");
    // This talent slows the hero when the slime hits him. Tests that must rule the slow out clear
    // the list.
    slime.talent = {7006};
    t.monsterExcelData = {slime, MonsterRow(1010002, "哥布林")};
    // The chances are upper bounds checked in order: a draw of 0.1 or 0.3 stops at the first row,
    // while 0.9 passes 0.5 and takes the second.
    t.guaiWuGaiLvExcelData = {testing::Pick(1, 1010001, 0.5F), testing::Pick(1, 1010002, 1)};
    t.cengShuJiaChengExcelData = {testing::Floor(1)};
    return t;
}

// Starts the scene and runs the first pause (0.5 s) with the draws that
// generate the group: a pick and an interval per monster.
void BeginEncounter(FightScene& s, const std::vector<float>& draws) {
    // The draws are queued before the scene starts, so they are in place when the pause ends and
    // the group is generated.
    for (const float d : draws) {
        s.random().then(d);
    }
    s.start();
    s.scene().frame(0.25);
    // Half the pause has passed, so no fight may be running yet. A failing ASSERT here leaves this
    // helper but not the test that called it.
    ASSERT_FALSE(s.fight().fighting);
    s.scene().frame(0.25);
    ASSERT_TRUE(s.fight().fighting);
    // Nothing may be left over, or the first attack would consume a generation draw as its hit
    // roll.
    ASSERT_EQ(s.random().script.remaining(), 0U);
}

std::string Stamped(const std::string& line) {
    return kStamp + line;
}

// Matches a complete entry, stamp and trailing line break included, not a fragment of one.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), Stamped(text)) != lines.end();
}

TEST(Fight, ALogicStepEveryThirdFrameOfTwoHundredths) {
    FightScene s(FirstFloor());
    BeginEncounter(s, {0.1F, 100});
    // Frames of 0.02 add up to 0.04 after two and 0.06 after three, which passes the 0.05 step.
    // The timers then grow by the fixed 0.05, not by the 0.06 that elapsed.
    const float expected[] = {0, 0, 0.05F, 0.05F, 0.05F, 0.1F};
    for (const float timing : expected) {
        s.scene().frame(0.02);
        EXPECT_FLOAT_EQ(s.hero().attackTiming, timing);
        EXPECT_FLOAT_EQ(s.fight().monsters[0]->monsterData.attackTiming, timing);
    }
}

TEST(Fight, AnIntervalOfOneIsReachedOnTheTwentiethStep) {
    FightScene s(FirstFloor());
    BeginEncounter(s, {0.1F, 100});
    // Moves the log cursor past the opening lines, so the comparison below sees just the attack.
    s.newLines();
    for (int step = 1; step < 20; ++step) {
        s.fight().UpdateFightLogic();  // an unscripted draw would throw
    }
    EXPECT_LT(s.hero().attackTiming, 1);
    s.random().then(0.5F).then(0.9F).then(20.75F);  // hit, not critical, damage
    s.fight().UpdateFightLogic();
    EXPECT_EQ(s.hero().attackTiming, 0);
    // HP loses the exact 20.75, while the log and the floating number cut it down to 20.
    EXPECT_FLOAT_EQ(s.fight().monsters[0]->monsterData.HP, 30 - 20.75F);
    EXPECT_EQ(s.newLines(),
              std::vector<std::string>{
                  Stamped(" <color=brown>勇者</color>攻击,造成<color=red>20</color>点伤害\n")});
    const auto events = s.scene().presentation().take();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        PresentationEvent{PresentationKind::FloatingDamage, "-20", "史莱姆1"}),
              events.end());
}

TEST(Fight, HitOrMissByHitRateMinusDodgeRate) {
    struct Case {
        float hitRate;
        float dodgeRate;
        float r;
        bool hits;
    };
    // A hit needs r ≤ hitRate − dodgeRate. 0.5 − 0.5 = 0 still hits on a draw of 0 but not on
    // 1e-7, and 0.3 − 0.5 is negative, so even 0 misses.
    const Case cases[] = {{1, 0, 1, true},
                          {1, 0, 0.5F, true},
                          {0.5F, 0.5F, 0, true},
                          {0.5F, 0.5F, 1e-7F, false},
                          {0.3F, 0.5F, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        FightScene s(FirstFloor());
        BeginEncounter(s, {0.1F, 100});
        s.newLines();
        s.hero().hitRate = c.hitRate;
        s.fight().monsters[0]->monsterData.dodgeRate = c.dodgeRate;
        // Equals the hero's interval, so his attack is due at once without running twenty steps.
        s.hero().attackTiming = 1;
        s.random().then(c.r);
        if (c.hits) {
            // Critical and damage are drawn after a hit only. Queuing them for a miss would leave
            // draws behind and fail the check on the remaining count.
            s.random().then(1).then(5);
        }
        s.fight().PlayerFightLogic();
        EXPECT_EQ(s.random().script.remaining(), 0U);
        EXPECT_EQ(s.hero().attackTiming, 0);  // a miss resets the timer too
        const std::string miss =
            " <color=brown>勇者</color>攻击,怪物<color=red><size=50>Miss</size></color>\n";
        EXPECT_EQ(HasLine(s.newLines(), miss), !c.hits);
        EXPECT_EQ(s.fight().monsters[0]->monsterData.HP, c.hits ? 25 : 30);
        const auto events = s.scene().presentation().take();
        const bool floated = std::find(events.begin(), events.end(),
                                       PresentationEvent{PresentationKind::FloatingMiss, "Miss",
                                                         "史莱姆1"}) != events.end();
        EXPECT_EQ(floated, !c.hits);
    }
}

TEST(Fight, CriticalHitsOfTheHeroAndTheMonsters) {
    FightScene s(FirstFloor());
    BeginEncounter(s, {0.1F, 100});
    s.newLines();
    s.hero().criticalRate = 0.1F;
    s.hero().attackTiming = 1;
    MonsterData& slime = s.fight().monsters[0]->monsterData;
    // Matches the interval of 100 drawn at generation, so the slime acts in the same step, after
    // the hero.
    slime.attackTiming = 100;
    slime.criticalRate = 0.2F;
    slime.talent.clear();
    // Hero: hit, critical at exactly its rate, 29.9 damage. Slime: hit,
    // critical, 12.5 damage; then the same slime misses on its next turn.
    s.random().then(0).then(0.1F).then(29.9F).then(1).then(0.2F).then(12.5F);
    // The slime survives with 30 − 29.9 = 0.1 HP. A kill here would take away its turn and leave
    // its three draws unused.
    s.fight().UpdateFightLogic();
    // Index 4 because the pick, the interval, the hero's hit roll and his critical roll were
    // recorded first.
    EXPECT_FLOAT_EQ(s.random().ranges[4].first, 27);  // 20 × 1.5, ±10 %
    EXPECT_FLOAT_EQ(s.random().ranges[4].second, 33);
    EXPECT_FLOAT_EQ(s.hero().HP, 87.5F);
    // The label drops the fraction of 87.5, while the health bar keeps it.
    EXPECT_EQ(s.fight().playerHPText, "87 / 100");
    EXPECT_EQ(s.fight().playerHPSlider, (HealthBarTarget{87.5F, 100, 100}));
    slime.attackTiming = 100;
    // A draw above the slime's hit rate of 1 forces a miss, which uses this one draw and no more.
    s.random().then(1.5F);
    s.fight().MonsterFightLogic();
    EXPECT_EQ(s.newLines(),
              (std::vector<std::string>{
                  Stamped(" <color=brown>勇者</color>攻击发生<color=red><size=50>暴击!</size>"
                          "</color>,造成<color=red><size=50>29</size></color>点伤害\n"),
                  Stamped(" <color=green>史莱姆1</color>攻击发生<color=red><size=50>暴击!</"
                          "size></color>,造成<color=red><size=50>12</size></color>点伤害\n"),
                  Stamped(" <color=green>史莱姆1</color>攻击,勇者<color=red><size=50>Miss</"
                          "size></color>\n")}));
}

TEST(Fight, GroupsAreNumberedByNameAndTheFirstLivingMonsterIsHit) {
    FightScene s(FirstFloor());
    // Difficulty 4 brings four monsters, hence eight draws. It has to be set before the group is
    // generated.
    s.player().diTuData.curNanDu = 4;
    BeginEncounter(s, {0.1F, 100, 0.2F, 100, 0.9F, 100, 0.3F, 100});
    std::vector<std::string> names;
    for (const MonsterPtr& m : s.fight().monsters) {
        names.push_back(m->monsterData.name);
        EXPECT_EQ(m->name(), m->monsterData.name);
    }
    // Each name has its own counter, so the goblin standing between the slimes is number 1 and the
    // last slime is number 3.
    EXPECT_EQ(names, (std::vector<std::string>{"史莱姆1", "史莱姆2", "哥布林1", "史莱姆3"}));
    // The dead monster stays in the list, so the hero has to skip it and hit index 1: 432 − 4 =
    // 428.
    s.fight().monsters[0]->monsterData.HP = 0;
    s.hero().attackTiming = 1;
    s.random().then(0).then(1).then(4);
    s.fight().PlayerFightLogic();
    // Difficulty 4 on floor 1: 30 × (0.1 + 0.7 + 4) × 3 = 432 HP each.
    EXPECT_FLOAT_EQ(s.fight().monsters[1]->monsterData.HP, 428);
    EXPECT_FLOAT_EQ(s.fight().monsters[2]->monsterData.HP, 432);
}

TEST(Fight, AScriptedVictoryRewardsAndStartsTheNextGroupAfterThePause) {
    Tables t = FirstFloor();
    // Tables are edited before the scene is built because the scene takes its own copy. Later
    // changes to t would not reach it.
    t.monsterExcelData[0].talent.clear();
    FightScene s(t);
    // The kill count and shuLianDuExp checked below are read from this entry, so it is put in
    // place before the fight.
    s.player().playerTuJianData.add(1010001, t.monsterExcelData[0]);
    BeginEncounter(s, {0.1F, 100});
    s.newLines();
    s.scene().presentation().take();
    // Two hits of 20 kill the slime on the 40th step; the reward draws 100
    // experience and 1.9 copper.
    s.random().then(0).then(1).then(20).then(0).then(1).then(20).then(100).then(1.9F);
    for (int i = 0; i < 40; ++i) {
        // Each 0.05 frame is one logic step. With an interval of 1 the hero attacks on steps 20
        // and 40, and 20 + 20 covers the slime's 30 HP.
        s.scene().frame(0.05);
    }
    EXPECT_EQ(s.random().script.remaining(), 0U);
    EXPECT_FALSE(s.fight().fighting);
    EXPECT_TRUE(s.fight().monsters.empty());
    EXPECT_EQ(s.fight().victories, 1);
    EXPECT_EQ(s.fight().defeats, 0);
    const std::string hit = " <color=brown>勇者</color>攻击,造成<color=red>20</color>点伤害\n";
    EXPECT_EQ(s.newLines(),
              (std::vector<std::string>{
                  Stamped(hit), Stamped(hit),
                  Stamped(" <color=yellow><size=55>玩家胜利</size></color>\n"),
                  Stamped(" <color=#75FF00><size=35>该层已通过可手动前往下一层</size></color>\n"),
                  Stamped("获得经验值100,铜币1\n"),
                  Stamped(" <color=white><size=55>寻找新一轮怪物中..........</size></color>\n")}));
    const PlayerSaveData& saved = s.player();
    EXPECT_TRUE(saved.diTuData.mapJiLu.get(1, 1, 1));
    EXPECT_EQ(saved.playerTuJianData.find(1010001)->killCnt, 1);
    EXPECT_EQ(saved.playerTuJianData.find(1010001)->shuLianDuExp, 1);
    // The whole 1.9 is credited, although the log shows 1.
    EXPECT_EQ(saved.linShiZiYuanData->tongBi, 1.9F);
    EXPECT_EQ(saved.playerData.level, 3);  // 100 covers levels 1 and 2
    // 45.08 is left, just short of the 45.95 that level 3 asks for, so levelling stops there.
    EXPECT_FLOAT_EQ(saved.playerData.Exp, 100 - 21.435469F - 33.483703F);
    const auto events = s.scene().presentation().take();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        PresentationEvent{PresentationKind::VictoryEffect, "", "shuaGuaiQuYuGo"}),
              events.end());
    // Two levels gained: one celebration on the hero.
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         PresentationEvent{PresentationKind::LevelUpEffect, "", "hero"}),
              1);
    // The pause rebuilds the hero from the levelled save and brings a new group.
    s.random().then(0.1F).then(100);
    // Two quarter seconds make up the 0.5 s pause, and the two draws queued above generate the new
    // group when it ends.
    s.scene().frame(0.25);
    s.scene().frame(0.25);
    EXPECT_TRUE(s.fight().fighting);
    ASSERT_EQ(s.fight().monsters.size(), 1U);
    EXPECT_EQ(s.fight().monsters[0]->name(), "史莱姆1");
    // The two levels raised attack from 20 to 30 and HP from 100 to 150. They show here because
    // hero() looks the record up again on each call.
    EXPECT_EQ(s.hero().attack, 30);
    EXPECT_EQ(s.hero().HP, 150);
}

TEST(Fight, ADefeatKeepsTheHeroDownUntilThePauseRestoresHimWithoutBuffs) {
    Tables t = FirstFloor();
    t.monsterExcelData[0].attack = 1000;
    FightScene s(t);
    // An interval of 0.1 is two steps of 0.05, so the first step below needs no draws and the
    // second needs three.
    BeginEncounter(s, {0.1F, 0.1F});  // the slime attacks every other step
    s.newLines();
    s.fight().UpdateFightLogic();
    // Hit, not critical, 950 damage; its talent slows the hero (冰缓).
    s.random().then(0.5F).then(1).then(950);
    s.fight().UpdateFightLogic();
    EXPECT_EQ(s.newLines(),
              (std::vector<std::string>{
                  Stamped(" <color=green>史莱姆1</color>攻击,造成<color=red>950</color>点伤害\n"),
                  Stamped(" <color=red><size=55>玩家寄了怪物胜利</size></color>\n"),
                  Stamped(" <color=white><size=55>寻找新一轮怪物中..........</size></color>\n")}));
    EXPECT_FALSE(s.fight().fighting);
    EXPECT_EQ(s.fight().defeats, 1);
    EXPECT_EQ(s.fight().victories, 0);
    // HP stops at 0 instead of going down to 100 − 950 = −850.
    EXPECT_EQ(s.hero().HP, 0);
    // The slow doubled the interval from 1 to 2, and the defeat itself does not undo it.
    EXPECT_EQ(s.hero().attackInterval, 2);
    EXPECT_FALSE(s.player().diTuData.mapJiLu.get(1, 1, 1));
    s.scene().frame(0.25);
    // Only half the pause has passed, so the hero must still be down.
    EXPECT_EQ(s.hero().HP, 0);
    s.random().then(0.1F).then(100);
    s.scene().frame(0.25);
    EXPECT_EQ(s.hero().HP, 100);
    EXPECT_EQ(s.hero().attackInterval, 1);
    // The cleared slow is detached on the next fixed step and leaves the
    // rebuilt record alone.
    s.scene().frame(0.02);
    EXPECT_TRUE(s.scene().get<BuffManager>().FindAllBuff(s.fight().player).empty());
    // If detaching the old slow reversed its effect on the new record, the interval would move
    // away from 1.
    EXPECT_EQ(s.hero().attackInterval, 1);
}

TEST(Fight, VictoryWinsWhenTheHeroFallsInTheSameStep) {
    FightScene s(FirstFloor());
    BeginEncounter(s, {0.1F, 100});
    s.newLines();
    s.fight().monsters[0]->monsterData.HP = 0;
    s.hero().HP = 0;
    // These are the experience and copper of the reward. A defeat draws nothing, so they also fit
    // the victory branch alone.
    s.random().then(50).then(0.5F);
    s.fight().WinOrLoseJudgment();
    const auto lines = s.newLines();
    EXPECT_TRUE(HasLine(lines, " <color=yellow><size=55>玩家胜利</size></color>\n"));
    EXPECT_FALSE(HasLine(lines, " <color=red><size=55>玩家寄了怪物胜利</size></color>\n"));
    EXPECT_TRUE(s.player().diTuData.mapJiLu.get(1, 1, 1));
}

TEST(Fight, AnUnknownPlaceMeetsTheFallbackAndLoses) {
    FightScene s(FirstFloor());
    s.player().diTuData.curArea = 2;
    BeginEncounter(s, {0.3F});  // no chance on floor 2: no interval draw
    ASSERT_EQ(s.fight().monsters[0]->name(), "未知??1");
    s.newLines();
    s.fight().UpdateFightLogic();
    s.random().then(1).then(1).then(1e12F);
    s.fight().UpdateFightLogic();
    EXPECT_FALSE(s.fight().fighting);
    EXPECT_EQ(s.hero().HP, 0);
    EXPECT_TRUE(HasLine(s.newLines(), " <color=red><size=55>玩家寄了怪物胜利</size></color>\n"));
}

TEST(Fight, TheLogIsEmptiedAtTheRefreshAfterItPasses15000Characters) {
    FightScene s(FirstFloor());
    BeginEncounter(s, {0.1F, 100});
    CombatLog& log = s.fight().combatLog();
    // Drops the opening lines, so the length counted below is exact.
    log.clear();
    log.append(std::string(14999, 'a'));
    log.append("勇");  // one character, three bytes
    s.fight().UpdateUI();
    // 14999 + 1 is exactly the limit, which is still allowed. Counted in bytes it would be 15002,
    // and this refresh would have emptied the log.
    EXPECT_EQ(log.length(), 15000U);
    log.append("者");
    EXPECT_EQ(log.length(), 15001U);
    s.scene().frame(0.05);  // no refresh yet
    EXPECT_EQ(log.length(), 15001U);
    // Together with the frame above this makes ten frames, or 0.5 s, enough to reach the next
    // refresh. It is also just ten steps, so the hero's attack on step 20 adds no line and needs
    // no draw.
    for (int i = 0; i < 9; ++i) {
        s.scene().frame(0.05);
    }
    EXPECT_EQ(log.length(), 0U);
    EXPECT_TRUE(log.text().empty());
}

TEST(Fight, PanelTextsAtTheRefresh) {
    FightScene s(FirstFloor());
    PlayerSaveData& saved = s.player();
    saved.name = "阿明";
    saved.playerData.level = 3;
    saved.playerData.Exp = 45.9F;
    saved.zhuanShengData.reincarnationCnt = 2;
    saved.zhuanShengData.lunHuiCnt = 1;
    saved.yongJiuZiYuanData.yinBi = 12.5F;
    saved.yongJiuZiYuanData.jinBi = 0.4F;
    saved.yongJiuZiYuanData.shenBingDian = 7;
    saved.diTuData.curNanDu = 3;
    // Difficulty 3 brings three monsters, so three pairs of draws.
    BeginEncounter(s, {0.1F, 100, 0.1F, 100, 0.1F, 100});
    const FightView v = s.fight().view();
    EXPECT_EQ(v.nameText, "阿明");
    EXPECT_EQ(v.levelMsg, "等级:3(2转1轮回)");
    // Currencies are rounded, 12.5 up to 13 and 0.4 down to 0, whereas experience and HP below are
    // cut off.
    EXPECT_EQ(v.yinBiText, "银币:13");
    EXPECT_EQ(v.jinBiText, "金币:0");
    EXPECT_EQ(v.shenBingDianText, "神兵点:7");
    EXPECT_EQ(v.playerExpText, "45 / 45");  // level 3 needs 45.95
    // The label reads 45 / 45 although the level is not complete. The slider works on the
    // unrounded values and stays just under 1.
    EXPECT_NEAR(v.playerExpSlider, 45.9F / 45.947934F, 1e-6F);
    // Setting the level by hand brings no stat gains, so HP stays at the starting 100.
    EXPECT_EQ(v.playerHPText, "100 / 100");
    EXPECT_EQ(v.curDiDianText, "初始之塔1层\n<color=#0000FFFF>普通</color>");
    ASSERT_EQ(v.monsters.size(), 3U);
    EXPECT_EQ(v.monsters[2].name, "史莱姆3");
    EXPECT_EQ(v.monsters[2].hpText, "342/342");  // 30 × (0.1 + 0.7 + 3) × 3
    EXPECT_EQ(v.monsters[2].iconPath, "icon/1010001");
    const nlohmann::json panel = s.scene().actions().panel("Fight");
    EXPECT_EQ(panel["levelMsg"], "等级:3(2转1轮回)");
    EXPECT_EQ(panel["monsters"][0]["hpText"], "342/342");
    EXPECT_EQ(panel["fighting"], true);
}

TEST(Fight, MonsterLabelsFollowHpAndTheDeathEffectPlaysOnce) {
    FightScene s(FirstFloor());
    s.player().diTuData.curNanDu = 2;
    BeginEncounter(s, {0.1F, 100, 0.1F, 100});
    const MonsterPtr first = s.fight().monsters[0];
    s.scene().presentation().take();
    first->monsterData.HP = 0;
    // Two frames of 0.01 refresh the labels but stay below the 0.05 logic step, and the second one
    // would show an effect that plays twice.
    s.scene().frame(0.01);
    s.scene().frame(0.01);
    // 30 × (0.1 + 0.7 + 2) × 3 = 252 at difficulty 2. Difficulty 1 leaves the table's 30 HP
    // unscaled.
    EXPECT_EQ(first->monsterHPText, "0/252");
    EXPECT_TRUE(first->isDead);
    const auto events = s.scene().presentation().take();
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         PresentationEvent{PresentationKind::DeathEffect, "", "史莱姆1"}),
              1);
}

TEST(Fight, SwitchesAndClearingThroughActions) {
    FightScene s(FirstFloor());
    BeginEncounter(s, {0.1F, 100});
    // Keeps a handle of its own, so the monster can still be asked whether it was destroyed once
    // the list is empty.
    const MonsterPtr old = s.fight().monsters[0];
    ActionRegistry& actions = s.scene().actions();
    actions.press("Fight.ziDongFightToggle", {"on"});
    actions.press("Fight.liXianToggle", {"1"});
    EXPECT_TRUE(s.fight().ziDongFightToggle);
    EXPECT_TRUE(s.fight().liXianToggle);
    actions.press("Fight.ziDongFightToggle", {"off"});
    EXPECT_FALSE(s.fight().ziDongFightToggle);
    // A word that is not a switch value and a missing argument are both refused with an error.
    EXPECT_THROW(actions.press("Fight.liXianToggle", {"maybe"}), ActionError);
    EXPECT_THROW(actions.press("Fight.liXianToggle", {}), ActionError);
    actions.press("Fight.ClearMonsters", {});
    EXPECT_FALSE(s.fight().fighting);
    EXPECT_TRUE(s.fight().monsters.empty());
    EXPECT_TRUE(old->destroyed());
}

TEST(Fight, OfflineSwitchStartsOnAndIsRemembered) {
    FightScene fresh(FirstFloor());
    fresh.start();
    EXPECT_TRUE(fresh.fight().liXianToggle);
    fresh.scene().actions().press("Fight.liXianToggle", {"off"});
    // The fallback of −1 tells a stored 0 apart from nothing having been stored.
    EXPECT_EQ(fresh.host().preferences().getInt("liXianToggle", -1), 0);

    // A later launch reads the device's choice, in both directions.
    for (const int stored : {0, 1}) {
        FightScene later(FirstFloor());
        // Each scene owns its host, so the choice does not carry over from the scene above. It is
        // written here before start, which reads it.
        later.host().preferences().setInt("liXianToggle", stored);
        later.start();
        EXPECT_EQ(later.fight().liXianToggle, stored == 1);
    }
}

}  // namespace
}  // namespace kelvora
