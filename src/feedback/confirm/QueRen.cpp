/*
 * Runs a confirmation card that holds one pending action at a time. A registered preview builds
 * the card in ask; yes presses the stored action through the registry, then closes the card or
 * shows a result; no drops the question.
 */
#include "feedback/confirm/QueRen.h"

#include <utility>

#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "feedback/effects/PanelAnimation.h"

namespace kelvora {

QueRen::QueRen(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("QueRen.ask", [this](const ActionArgs& args) {
        const std::string& action = ActionRegistry::argString(args, 0);
        ask(action, ActionArgs(args.begin() + 1, args.end()));
    });
    actions.add("QueRen.yes", [this](const ActionArgs&) { yes(); });
    actions.add("QueRen.no", [this](const ActionArgs&) { no(); });
    actions.addPanel(kPanel, [this] { return viewToJson(view_); });
    // A card closed some other way (a tab switch) asks nothing any more.
    if (auto* panels = scene.find<PanelAnimation>()) {
        panels->onHidden(kPanel, [this] {
            action_.clear();
            args_.clear();
            after_ = nullptr;
        });
    }
}

void QueRen::addPreview(const std::string& action, Preview preview) {
    previews_[action] = std::move(preview);
}

void QueRen::ask(const std::string& action, const ActionArgs& args) {
    const auto found = previews_.find(action);
    if (found == previews_.end()) {
        throw ActionError("no confirmation for \"" + action + "\"");
    }
    // The preview runs before any member changes, so if it throws, the earlier question stays as
    // it was.
    Prompt prompt = found->second(args);
    action_ = action;
    args_ = args;
    after_ = std::move(prompt.after);
    view_ = std::move(prompt.card);
    view_.done = false;
    // A card that cannot be confirmed gets an acknowledging label instead of a cancelling one,
    // unless the preview set its own.
    if (view_.noText.empty()) {
        view_.noText = view_.canConfirm ? "取消" : "知道了";
    }
    if (auto* panels = scene().find<PanelAnimation>()) {
        panels->PlayOpenAnimation(kPanel);
    }
}

void QueRen::yes() {
    // Covers a press with nothing pending, on a result card, or on a card that only informs.
    if (action_.empty() || view_.done || !view_.canConfirm) {
        return;
    }
    // Taken first: the action may ask again.
    const std::string action = std::exchange(action_, {});
    const ActionArgs args = std::exchange(args_, {});
    const std::function<QueRenView()> after = std::exchange(after_, nullptr);
    try {
        scene().actions().press(action, args);
    } catch (...) {
        // A failed action leaves no card behind, and the caller still receives its exception.
        close();
        throw;
    }
    if (!after) {
        close();
        return;
    }
    // Built after the press, so the result card can show what the action changed. Marking it done
    // makes a further yes do nothing; no still closes it.
    view_ = after();
    view_.done = true;
    view_.canConfirm = false;
    if (view_.noText.empty()) {
        view_.noText = "确定";
    }
    // The action may have hidden the card (a rebirth returns to the main tab).
    if (auto* panels = scene().find<PanelAnimation>(); panels && !panels->shown(kPanel)) {
        panels->PlayOpenAnimation(kPanel);
    }
}

void QueRen::no() {
    close();
}

void QueRen::close() {
    // Cleared before the panel is looked up, so the question is dropped even when the scene has no
    // PanelAnimation or the card is already hidden.
    action_.clear();
    args_.clear();
    after_ = nullptr;
    if (auto* panels = scene().find<PanelAnimation>()) {
        if (panels->shown(kPanel)) {
            panels->PlayCloseAnimation(kPanel);
        }
    }
}

}  // namespace kelvora
