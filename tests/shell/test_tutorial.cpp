/*
 * Follows tutorial modules from the moment they are offered until they end: by stepping past the
 * last step, by skipping, or by being replaced. Two pieces of state matter throughout, the module
 * currently shown in TutorialManager and a flag per module in the player record that says it has
 * been offered. StartTutorial shows a module whatever its flag says, while StartOnce and
 * StartTutorialOnce consult the flag and set it. Since start itself offers the main-screen module,
 * most tests set that flag beforehand to begin with no module shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/records/Items.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/tutorial/TutorialManager.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::ShellScene;

TEST(Tutorial, MainScreenTutorialStartsOnceAndFlagIsSetFirst) {
    ShellScene fresh;
    fresh.scene.start();
    auto& tutorial = fresh.get<TutorialManager>();
    ASSERT_NE(tutorial.currentModule(), nullptr);
    EXPECT_EQ(tutorial.currentModule()->moduleName, "主界面新手教程");
    // The flag is already set while the first module is still on screen, so leaving the game
    // halfway does not bring the tutorial back.
    EXPECT_TRUE(fresh.player.xinShouJiaoChengData.zhuJieMianJiaoCheng);
    EXPECT_TRUE(tutorial.overlayShown());

    // A save that has seen it (flag saved) never shows it again.
    ShellScene seen;
    seen.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    seen.scene.start();
    EXPECT_EQ(seen.get<TutorialManager>().currentModule(), nullptr);
    EXPECT_FALSE(seen.get<TutorialManager>().overlayShown());
}

TEST(Tutorial, StepsForwardBackAndEnds) {
    ShellScene s;
    // Keeps the main-screen tutorial from opening at start, where it would already be the current
    // module.
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    auto& actions = s.scene.actions();
    auto* tutorial = &s.get<TutorialManager>();
    s.scene.start();

    actions.press("TutorialManager.StartTutorial", {"打造界面教程"});
    ASSERT_EQ(tutorial->currentModule()->tutorialSteps.size(), 2U);
    EXPECT_FALSE(actions.panel("TutorialManager")["previous"].get<bool>());
    actions.press("TutorialManager.ShowPreviousStep", {});
    EXPECT_EQ(tutorial->currentStep(), 0);  // nothing before the first step
    actions.press("TutorialManager.ShowNextStep", {});
    EXPECT_EQ(tutorial->currentStep(), 1);
    EXPECT_TRUE(actions.panel("TutorialManager")["previous"].get<bool>());
    EXPECT_EQ(actions.panel("TutorialManager")["text"],
              tutorial->currentModule()->tutorialSteps[1].text);
    actions.press("TutorialManager.ShowPreviousStep", {});
    EXPECT_EQ(tutorial->currentStep(), 0);
    // From step 0 of two, the first press reaches step 1 and the second goes past the end, which
    // closes the module and the overlay.
    actions.press("TutorialManager.ShowNextStep", {});
    actions.press("TutorialManager.ShowNextStep", {});
    EXPECT_EQ(tutorial->currentModule(), nullptr);
    EXPECT_FALSE(tutorial->overlayShown());
    EXPECT_TRUE(s.host.logged("教程模块 打造界面教程 已完成！"));
    EXPECT_FALSE(actions.panel("TutorialManager")["shown"].get<bool>());

    // With none shown the buttons do nothing.
    actions.press("TutorialManager.ShowNextStep", {});
    EXPECT_EQ(tutorial->currentModule(), nullptr);
}

TEST(Tutorial, OneStepModuleEndsOnFirstNextAndUnknownNameWarns) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    s.scene.start();
    auto& tutorial = s.get<TutorialManager>();

    tutorial.StartTutorial("属性界面教程");
    ASSERT_EQ(tutorial.currentModule()->tutorialSteps.size(), 1U);
    tutorial.ShowNextStep();
    EXPECT_EQ(tutorial.currentModule(), nullptr);

    // A known module is started first to show that an unknown name does more than warn: the module
    // that was running is gone afterwards as well.
    tutorial.StartTutorial("神器界面教程");
    tutorial.StartTutorial("神器界面");  // not an exact name
    EXPECT_EQ(tutorial.currentModule(), nullptr);
    EXPECT_TRUE(s.host.logged("未找到名为 神器界面 的教程模块！"));
    ASSERT_FALSE(s.host.logLines().empty());
    EXPECT_EQ(s.host.logLines().back().level, LogLevel::Warning);
}

// Goes through all the modules in one scene, so each StartOnce also has to take over from the
// module the previous round left running.
TEST(Tutorial, EveryModuleIsOfferedOncePerSaveAndUnauthoredFlagsShowNothing) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    // The bag tutorial is held back while the bag is empty, so without this piece its round would
    // fail.
    s.player.playerZhuangBeiBeiBaoLanData.push_back(std::make_shared<ZhuangBeiData>());
    s.scene.start();
    auto& tutorial = s.get<TutorialManager>();
    ASSERT_EQ(tutorial.modules().size(), 10U);
    for (const auto& module : tutorial.modules()) {
        SCOPED_TRACE(module.moduleName);
        bool* flag = TutorialFlag(s.player.xinShouJiaoChengData, module.moduleName);
        ASSERT_NE(flag, nullptr);
        for (const auto& step : module.tutorialSteps) {
            // Every step rings a control; talents give nothing yet.
            EXPECT_NE(step.anchor, "");
            EXPECT_NE(step.anchor, "panel");
            EXPECT_EQ(step.text.find("天赋"), std::string::npos);
        }
        // Its flag was set above, so the check for an unset flag does not apply to it.
        if (module.moduleName == "主界面新手教程") {
            continue;
        }
        EXPECT_FALSE(*flag);
        tutorial.StartOnce(module.moduleName);
        EXPECT_TRUE(*flag);
        ASSERT_NE(tutorial.currentModule(), nullptr);
        EXPECT_EQ(tutorial.currentModule()->moduleName, module.moduleName);
        // Leaving early and opening the panel again shows nothing.
        tutorial.StartTutorial("主界面新手教程");
        tutorial.StartOnce(module.moduleName);
        EXPECT_EQ(tutorial.currentModule()->moduleName, "主界面新手教程");
    }
    // The detail views and the campaign said nothing a panel's own tutorial
    // does not: opening them marks their flag and shows nothing, silently.
    tutorial.Skip();
    for (const char* name :
         {"材料详情界面教程", "图鉴详情界面教程", "神器详情界面教程", "征战界面教程"}) {
        SCOPED_TRACE(name);
        bool* flag = TutorialFlag(s.player.xinShouJiaoChengData, name);
        ASSERT_NE(flag, nullptr);
        StartTutorialOnce(s.scene, *flag, name);
        EXPECT_TRUE(*flag);
        EXPECT_EQ(tutorial.currentModule(), nullptr);
        EXPECT_FALSE(s.host.logged(std::string("未找到名为 ") + name + " 的教程模块！"));
    }
}

// The flag must stay unset when the tutorial is held back. If the first, fruitless call used it
// up, the second call with a piece in the bag would show nothing.
TEST(Tutorial, BagTutorialWaitsForAPieceInTheBag) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    s.scene.start();
    auto& tutorial = s.get<TutorialManager>();
    bool& flag = s.player.xinShouJiaoChengData.beiBaoJieMianJiaoCheng;

    StartTutorialOnce(s.scene, flag, "背包界面教程");  // an empty bag: no cells to explain
    EXPECT_FALSE(flag);
    EXPECT_EQ(tutorial.currentModule(), nullptr);

    s.player.playerZhuangBeiBeiBaoLanData.push_back(std::make_shared<ZhuangBeiData>());
    StartTutorialOnce(s.scene, flag, "背包界面教程");
    EXPECT_TRUE(flag);
    ASSERT_NE(tutorial.currentModule(), nullptr);
    EXPECT_EQ(tutorial.currentModule()->moduleName, "背包界面教程");
}

TEST(Tutorial, AutoClimbStepWaitsUntilTheClimbIsOn) {
    ShellScene s;
    bool climbing = false;
    auto& tutorial = s.get<TutorialManager>();
    // The check captures the local variable by reference, so changing climbing later alters the
    // answer the tutorial gets without another call here.
    tutorial.setAutoClimbCheck([&climbing] { return climbing; });
    auto& actions = s.scene.actions();
    s.scene.start();
    ASSERT_NE(tutorial.currentModule(), nullptr);
    const auto& steps = tutorial.currentModule()->tutorialSteps;
    // The step is found by its wait condition rather than by a fixed index, so steps can be added
    // before it without changing the test.
    int climbStep = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].wait == TutorialWait::AutoClimbOn) {
            climbStep = static_cast<int>(i);
        }
    }
    // The step needs one before it, so that ordinary stepping is covered, and one after it, for
    // the tutorial to move on to.
    ASSERT_GT(climbStep, 0);
    ASSERT_LT(climbStep + 1, static_cast<int>(steps.size()));
    // The loop ends only if every press advances the tutorial, so a second waiting step placed
    // before this one would keep it running forever.
    while (tutorial.currentStep() < climbStep) {
        EXPECT_FALSE(actions.panel("TutorialManager")["waiting"].get<bool>());
        actions.press("TutorialManager.ShowNextStep", {});
    }

    // "Next" does not pass it, nor do frames, while the climb is off.
    actions.press("TutorialManager.ShowNextStep", {});
    s.play(1.0);
    EXPECT_EQ(tutorial.currentStep(), climbStep);
    const auto panel = actions.panel("TutorialManager");
    EXPECT_TRUE(panel["waiting"].get<bool>());
    EXPECT_EQ(panel["anchor"], "ziDongFightToggle");
    EXPECT_FALSE(panel["waitText"].get<std::string>().empty());

    climbing = true;
    // No button is pressed here: once the check returns true, playing frames is enough to move to
    // the next step.
    s.play(0.1);
    EXPECT_EQ(tutorial.currentStep(), climbStep + 1);
    EXPECT_FALSE(actions.panel("TutorialManager")["waiting"].get<bool>());
}

TEST(Tutorial, SkipEndsTheModuleAndMarksItDone) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    s.scene.start();
    auto& tutorial = s.get<TutorialManager>();
    auto& actions = s.scene.actions();

    // StartTutorial leaves the flag alone, which makes the later check meaningful: it is Skip that
    // sets it, and StartOnce then finds the module done.
    actions.press("TutorialManager.StartTutorial", {"打造界面教程"});  // its flag still unset
    actions.press("TutorialManager.Skip", {});
    EXPECT_EQ(tutorial.currentModule(), nullptr);
    EXPECT_FALSE(tutorial.overlayShown());
    EXPECT_TRUE(s.player.xinShouJiaoChengData.daZaoJieMianJiaoCheng);
    EXPECT_TRUE(s.host.logged("教程模块 打造界面教程 已跳过！"));
    tutorial.StartOnce("打造界面教程");
    EXPECT_EQ(tutorial.currentModule(), nullptr);

    actions.press("TutorialManager.Skip", {});  // with none shown, nothing
    EXPECT_EQ(tutorial.currentModule(), nullptr);
}

// A subsystem can ask for a tutorial without knowing TutorialManager: it emits a Panel event with
// the module's name and "tutorial", and TeXiaoManager starts the module when it absorbs the event.
// The module is current as soon as absorb returns, with no frame played. The bag gets no piece in
// this test, so the wait for one does not hold back a request made this way.
TEST(Tutorial, PanelEventsFromOtherSubsystemsReachTheOverlay) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    s.scene.start();
    s.scene.presentation().emit({PresentationKind::Panel, "背包界面教程", "tutorial"});
    s.get<TeXiaoManager>().absorb(s.scene.presentation().take());
    ASSERT_NE(s.get<TutorialManager>().currentModule(), nullptr);
    EXPECT_EQ(s.get<TutorialManager>().currentModule()->moduleName, "背包界面教程");
}

}  // namespace
}  // namespace kelvora
