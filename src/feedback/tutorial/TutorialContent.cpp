#include "feedback/tutorial/TutorialManager.h"

namespace kelvora {

// Short texts that point at the real controls. An anchor names a control of
// the window (the fight screen's parts, or a panel control's object name);
// "panel" centres the step over the open panel.
std::vector<TutorialModule> AuthoredTutorialModules() {
    return {
        {"主界面新手教程",
         {{"欢迎来到试炼之塔！勇者会自动与怪物战斗。", "hero"},
          {"这里显示当前所在的塔、层数和难度。", "place"},
          {"战斗记录会实时滚动，留意暴击与闪避。", "log"},
          {"用这些按钮切换层数、塔和难度。", "nav"},
          {"打开自动闯关，胜利后自动前往下一层。", "toggles"},
          {"底部按钮可打开背包、属性等界面。", "tabs"}}},
        {"属性界面教程",
         {{"这里是勇者的全部属性，括号内为主线数值。", "attributePage"},
          {"切换到天赋页可查看天赋加成。", "attributePanel"}}},
        {"转生界面教程",
         {{"等级足够时可以转生，换取永久属性点。", "rebirthButton"},
          {"不满意随机属性？可以消耗次数重新随机。", "rebirthReroll"}}},
        {"背包界面教程",
         {{"装备和材料分两页存放，点击格子查看详情。", "equipGrid"},
          {"上方五个格子是已穿戴的装备。", "wornSlots"},
          {"一键出售可按评分批量卖出装备。", "sellRow"}}},
        {"装备详情界面教程",
         {{"这里显示装备的固定属性和随机词条。", "equipCiTiao"},
          {"点击穿上或替换来装备它，也可以出售或打造。", "equipMainButton"}}},
        {"材料详情界面教程", {{"材料用于打造和轮回，可在此查看数量与用途。", "materialDetail"}}},
        {"打造界面教程",
         {{"放入强化石可以强化装备，最高+15。", "forgeEnhance"},
          {"重铸会重新随机词条，进阶可提升品质。", "forgeReforge"}}},
        {"轮回界面教程",
         {{"轮回需要消耗材料，成功后装备品质会整体提升。", "samsaraStart"},
          {"轮回前后的品质分布在这里对比。", "samsaraNow"}}},
        {"图鉴界面教程",
         {{"击杀怪物会增加图鉴熟练度。", "codexTabs"}, {"未解锁的怪物显示为剪影。", "codexGrid"}}},
        {"图鉴详情界面教程", {{"图鉴升级后会永久提升对应属性。", "codexDetailBonus"}}},
        {"神器界面教程",
         {{"神器提供额外的属性增幅。", "artifactCount"},
          {"点击神器查看详情并升级。", "artifactList"}}},
        {"神器详情界面教程", {{"升级神器需要银币和神韵碎片。", "artifactUpgrade"}}},
        {"征战界面教程", {{"在这里挑战副本首领，获取稀有奖励。", "panel"}}},
        {"每日副本教程",
         {{"每日副本每天都有次数限制。", "dungeonRuns"},
          {"选择难度后开始挑战，难度越高奖励越多。", "dungeonDifficulty"}}},
    };
}

}  // namespace kelvora
