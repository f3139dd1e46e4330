#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Controller.h"

namespace kelvora {

// The bottom tabs: switching closes every other top-level panel, and only
// the fight tab (1) keeps the monster-death sound.
class UIQieHuan : public Controller {
  public:
    // `goList` are the top-level panels; `tabPanels[x - 1]` is the panel of
    // tab x (empty: the tab shows the fight screen itself).
    explicit UIQieHuan(Scene& scene);
    UIQieHuan(Scene& scene, std::vector<std::string> goList, std::vector<std::string> tabPanels);

    void CloseOtherUI(int x);
    // What a tab button does: close the others, then open its own panel.
    void SwitchTab(int x);
    const std::string& tabPanel(int x) const;
    const std::vector<std::string>& goList() const { return goList_; }
    // The tab whose panel is shown, or the fight tab (1) once it is hidden.
    int currentTab() const { return currentTab_; }

  private:
    std::vector<std::string> goList_;
    std::vector<std::string> tabPanels_;
    int currentTab_ = 1;
};

// Hides a panel's sub-panels when its close button is pressed or whenever
// the panel itself is hidden.
class CloseZiJieMian : public Controller {
  public:
    explicit CloseZiJieMian(Scene& scene);
    CloseZiJieMian(Scene& scene, std::map<std::string, std::vector<std::string>> ziJieMian);
    void Close(const std::string& panel);

  private:
    std::map<std::string, std::vector<std::string>> ziJieMian_;
};

}  // namespace kelvora
