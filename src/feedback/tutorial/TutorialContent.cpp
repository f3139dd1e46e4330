#include "feedback/tutorial/TutorialManager.h"

namespace kelvora {

// Short texts that point at the real controls. An anchor names a control of
// the window (the fight screen's parts, or a panel control's object name);
// "panel" centres the step over the open panel.
std::vector<TutorialModule> AuthoredTutorialModules() {
    using enum TutorialWait;
    return {
        {"主界面新手教程",
         {{"欢迎来到试炼之塔！勇者会自动与怪物战斗。", "hero"},
          {"这里显示当前所在的塔、层数和难度。", "place"},
          {"战斗记录会实时滚动，留意暴击与闪避。", "log"},
          {"用这些按钮切换层数、塔和难度。", "nav"},
          {"打开自动闯关，胜利后自动前往下一层。", "ziDongFightToggle", AutoClimbOn},
          {"底部按钮可打开背包、属性等界面。", "tabs"}}},
        // Talents give nothing yet: the attribute tutorial keeps to the
        // attribute page.
        {"属性界面教程", {{"这里是勇者的全部属性，括号内为主线数值。", "attributePage"}}},
        {"转生界面教程",
         {{"等级足够时可以转生，换取永久属性点。", "rebirthButton"},
          {"不满意随机属性？可以消耗次数重新随机。", "rebirthReroll"}}},
        // Shown once a piece has dropped, so the cells it explains are there.
        {"背包界面教程",
         {{"装备和材料分两页存放，点击格子查看详情。", "equipGrid"},
          {"上方五个格子是已穿戴的装备。", "wornSlots"},
          {"一键出售可按评分批量卖出装备。", "sellRow"}},
         PieceInBag},
        {"装备详情界面教程",
         {{"这里显示装备的固定属性和随机词条。", "equipCiTiao"},
          {"点击穿上或替换来装备它，也可以出售或打造。", "equipMainButton"}}},
        {"打造界面教程",
         {{"放入强化石可以强化装备，最高+15。", "forgeEnhance"},
          {"重铸会重新随机词条，进阶可提升品质。", "forgeReforge"}}},
        {"轮回界面教程",
         {{"轮回需要消耗材料，成功后装备品质会整体提升。", "samsaraStart"},
          {"轮回前后的品质分布在这里对比。", "samsaraNow"}}},
        {"图鉴界面教程",
         {{"击杀怪物会增加图鉴熟练度，未解锁的怪物显示为剪影。", "codexGrid"},
          {"点击怪物查看图鉴，升级后永久提升对应属性。", "codexTabs"}}},
        {"神器界面教程",
         {{"点击神器查看详情，消耗银币和神韵碎片升级，获得额外的属性增幅。", "artifactList"}}},
        {"每日副本教程",
         {{"每日副本每天都有次数限制。", "dungeonRuns"},
          {"选择难度后开始挑战，难度越高奖励越多。", "dungeonDifficulty"}}},
    };
}

}  // namespace kelvora
