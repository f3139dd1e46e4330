#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/Resources.h"
#include "engine/Controller.h"

namespace kelvora {

// One step of a tutorial: a short text and the control it points at (an
// anchor name the window resolves to a place on screen; empty centres it).
struct TutorialStep {
    std::string text;
    std::string anchor;
};

struct TutorialModule {
    std::string moduleName;
    std::vector<TutorialStep> tutorialSteps;
};

// The fourteen authored modules, one per main panel.
std::vector<TutorialModule> AuthoredTutorialModules();

// The flag in the tutorial record that guards a module; none for a name no
// panel uses.
bool* TutorialFlag(XinShouJiaoChengData& flags, const std::string& moduleName);

// Shows one tutorial module at a time, step by step, over the screen.
class TutorialManager : public Controller {
  public:
    explicit TutorialManager(Scene& scene) : TutorialManager(scene, AuthoredTutorialModules()) {}
    TutorialManager(Scene& scene, std::vector<TutorialModule> modules);
    // The main screen's own tutorial, once per save.
    void Start() override;

    void StartTutorial(const std::string& moduleName);
    void ShowNextStep();
    void ShowPreviousStep();

    // The panel-side pattern: set the flag first, then start the module, so
    // leaving early never offers it again.
    void StartOnce(const std::string& moduleName);

    const TutorialModule* currentModule() const;
    int currentStep() const { return currentStep_; }
    bool overlayShown() const { return targetParentShown_; }
    const std::vector<TutorialModule>& modules() const { return tutorialModules_; }
    nlohmann::json PanelJson() const;

  private:
    void endTutorial();

    std::vector<TutorialModule> tutorialModules_;
    std::optional<size_t> current_;
    int currentStep_ = 0;
    bool targetParentShown_ = false;
};

// Starts a tutorial module the first time: the flag is set before it shows,
// so leaving it early never offers it again. Without a tutorial manager in
// the scene only the flag is set.
void StartTutorialOnce(Scene& scene, bool& flag, std::string_view moduleName);

}  // namespace kelvora
