/*
 * Holds the fixed lists that describe the main screen and adds the controllers that run it to a
 * scene. The lists are built from code, with no state of their own. The close list is derived from
 * the tab list so that the two cannot drift apart, and the click-button list is the default that
 * SoundManager attaches its click listeners to when it starts.
 */
#include "feedback/panels/ShellControllers.h"

#include <map>
#include <memory>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "feedback/confirm/QueRen.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/panels/PanelSwitching.h"
#include "feedback/panels/Profile.h"
#include "feedback/sound/SoundManager.h"
#include "feedback/tutorial/TutorialManager.h"

namespace kelvora {

const std::vector<std::string>& TabPanels() {
    // The position is the tab: index 0 is tab 1, blank because it opens no panel, and index 1 is
    // BeiBao. Inserting or reordering entries moves the tabs.
    static const std::vector<std::string> kTabs = {"", "BeiBao", "ShuXing", "GongNeng",
                                                   "ShangDian"};
    return kTabs;
}

std::vector<std::string> DefaultGoList() {
    std::vector<std::string> goList;
    for (const auto& panel : TabPanels()) {
        // The blank entry names no panel, so it is left out of the panels to close.
        if (!panel.empty()) {
            goList.push_back(panel);
        }
    }
    // These have no tab, so the loop cannot find them; with the four tab panels the list holds
    // seven names.
    goList.insert(goList.end(), {"SheZhi", "GeRenXinXi", "LiXianShouYi"});
    return goList;
}

std::map<std::string, std::vector<std::string>> DefaultSubPanels() {
    // A tab's own windows close with it: the bag's detail views and forge,
    // the function menu's feature panels, the shop's sign-in, video and
    // gift-code windows.
    return {{"GeRenXinXi", {"NickName"}},
            {"SheZhi", {"GuanYu", "CunDangMa"}},
            {"BeiBao", {"ZhuangBeiXiangQing", "CaiLiaoXiangQing", "DaZao"}},
            {"GongNeng",
             {"zhuanShengJieMian", "LunHui", "Contribute", "shenQiJieMian", "zhengZhanJieMian",
              "MeiRiFuBen", "TuJian", "ChengJiu"}},
            {"ShangDian", {"Sign", "RewardedAdsButton", "LiBao"}}};
}

std::vector<std::string> DefaultClickButtons() {
    return {"Maps.nextNanDu",
            "Maps.beforeNanDu",
            "Maps.nextProgress",
            "Maps.beforeProgress",
            "Maps.nextMap",
            "Maps.beforeMap",
            "UIQieHuan.SwitchTab",
            "Const.PlayOpenAnimation",
            "Const.PlayCloseAnimation",
            "Voice.setVoice",
            "NickName.resetName",
            "TutorialManager.ShowNextStep",
            "TutorialManager.ShowPreviousStep"};
}

void addShellControllers(Scene& scene, const ShellOptions& options) {
    // The test is for presence, not value, so a seed of 0 still builds a seeded source; only a
    // missing seed passes null.
    scene.add<TeXiaoManager>(
        options.cosmeticSeed ? std::make_unique<Pcg32Random>(*options.cosmeticSeed) : nullptr);
    scene.add<PanelAnimation>();
    scene.add<QueRen>();
    scene.add<SoundManager>();
    scene.add<Voice>();
    scene.add<Setting>();
    scene.add<TutorialManager>();
    scene.add<UIQieHuan>();
    scene.add<CloseZiJieMian>();
    scene.add<NickName>();
    scene.add<GeRenXinXi>();
}

}  // namespace kelvora
