/*
 * Plays the main scene through its actions and checks what the cards say against what happens to
 * the player's record. The tests press actions by name, read panels back as JSON, and change or
 * inspect the record through player(). The confirmation card is covered for bulk selling, rebirth
 * and logging out: asking changes nothing, and the work is done on yes. The defeat card and the
 * menu locks are then checked against the state they describe. Where an animation or a fight has
 * to advance, the test plays the session forward in small frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/Fight.h"
#include "core/save/PlayerManager.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/panels/PanelSwitching.h"
#include "items/Equi.h"
#include "shell/login/LogOut.h"
#include "shell/session/GameSession.h"
#include "support/Tables.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

using testing::ScoredPiece;

// The main scene on the shipped tables, as the window plays it.
class MainSceneTest : public ::testing::Test {
  protected:
    PlayerSaveData& player() { return session_.scene().get<PlayerManager>().player; }
    void press(const std::string& action, const ActionArgs& args = {}) {
        session_.scene().actions().press(action, args);
    }
    nlohmann::json panel(const std::string& name) { return session_.scene().actions().panel(name); }
    bool shown(const std::string& name) {
        return session_.scene().get<PanelAnimation>().shown(name);
    }
    std::vector<std::string> lines(const std::string& name) {
        return panel(name)["lines"].get<std::vector<std::string>>();
    }

    // The order of these members matters: the host needs the directory's path and the session
    // needs the host. They are destroyed in reverse, so the session goes first while both still
    // exist. The fixed seed and start time make runs repeatable.
    testing::TempDir dir_;
    ManualHost host_{dir_.path(), std::make_unique<Pcg32Random>(5),
                     *DateTime::parse("2026-03-01T08:00:00")};
    GameSession session_{host_, loadTables(KELVORA_TABLES_DIR)};
};

TEST_F(MainSceneTest, BulkSellTellsWhatGoesAndWhatItPaysBeforeAndAfter) {
    player().playerZhuangBeiBeiBaoLanData = {ScoredPiece(0, 0), ScoredPiece(1, 0),
                                             ScoredPiece(5, 5), ScoredPiece(6, 7)};
    // Built like the last piece in the bag, so a sale that picked by score alone would take this
    // one as well.
    player().playerZhuangBeiLanData = {ScoredPiece(6, 7)};

    // Nothing below the score: the card only says so.
    press("QueRen.ask", {"Equi.YiJianChuShou", "0"});
    EXPECT_TRUE(shown("QueRen"));
    EXPECT_FALSE(panel("QueRen")["canConfirm"]);
    EXPECT_EQ(lines("QueRen"), std::vector<std::string>{"背包里没有评分低于0的装备"});
    // With canConfirm false a yes must do nothing, so the bag keeps its four pieces.
    press("QueRen.yes");
    EXPECT_EQ(player().playerZhuangBeiBeiBaoLanData.size(), 4U);
    press("QueRen.no");

    // A limit high enough to cover the whole bag: 2 + 1 + 1 pieces by quality make the 4 in the
    // first line. The warning repeats just the two higher qualities.
    press("QueRen.ask", {"Equi.YiJianChuShou", "1000000000"});
    const std::vector<std::string> expected = {
        "将出售评分低于1000000000的装备共4件：",
        "<color=#878787>破旧</color>2件、<color=#FFE306>传说</color>1件、"
        "<color=#FF2C00>神话</color>1件",
        "可获得：1级强化石x500、2级强化石x300、神兵点x700", "已穿戴的装备不会出售"};
    EXPECT_EQ(lines("QueRen"), expected);
    EXPECT_EQ(panel("QueRen")["warnings"],
              nlohmann::json::array({"其中有<color=#FFE306>传说</color>1件、"
                                     "<color=#FF2C00>神话</color>1件，出售后无法找回"}));
    // Asking sells nothing; no sells nothing.
    EXPECT_EQ(player().playerZhuangBeiBeiBaoLanData.size(), 4U);
    press("QueRen.no");
    // A dismissed card is hidden once its closing animation has run, so some frames must pass
    // before shown() turns false.
    session_.play(1, 0.02);
    EXPECT_FALSE(shown("QueRen"));
    EXPECT_EQ(player().playerZhuangBeiBeiBaoLanData.size(), 4U);

    press("QueRen.ask", {"Equi.YiJianChuShou", "1000000000"});
    press("QueRen.yes");
    EXPECT_TRUE(player().playerZhuangBeiBeiBaoLanData.empty());
    EXPECT_EQ(player().playerZhuangBeiLanData.size(), 1U);
    EXPECT_TRUE(panel("QueRen")["done"]);
    // The amounts paid must match those promised by the question: 500, 300 and 700.
    EXPECT_EQ(lines("QueRen"),
              (std::vector<std::string>{"出售了4件装备",
                                        "获得：1级强化石x500、2级强化石x300、神兵点x700"}));
    // The result card takes no second yes.
    press("QueRen.yes");
    EXPECT_TRUE(shown("QueRen"));
    EXPECT_THROW(press("QueRen.ask", {"Equi.ChuShouZhuangBei"}), ActionError);
}

TEST_F(MainSceneTest, RebirthSaysWhatItResetsAndKeepsThenWhatItGave) {
    // One level short of the 100 needed, so the card gives the reason and yes leaves the rebirth
    // count at 0.
    player().playerData.level = 99;
    press("QueRen.ask", {"Reincarnation.ZhuanSheng"});
    EXPECT_FALSE(panel("QueRen")["canConfirm"]);
    EXPECT_EQ(lines("QueRen"), std::vector<std::string>{"转生需要100级，当前99级"});
    press("QueRen.yes");
    EXPECT_EQ(player().zhuanShengData.reincarnationCnt, 0);

    player().playerData.level = 150;
    player().linShiZiYuanData = LinShiZiYuanData{.tongBi = 1234};
    // Two pieces are worn but the warning counts one, as the other is not below the sixth tier.
    player().playerZhuangBeiLanData = {ScoredPiece(2, 3), ScoredPiece(6, 7)};
    ZhuanShengData& z = player().zhuanShengData;
    // Four different values show up a swap between attributes. The question previews 10, 20, 5 and
    // 15, and the result card must report the same numbers as given.
    z.zhuanShengRandomSTR = 10;
    z.zhuanShengRandomAGI = 20;
    z.zhuanShengRandomCON = 5;
    z.zhuanShengRandomINT = 15;
    press("QueRen.ask", {"Reincarnation.ZhuanSheng"});
    const std::vector<std::string> card = lines("QueRen");
    ASSERT_EQ(card.size(), 9U);
    EXPECT_EQ(card[1], "· 等级回到1级（当前150级）");
    EXPECT_EQ(card[3], "· 铜币清零（当前1234）");
    EXPECT_EQ(card[6], "· 力量+10 敏捷+20 体质+5 智力+15，永久生效");
    ASSERT_EQ(panel("QueRen")["warnings"].size(), 1U);
    EXPECT_TRUE(panel("QueRen")["warnings"][0].get<std::string>().starts_with(
        "身上1件6阶以下的装备也会收回"));
    // The card announced a return to level 1, but until yes is pressed the level stays at 150.
    EXPECT_EQ(player().playerData.level, 150);

    press("QueRen.yes");
    EXPECT_EQ(player().zhuanShengData.reincarnationCnt, 1);
    EXPECT_EQ(panel("QueRen")["title"], "转生成功");
    const std::vector<std::string> done = lines("QueRen");
    ASSERT_GE(done.size(), 2U);
    EXPECT_EQ(done[0], "第1次转生");
    EXPECT_EQ(done[1], "永久获得：力量+10 敏捷+20 体质+5 智力+15");
    EXPECT_EQ(done.back(), "已回到初始之塔1层，自动闯关未开启，可在战斗页开启");
    // The rebirth's return to the main tab does not take the result away.
    EXPECT_TRUE(shown("QueRen"));
}

TEST_F(MainSceneTest, LogOutIsAskedAndRunsOnlyOnYes) {
    int quits = 0;
    // The callback counts instead of closing the program. It refers to a local variable while the
    // scene belongs to the fixture, so it must not run after this test body ends.
    AddLogOut(session_.scene(), [&quits] { ++quits; });
    press("QueRen.ask", {"StartMenu.LogOuts"});
    EXPECT_EQ(lines("QueRen"),
              (std::vector<std::string>{"当前进度会先保存", "然后退出账号并关闭游戏"}));
    press("QueRen.no");
    EXPECT_EQ(quits, 0);
    press("QueRen.ask", {"StartMenu.LogOuts"});
    press("QueRen.yes");
    EXPECT_EQ(quits, 1);
}

TEST_F(MainSceneTest, ADefeatShowsItsCardAndWhyTheClimbStopped) {
    EXPECT_EQ(panel("ZhanBai")["ziDongText"], "自动闯关未开启");
    DiTuData& place = player().diTuData;
    place.curMap = 10;
    place.curArea = 50;
    place.curNanDu = 8;
    press("Fight.ziDongFightToggle", {"on"});
    EXPECT_EQ(panel("ZhanBai")["ziDongText"], "自动闯关中");
    Fight& fight = session_.scene().get<Fight>();
    // Plays one second at a time and stops at the first defeat. The limit of 120 rounds keeps a
    // fight that is not lost from hanging the test; the assertion after the loop then fails.
    for (int i = 0; i < 120 && fight.defeats == 0; ++i) {
        session_.play(1, 0.02);
    }
    ASSERT_EQ(fight.defeats, 1);
    EXPECT_TRUE(shown("ZhanBai"));
    const nlohmann::json card = panel("ZhanBai");
    EXPECT_EQ(card["title"], "战斗失败");
    EXPECT_TRUE(card["lines"][0].get<std::string>().starts_with("击败你的是 "));
    EXPECT_TRUE(card["lines"][1].get<std::string>().starts_with("镇魔塔50层"));
    EXPECT_EQ(card["ziDongText"], "自动闯关已关闭：第50层战败");
    EXPECT_FALSE(card["ziDongOn"]);
    // Losing on floor 50 moves the player down to 49, while the card goes on naming the floor
    // where the defeat happened.
    EXPECT_EQ(place.curArea, 49);
    // A level-1 hero with nothing worn: forge and rebirth say what they wait for.
    EXPECT_EQ(card["tries"][0]["note"], "先穿上装备");
    EXPECT_TRUE(card["tries"][3]["locked"]);
    EXPECT_EQ(card["tries"][3]["note"], "100级开启（当前1级）");

    // The next victory puts the card away.
    fight.victories += 1;
    session_.play(0.1, 0.02);
    EXPECT_FALSE(shown("ZhanBai"));

    press("ZhanBai.QianWang", {"attributes"});
    EXPECT_EQ(session_.scene().get<UIQieHuan>().currentTab(), 3);
    // Forge opens the forge on the worn piece forged least.
    player().playerZhuangBeiLanData = {testing::Piece(0, 1, 2), testing::Piece(1, 1, 2)};
    // Puts the first piece ahead, so the forge has to pick the second. Taking simply the first
    // worn piece would fail here.
    player().playerZhuangBeiLanData[0]->zhuangBeiQiangHuaLv = 4;
    press("ZhanBai.QianWang", {"forge"});
    EXPECT_EQ(session_.scene().get<UIQieHuan>().currentTab(), 2);
    EXPECT_EQ(panel("DaZao")["open"], true);
    EXPECT_EQ(session_.scene().get<Equi>().data(), player().playerZhuangBeiLanData[1]);
    EXPECT_THROW(press("ZhanBai.QianWang", {"nowhere"}), ActionError);

    // Switching the climb on again replaces the defeat message.
    press("Fight.ziDongFightToggle", {"on"});
    EXPECT_EQ(panel("ZhanBai")["ziDongText"], "自动闯关中");
}

TEST_F(MainSceneTest, MenuCardsNameTheirLocks) {
    struct Case {
        float level;
        int64_t rebirths;
        bool rebirthLocked;
        std::string rebirthCondition;
        bool campaignLocked;
    };
    // Rebirth opens at level 100, and stays open at level 1 for a player with 4 rebirths, so level
    // alone does not decide it. The campaign goes by rebirths: still locked at 4, open at 5, both
    // at level 1.
    for (const Case& c : std::vector<Case>{{50, 0, true, "100级开启（当前50级）", true},
                                           {100, 0, false, "", true},
                                           {1, 4, false, "", true},
                                           {1, 5, false, "", false}}) {
        // The sum is just a label for failures; it differs in each case: 50, 100, 5 and 6.
        SCOPED_TRACE(c.level + c.rebirths);
        player().playerData.level = c.level;
        player().zhuanShengData.reincarnationCnt = c.rebirths;
        const nlohmann::json locks = panel("GongNengSuo");
        EXPECT_EQ(locks["OpenLimit.zhuanShengOpen"]["locked"], c.rebirthLocked);
        EXPECT_EQ(locks["OpenLimit.zhuanShengOpen"]["condition"], c.rebirthCondition);
        EXPECT_EQ(locks["OpenLimit.zhengZhanOpen"]["locked"], c.campaignLocked);
        EXPECT_EQ(locks["OpenLimit.shenQiOpen"]["condition"], "获得神器后开启");
        // The gate's own rule agrees with the card.
        session_.scene().presentation().takeTips();
        press("OpenLimit.zhuanShengOpen");
        const std::vector<std::string> tips = session_.scene().presentation().takeTips();
        // Compared in both directions: the refusal must appear when locked and be absent when
        // open.
        EXPECT_EQ(std::find(tips.begin(), tips.end(), "你还太弱小了\n请100级再来") != tips.end(),
                  c.rebirthLocked);
    }
}

}  // namespace
}  // namespace kelvora
