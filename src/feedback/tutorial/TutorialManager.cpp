#include "feedback/tutorial/TutorialManager.h"

#include "core/json/ViewJson.h"
#include "core/save/PlayerManager.h"
#include "engine/Scene.h"

namespace kelvora {

bool* TutorialFlag(XinShouJiaoChengData& f, const std::string& moduleName) {
    struct Row {
        const char* name;
        bool XinShouJiaoChengData::*flag;
    };
    using X = XinShouJiaoChengData;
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
    actions.addPanel("TutorialManager", [this] { return PanelJson(); });
}

void TutorialManager::Start() {
    StartOnce("主界面新手教程");
}

void TutorialManager::StartOnce(const std::string& moduleName) {
    bool* flag = TutorialFlag(scene().get<PlayerManager>().player.xinShouJiaoChengData, moduleName);
    if (flag == nullptr || *flag) {
        return;
    }
    *flag = true;
    StartTutorial(moduleName);
}

void TutorialManager::StartTutorial(const std::string& moduleName) {
    for (size_t i = 0; i < tutorialModules_.size(); ++i) {
        if (tutorialModules_[i].moduleName == moduleName) {
            current_ = i;
            currentStep_ = 0;
            targetParentShown_ = true;
            return;
        }
    }
    current_.reset();
    scene().log(LogLevel::Warning, "未找到名为 " + moduleName + " 的教程模块！");
}

void TutorialManager::ShowNextStep() {
    if (!current_) {
        return;
    }
    const int count = static_cast<int>(tutorialModules_[*current_].tutorialSteps.size());
    if (currentStep_ >= count - 1) {
        endTutorial();
        return;
    }
    ++currentStep_;
}

void TutorialManager::ShowPreviousStep() {
    if (!current_ || currentStep_ <= 0) {
        return;
    }
    --currentStep_;
}

void TutorialManager::endTutorial() {
    scene().info("教程模块 " + tutorialModules_[*current_].moduleName + " 已完成！");
    targetParentShown_ = false;
    current_.reset();
    currentStep_ = 0;
}

const TutorialModule* TutorialManager::currentModule() const {
    return current_ ? &tutorialModules_[*current_] : nullptr;
}

namespace {

struct TutorialPanel {
    bool shown = false;
    std::string module;
    int32_t step = 0;
    size_t stepCount = 0;
    std::string text;
    std::string anchor;
    static constexpr auto fields() {
        return std::make_tuple(
            field("shown", &TutorialPanel::shown), field("module", &TutorialPanel::module),
            field("step", &TutorialPanel::step), field("stepCount", &TutorialPanel::stepCount),
            field("text", &TutorialPanel::text), field("anchor", &TutorialPanel::anchor));
    }
};

}  // namespace

nlohmann::json TutorialManager::PanelJson() const {
    const TutorialModule* module = currentModule();
    TutorialPanel panel{targetParentShown_ && module != nullptr,
                        module != nullptr ? module->moduleName : std::string(),
                        currentStep_,
                        module != nullptr ? module->tutorialSteps.size() : 0,
                        {},
                        {}};
    if (module != nullptr && currentStep_ < static_cast<int>(module->tutorialSteps.size())) {
        const TutorialStep& step = module->tutorialSteps[static_cast<size_t>(currentStep_)];
        panel.text = step.text;
        panel.anchor = step.anchor;
    }
    return viewToJson(panel);
}

void StartTutorialOnce(Scene& scene, bool& flag, std::string_view moduleName) {
    if (flag) {
        return;
    }
    flag = true;
    if (TutorialManager* tutorial = scene.find<TutorialManager>()) {
        tutorial->StartTutorial(std::string(moduleName));
    }
}

}  // namespace kelvora
