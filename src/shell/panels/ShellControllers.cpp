/*
 * Assembles the shell's controllers into a scene and defines the list of tab panels they share.
 * UIQieHuan receives that list twice: once whole, and once as part of a longer list of names
 * without the empty entry.
 */
#include "shell/panels/ShellControllers.h"

#include <map>
#include <memory>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "shell/effects/PanelAnimation.h"
#include "shell/effects/TeXiaoManager.h"
#include "shell/panels/PanelSwitching.h"
#include "shell/panels/Profile.h"
#include "shell/sound/SoundManager.h"
#include "shell/tutorial/TutorialManager.h"

namespace kelvora {

// The first entry is deliberately kept empty, so "BeiBao" sits at index 1; code that needs real
// panel names has to skip it, as addShellControllers does.
const std::vector<std::string>& TabPanels() {
    static const std::vector<std::string> kTabs = {"", "BeiBao", "ShuXing", "GongNeng",
                                                   "ShangDian"};
    return kTabs;
}

void addShellControllers(Scene& scene, const ShellOptions& options) {
    scene.add<PanelAnimation>();
    // Buttons that click; panels that play their own click are not listed.
    scene.add<SoundManager>(std::vector<std::string>{
        "Maps.nextNanDu", "Maps.beforeNanDu", "Maps.nextProgress", "Maps.beforeProgress",
        "Maps.nextMap", "Maps.beforeMap", "UIQieHuan.SwitchTab", "Const.PlayOpenAnimation",
        "Const.PlayCloseAnimation", "Voice.setVoice", "NickName.resetName",
        "TutorialManager.ShowNextStep", "TutorialManager.ShowPreviousStep"});
    scene.add<Voice>();
    scene.add<Setting>();
    // The manager gets its own generator, so a given cosmeticSeed yields the same random sequence
    // in each run.
    scene.add<TeXiaoManager>(std::make_unique<Pcg32Random>(options.cosmeticSeed));
    std::vector<std::string> goList;
    // Five entries lose the empty one, and the two names added after the loop bring the list to
    // six.
    for (const auto& panel : TabPanels()) {
        if (!panel.empty()) {
            goList.push_back(panel);
        }
    }
    goList.insert(goList.end(), {"SheZhi", "GeRenXinXi"});
    scene.add<UIQieHuan>(goList, TabPanels());
    scene.add<CloseZiJieMian>(
        std::map<std::string, std::vector<std::string>>{{"GeRenXinXi", {"NickName"}}});
    scene.add<NickName>();
    scene.add<GeRenXinXi>();
    scene.add<TutorialManager>();
}

}  // namespace kelvora
