/*
 * Exercises the attribute panel in a complete game session, pressing its actions and comparing the
 * texts it then reports. The cases change the saved record directly, rebuild the main-line record
 * where its column matters, and press refresh again. They cover the two value columns, rounding,
 * the talent page with and without data, and the tutorial that runs on the first opening.
 */
#include <gtest/gtest.h>

#include "attributes/PlayerAllAttribute.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "feedback/tutorial/TutorialManager.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

class AttributePanelTest : public ::testing::Test {
  protected:
    // A fixed seed and a fixed start time make the runs repeatable, and one short frame is played
    // before a test touches the scene.
    AttributePanelTest()
        : host_(dir_.path(), std::make_unique<Pcg32Random>(1),
                DateTime::parse("2026-03-01T12:00:00").value()),
          session_(host_, loadTables(KELVORA_TABLES_DIR)) {
        session_.frame(0.05);
    }
    Scene& scene() { return session_.scene(); }
    PlayerSaveData& player() { return SavedPlayer(scene()); }
    // Returns the panel as it stands after the action, so an expectation reads the result of that
    // very press.
    nlohmann::json press(const std::string& action) {
        scene().actions().press(action, {});
        return scene().actions().panel("PlayerAttributePanel");
    }
    // The main-line record as the next pause between encounters rebuilds it.
    void rebuildMainLine() {
        scene().get<Fight>().player->InitZhuXian(scene().get<PlayerAllAttribute>());
    }

    // Declaration order matters: the host is built on the directory's path and the session on the
    // host, and destruction runs the other way round.
    testing::TempDir dir_;
    ManualHost host_;
    GameSession session_;
};

TEST_F(AttributePanelTest, NewSaveShowsDefaultsInBothColumnsAndZeroAmplifications) {
    const nlohmann::json v = press("PlayerAttributePanel.RefreshAttributePanel");
    EXPECT_EQ(v["levelText"], "等级:1");
    EXPECT_EQ(v["attackText"], "攻击力:20(20)");
    EXPECT_EQ(v["pDefText"], "魔法防御:5(5)");
    EXPECT_EQ(v["DefText"], "物理防御:5(5)");
    EXPECT_EQ(v["maxHPText"], "生命值:100(100)");
    EXPECT_EQ(v["attackIntervalText"], "攻击速度:1(1)s/次");
    EXPECT_EQ(v["criticalDamageText"], "暴击伤害:150.0(150.0)%");
    EXPECT_EQ(v["hitRateText"], "命中率:100.0(100.0)%");
    EXPECT_EQ(v["criticalRateText"], "暴击率:0.0(0.0)%");
    EXPECT_EQ(v["yiJieSTRZengFuText"], "一阶力量增幅:0.00%");
    EXPECT_EQ(v["erJieINTZengFuText"], "二阶智力增幅:0.00%");
    EXPECT_EQ(v["yiJieExpZengFuText"], "一阶经验增幅:0.0%");
    EXPECT_TRUE(v["shuXingGo"]);
    EXPECT_FALSE(v["tianFuGo"]);
}

TEST_F(AttributePanelTest, LevelsCountOnlyInTheMainLineColumnAfterARebuild) {
    // Ten level-ups of +5 attack each, as the victories pay them.
    player().playerData.level = 11;
    // 20 at the start plus 10 level-ups of 5 gives 70.
    player().playerData.attack = 70;
    // The main-line column still reads 20, because the fight's record has not been rebuilt from
    // the changed save.
    EXPECT_EQ(press("PlayerAttributePanel.RefreshAttributePanel")["attackText"], "攻击力:20(20)");
    rebuildMainLine();
    const nlohmann::json v = press("PlayerAttributePanel.RefreshAttributePanel");
    EXPECT_EQ(v["levelText"], "等级:11");
    EXPECT_EQ(v["attackText"], "攻击力:20(70)");
}

TEST_F(AttributePanelTest, WholeNumbersRoundHalvesToEven) {
    // 2.5 and 3.5 are exact in binary, so they are true halves. Rounding halves up would print 3
    // for the first; 2.4 checks ordinary rounding down.
    const struct {
        float points;
        const char* text;
    } cases[] = {{2.5F, "力量:2(2)"}, {3.5F, "力量:4(4)"}, {2.4F, "力量:2(2)"}};
    for (const auto& c : cases) {
        player().zhuanShengData.zhuanShengSTR = c.points;
        rebuildMainLine();
        EXPECT_EQ(press("PlayerAttributePanel.RefreshAttributePanel")["STRText"], c.text)
            << c.points;
    }
}

TEST_F(AttributePanelTest, TalentPageShowsTheCountsAndAMissingRecordAsZero) {
    player().talentData->AllPoints = 3;
    player().talentData->ShenYuPoints = 1;
    nlohmann::json v = press("PlayerAttributePanel.RefreshTianFuPanel");
    EXPECT_EQ(v["allTianFuPointsText"], "总天赋点:3");
    EXPECT_EQ(v["shenYuTianFuPointsText"], "未分配天赋点:1");
    EXPECT_FALSE(v["shuXingGo"]);
    EXPECT_TRUE(v["tianFuGo"]);
    // Frees the talent record itself, so the refresh has to cope with a null pointer rather than
    // with zero counts.
    player().talentData.reset();
    v = press("PlayerAttributePanel.RefreshTianFuPanel");
    EXPECT_EQ(v["allTianFuPointsText"], "总天赋点:0");
}

TEST_F(AttributePanelTest, FirstOpeningStartsItsTutorialOnce) {
    auto& tutorial = scene().get<TutorialManager>();
    tutorial.Skip();  // the main screen's, which waits for the automatic climb
    press("PlayerAttributePanel.OnEnable");
    ASSERT_NE(tutorial.currentModule(), nullptr);
    // The flag lives in the saved record and is set on opening, before the steps have been played.
    EXPECT_TRUE(player().xinShouJiaoChengData.shuXingJieMianJiaoCheng);
    // Plays the tutorial to its end, so that a module found after the second opening could only be
    // a new one.
    while (tutorial.currentModule() != nullptr) {
        tutorial.ShowNextStep();
    }
    press("PlayerAttributePanel.OnEnable");
    EXPECT_EQ(tutorial.currentModule(), nullptr);
}

}  // namespace
}  // namespace kelvora
