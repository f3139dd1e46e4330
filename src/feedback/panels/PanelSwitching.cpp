/*
 * Switches between the top-level panels and closes sub-panels along with their owner. Both
 * controllers hook into PanelAnimation's hidden listeners, so they react to any hide, whoever
 * caused it. A tab switch hides the whole list first, which sets off those listeners, and only
 * then records and opens the new tab.
 */
#include "feedback/panels/PanelSwitching.h"

#include "engine/Scene.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/panels/ShellControllers.h"

namespace kelvora {

UIQieHuan::UIQieHuan(Scene& scene) : UIQieHuan(scene, DefaultGoList(), TabPanels()) {}

UIQieHuan::UIQieHuan(Scene& scene, std::vector<std::string> goList,
                     std::vector<std::string> tabPanels)
    : Controller(scene), goList_(std::move(goList)), tabPanels_(std::move(tabPanels)) {
    // The lit tab follows the shown panel: once the current tab's panel is
    // hidden (its ×, another window closing it) the fight screen is current.
    auto& panels = scene.get<PanelAnimation>();
    for (size_t i = 0; i < tabPanels_.size(); ++i) {
        if (!tabPanels_[i].empty()) {
            // Tabs count from 1, so index 2 is tab 3. Hiding a panel of a tab that is not current
            // changes nothing. The listener holds this and PanelAnimation offers no removal, so
            // this controller must live as long as panels can be hidden.
            panels.onHidden(tabPanels_[i], [this, tab = static_cast<int>(i) + 1] {
                if (currentTab_ == tab) {
                    currentTab_ = 1;
                }
            });
        }
    }
    scene.actions().add("UIQieHuan.CloseOtherUI", [this](const ActionArgs& args) {
        CloseOtherUI(ActionRegistry::argInt(args, 0));
    });
    scene.actions().add("UIQieHuan.SwitchTab", [this](const ActionArgs& args) {
        SwitchTab(ActionRegistry::argInt(args, 0));
    });
}

void UIQieHuan::CloseOtherUI(int x) {
    if (auto* effects = scene().find<TeXiaoManager>()) {
        effects->MuteAudioSource2(x != 1);
    }
    auto& panels = scene().get<PanelAnimation>();
    // Hides every listed panel, the one of tab x included; x only decides the muting.
    for (const auto& panel : goList_) {
        panels.hide(panel);
    }
}

void UIQieHuan::SwitchTab(int x) {
    CloseOtherUI(x);
    // Must follow CloseOtherUI: pressing tab 3 while it is current hides its panel, and the
    // listener sets the tab back to 1 before this line makes it 3 again.
    currentTab_ = x;
    if (const std::string& own = tabPanel(x); !own.empty()) {
        scene().get<PanelAnimation>().PlayOpenAnimation(own);
    }
}

const std::string& UIQieHuan::tabPanel(int x) const {
    // Static, so the returned reference stays valid for tabs without an entry. With four tabs, x =
    // 4 reads index 3, while 0 and 5 end here.
    static const std::string kNone;
    if (x < 1 || static_cast<size_t>(x) > tabPanels_.size()) {
        return kNone;
    }
    return tabPanels_[static_cast<size_t>(x - 1)];
}

CloseZiJieMian::CloseZiJieMian(Scene& scene) : CloseZiJieMian(scene, DefaultSubPanels()) {}

CloseZiJieMian::CloseZiJieMian(Scene& scene,
                               std::map<std::string, std::vector<std::string>> ziJieMian)
    : Controller(scene), ziJieMian_(std::move(ziJieMian)) {
    auto& panels = scene.get<PanelAnimation>();
    for (const auto& [panel, subs] : ziJieMian_) {
        panels.onHidden(panel, [this, name = panel] { Close(name); });
    }
    scene.actions().add("CloseZiJieMian.Close", [this](const ActionArgs& args) {
        Close(ActionRegistry::argString(args, 0));
    });
}

// Hides the sub-panels but not the panel itself. A sub-panel that has its own entry closes its
// subs in turn through its listener. Hiding notifies even when a panel is already hidden, so the
// map must hold no cycle, or this would never end.
void CloseZiJieMian::Close(const std::string& panel) {
    const auto it = ziJieMian_.find(panel);
    if (it == ziJieMian_.end()) {
        return;
    }
    auto& panels = scene().get<PanelAnimation>();
    for (const auto& sub : it->second) {
        panels.hide(sub);
    }
    scene().info("关闭GO");
}

}  // namespace kelvora
