/*
 * Runs the tutorial overlay: it picks a module by name, moves through its steps and records in the
 * save which modules have been offered. The position is current_ plus currentStep_, and ending or
 * skipping clears both and hides the overlay. StartOnce and StartTutorialOnce guard a module with
 * its saved flag and then hand over to StartTutorial, which does not look at the flag. Update
 * moves past a waiting step once its condition holds, while the buttons go through ShowNextStep
 * and ShowPreviousStep.
 */
#include "feedback/tutorial/TutorialManager.h"

#include "core/json/ViewJson.h"
#include "core/save/PlayerManager.h"
#include "engine/Scene.h"

namespace kelvora {

// Returns a pointer into the record passed in, so writing through it changes that record. It is
// valid only as long as the record is.
bool* TutorialFlag(XinShouJiaoChengData& f, const std::string& moduleName) {
    struct Row {
        const char* name;
        bool XinShouJiaoChengData::*flag;
    };
    using X = XinShouJiaoChengData;
    // Names are matched as exact text, so a module renamed in the authored content must be renamed
    // here too, or StartOnce will ignore it. Some rows have no authored module; their flag is set
    // and nothing is shown.
    static const Row kRows[] = {
        {"主界面新手教程", &X::zhuJieMianJiaoCheng},
        {"属性界面教程", &X::shuXingJieMianJiaoCheng},
        {"转生界面教程", &X::zhuanShengJieMianJiaoCheng},
        {"背包界面教程", &X::beiBaoJieMianJiaoCheng},
        {"装备详情界面教程", &X::zhuangBeiXiangQingJieMianJiaoCheng},
        {"材料详情界面教程", &X::caiLiaoXiangQingJieMianJiaoCheng},
        {"打造界面教程", &X::daZaoJieMianJiaoCheng},
        {"轮回界面教程", &X::lunHuiJieMianJiaoCheng},
        {"图鉴界面教程", &X::tuJianJieMianJiaoCheng},
        {"图鉴详情界面教程", &X::tuJianXiangQingJieMianJiaoCheng},
        {"神器界面教程", &X::shenQiJieMianJiaoCheng},
        {"神器详情界面教程", &X::shenQiXiangQingJieMianJiaoCheng},
        {"征战界面教程", &X::zhengZhanJieMianJiaoCheng},
        {"每日副本教程", &X::meiRiFuBenJieMianJiaoCheng},
    };
    for (const auto& row : kRows) {
        if (moduleName == row.name) {
            return &(f.*row.flag);
        }
    }
    return nullptr;
}

TutorialManager::TutorialManager(Scene& scene, std::vector<TutorialModule> modules)
    : Controller(scene), tutorialModules_(std::move(modules)) {
    auto& actions = scene.actions();
    actions.add("TutorialManager.StartTutorial", [this](const ActionArgs& args) {
        StartTutorial(ActionRegistry::argString(args, 0));
    });
    actions.add("TutorialManager.ShowNextStep", [this](const ActionArgs&) { ShowNextStep(); });
    actions.add("TutorialManager.ShowPreviousStep",
                [this](const ActionArgs&) { ShowPreviousStep(); });
    actions.add("TutorialManager.Skip", [this](const ActionArgs&) { Skip(); });
    actions.addPanel("TutorialManager", [this] { return PanelJson(); });
}

void TutorialManager::Start() {
    StartOnce("主界面新手教程");
}

void TutorialManager::Update(float /*dt*/) {
    const TutorialStep* shown = step();
    // Steps that wait for nothing are excluded because met(None) is true: without this test they
    // would advance on every update instead of waiting for a press. If the climb is already on
    // when its step appears, the next update moves on.
    if (shown != nullptr && shown->wait != TutorialWait::None && met(shown->wait)) {
        ShowNextStep();
    }
}

bool TutorialManager::met(TutorialWait wait) const {
    switch (wait) {
        case TutorialWait::None:
            return true;
        case TutorialWait::AutoClimbOn:
            // With no check installed the condition counts as met, so the step cannot hold the
            // player in a scene that has no way to answer it.
            return !autoClimbOn_ || autoClimbOn_();
        case TutorialWait::PieceInBag:
            return !scene().get<PlayerManager>().player.playerZhuangBeiBeiBaoLanData.empty();
    }
    // Reached only for a value outside the enum; counting it as met keeps such a step from
    // blocking.
    return true;
}

const TutorialModule* TutorialManager::find(std::string_view moduleName) const {
    for (const auto& module : tutorialModules_) {
        if (module.moduleName == moduleName) {
            return &module;
        }
    }
    return nullptr;
}

bool TutorialManager::ready(std::string_view moduleName) const {
    const TutorialModule* module = find(moduleName);
    // An unknown name is not ready, so callers that must tell "not authored" from "not yet" ask
    // find first.
    return module != nullptr && met(module->ready);
}

const TutorialStep* TutorialManager::step() const {
    const TutorialModule* module = currentModule();
    // Also covers a module without steps, where index 0 is already past the end. Callers must be
    // ready for null.
    if (module == nullptr || currentStep_ >= static_cast<int>(module->tutorialSteps.size())) {
        return nullptr;
    }
    return &module->tutorialSteps[static_cast<size_t>(currentStep_)];
}

bool TutorialManager::waiting() const {
    const TutorialStep* shown = step();
    return shown != nullptr && !met(shown->wait);
}

void TutorialManager::StartOnce(const std::string& moduleName) {
    bool* flag = TutorialFlag(scene().get<PlayerManager>().player.xinShouJiaoChengData, moduleName);
    // A name missing from the table stops here as well, so a module without a flag can only be
    // started through StartTutorial.
    if (flag == nullptr || *flag) {
        return;
    }
    const bool authored = find(moduleName) != nullptr;
    // Leaves before the flag is set, so the module is offered again at a later opening, for
    // example once the bag holds a piece.
    if (authored && !ready(moduleName)) {
        return;
    }
    *flag = true;
    if (authored) {
        StartTutorial(moduleName);
    }
}

void TutorialManager::StartTutorial(const std::string& moduleName) {
    for (size_t i = 0; i < tutorialModules_.size(); ++i) {
        if (tutorialModules_[i].moduleName == moduleName) {
            // Starting replaces any module already showing and begins at its first step; the flag
            // of the replaced module is not touched.
            current_ = i;
            currentStep_ = 0;
            targetParentShown_ = true;
            return;
        }
    }
    // An unknown name also drops the module that was showing, not just the request.
    current_.reset();
    scene().log(LogLevel::Warning, "未找到名为 " + moduleName + " 的教程模块！");
}

void TutorialManager::ShowNextStep() {
    if (!current_) {
        return;
    }
    // Converted to int so that a module without steps gives count - 1 = -1 and ends at once; an
    // unsigned 0 - 1 would wrap to a huge number.
    const int count = static_cast<int>(tutorialModules_[*current_].tutorialSteps.size());
    if (waiting()) {
        return;  // it goes on by itself once the player has done it
    }
    // With six steps the last index is 5, so pressing next there finishes the module instead of
    // moving to 6.
    if (currentStep_ >= count - 1) {
        endTutorial();
        return;
    }
    ++currentStep_;
}

void TutorialManager::Skip() {
    if (!current_) {
        return;
    }
    const std::string& name = tutorialModules_[*current_].moduleName;
    // Set here too because a module started directly through StartTutorial may still have its flag
    // unset. A module without a table row is simply closed.
    if (bool* flag = TutorialFlag(scene().get<PlayerManager>().player.xinShouJiaoChengData, name)) {
        *flag = true;
    }
    scene().info("教程模块 " + name + " 已跳过！");
    targetParentShown_ = false;
    current_.reset();
    currentStep_ = 0;
}

void TutorialManager::ShowPreviousStep() {
    // Going back is allowed even from a waiting step; only the first step stops it.
    if (!current_ || currentStep_ <= 0) {
        return;
    }
    --currentStep_;
}

void TutorialManager::endTutorial() {
    // The name must be read before current_ is reset below. The save flag is not set here:
    // StartOnce and StartTutorialOnce have done that before the first step shows.
    scene().info("教程模块 " + tutorialModules_[*current_].moduleName + " 已完成！");
    targetParentShown_ = false;
    current_.reset();
    currentStep_ = 0;
}

const TutorialModule* TutorialManager::currentModule() const {
    return current_ ? &tutorialModules_[*current_] : nullptr;
}

namespace {

// Built afresh for each read. With no current step, text and anchor stay empty and both booleans
// stay false.
struct TutorialPanel {
    bool shown = false;
    std::string module;
    int32_t step = 0;
    size_t stepCount = 0;
    std::string text;
    std::string anchor;
    // No way back from the first step; a waiting step has no "next" and lets
    // the player reach the control it rings.
    bool previous = false;
    bool waiting = false;
    std::string waitText;
    static constexpr auto fields() {
        return std::make_tuple(
            field("shown", &TutorialPanel::shown), field("module", &TutorialPanel::module),
            field("step", &TutorialPanel::step), field("stepCount", &TutorialPanel::stepCount),
            field("text", &TutorialPanel::text), field("anchor", &TutorialPanel::anchor),
            field("previous", &TutorialPanel::previous), field("waiting", &TutorialPanel::waiting),
            field("waitText", &TutorialPanel::waitText));
    }
};

}  // namespace

nlohmann::json TutorialManager::PanelJson() const {
    const TutorialModule* module = currentModule();
    TutorialPanel panel;
    panel.shown = targetParentShown_ && module != nullptr;
    panel.module = module != nullptr ? module->moduleName : std::string();
    // Counted from zero: the first of six steps is step 0 with stepCount 6.
    panel.step = currentStep_;
    panel.stepCount = module != nullptr ? module->tutorialSteps.size() : 0;
    if (const TutorialStep* shown = step()) {
        panel.text = shown->text;
        panel.anchor = shown->anchor;
        panel.previous = currentStep_ > 0;
        panel.waiting = !met(shown->wait);
        // Only the climb has a hint text; a step waiting for anything else reports waiting with an
        // empty waitText.
        if (panel.waiting && shown->wait == TutorialWait::AutoClimbOn) {
            panel.waitText = "点击亮起的开关打开自动闯关";
        }
    }
    return viewToJson(panel);
}

// Follows the same order as StartOnce, but the caller supplies the flag, so the name needs no row
// in the flag table and the scene may lack a tutorial manager.
void StartTutorialOnce(Scene& scene, bool& flag, std::string_view moduleName) {
    if (flag) {
        return;
    }
    TutorialManager* tutorial = scene.find<TutorialManager>();
    const bool authored = tutorial != nullptr && tutorial->find(moduleName) != nullptr;
    // Only an authored module can be put off; otherwise the flag is set at once, since there is
    // nothing to show later.
    if (authored && !tutorial->ready(moduleName)) {
        return;
    }
    flag = true;
    if (authored) {
        tutorial->StartTutorial(std::string(moduleName));
    }
}

}  // namespace kelvora
