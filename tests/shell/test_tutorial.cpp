#include <gtest/gtest.h>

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
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    auto& actions = s.scene.actions();
    auto* tutorial = &s.get<TutorialManager>();
    s.scene.start();

    actions.press("TutorialManager.StartTutorial", {"打造界面教程"});
    ASSERT_EQ(tutorial->currentModule()->tutorialSteps.size(), 2U);
    actions.press("TutorialManager.ShowPreviousStep", {});
    EXPECT_EQ(tutorial->currentStep(), 0);  // nothing before the first step
    actions.press("TutorialManager.ShowNextStep", {});
    EXPECT_EQ(tutorial->currentStep(), 1);
    EXPECT_EQ(actions.panel("TutorialManager")["text"],
              tutorial->currentModule()->tutorialSteps[1].text);
    actions.press("TutorialManager.ShowPreviousStep", {});
    EXPECT_EQ(tutorial->currentStep(), 0);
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

    tutorial.StartTutorial("材料详情界面教程");
    ASSERT_EQ(tutorial.currentModule()->tutorialSteps.size(), 1U);
    tutorial.ShowNextStep();
    EXPECT_EQ(tutorial.currentModule(), nullptr);

    tutorial.StartTutorial("神器界面教程");
    tutorial.StartTutorial("神器界面");  // not an exact name
    EXPECT_EQ(tutorial.currentModule(), nullptr);
    EXPECT_TRUE(s.host.logged("未找到名为 神器界面 的教程模块！"));
    ASSERT_FALSE(s.host.logLines().empty());
    EXPECT_EQ(s.host.logLines().back().level, LogLevel::Warning);
}

TEST(Tutorial, EveryFlaggedModuleIsAuthoredAndOfferedOncePerSave) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    s.scene.start();
    auto& tutorial = s.get<TutorialManager>();
    ASSERT_EQ(tutorial.modules().size(), 14U);
    for (const auto& module : tutorial.modules()) {
        SCOPED_TRACE(module.moduleName);
        EXPECT_FALSE(module.tutorialSteps.empty());
        bool* flag = TutorialFlag(s.player.xinShouJiaoChengData, module.moduleName);
        ASSERT_NE(flag, nullptr);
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
}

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
