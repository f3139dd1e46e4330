#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/Resources.h"
#include "engine/Controller.h"

namespace kelvora {

// What a step or a module waits for before it goes on.
enum class TutorialWait {
    None,
    AutoClimbOn,  // the player switched the automatic climb on
    PieceInBag,   // the bag holds a piece of equipment
};

// One step of a tutorial: a short text and the control it points at (an
// anchor name the window resolves to a place on screen; empty centres it).
// A step that waits goes on by itself once the player has done it, and not
// before.
struct TutorialStep {
    std::string text;
    std::string anchor;
    TutorialWait wait = TutorialWait::None;
};

struct TutorialModule {
    std::string moduleName;
    std::vector<TutorialStep> tutorialSteps;
    // Offered only once this holds: until then its panel opens without it and
    // its flag stays unset.
    TutorialWait ready = TutorialWait::None;
};

// The authored modules. Panels whose flag names no module here (the
// material, codex and artifact details, the campaign) set the flag and show
// nothing: what they said is in the modules of their panels.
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

    void Update(float dt) override;

    void StartTutorial(const std::string& moduleName);
    void ShowNextStep();
    void ShowPreviousStep();
    // Ends the shown module at once and marks it done in the save.
    void Skip();

    // Whether the automatic climb is on; without it a step waiting for the
    // climb does not wait.
    void setAutoClimbCheck(std::function<bool()> check) { autoClimbOn_ = std::move(check); }
    bool met(TutorialWait wait) const;
    const TutorialModule* find(std::string_view moduleName) const;
    // The module by that name exists and may be offered now.
    bool ready(std::string_view moduleName) const;
    // The shown step waits for the player.
    bool waiting() const;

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

    const TutorialStep* step() const;

    std::vector<TutorialModule> tutorialModules_;
    std::function<bool()> autoClimbOn_;
    std::optional<size_t> current_;
    int currentStep_ = 0;
    bool targetParentShown_ = false;
};

// Starts a tutorial module the first time: the flag is set before it shows,
// so leaving it early never offers it again. A module not yet ready leaves
// the flag for a later opening; one that is not authored, or a scene without
// a tutorial manager, only sets the flag.
void StartTutorialOnce(Scene& scene, bool& flag, std::string_view moduleName);

}  // namespace kelvora
