/*
 * Moves each named panel's scale between a closed and an open size and tells listeners when a
 * panel goes away. A play call only records the tween in the panel's state; Update then steps it
 * frame by frame and settles it. A finished close and a direct hide both go through setHidden, so
 * listeners hear either. Panels are not registered first: the play, show and hide calls create the
 * state of a new name, while shown and scale only look it up.
 */
#include "feedback/effects/PanelAnimation.h"

#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "feedback/effects/Ease.h"

namespace kelvora {

PanelAnimation::PanelAnimation(Scene& scene, Settings settings)
    : Controller(scene), settings_(settings) {
    auto& actions = scene.actions();
    // Without an argument the name is empty, which the play methods report as an error instead of
    // creating a nameless panel.
    actions.add("Const.PlayOpenAnimation", [this](const ActionArgs& args) {
        PlayOpenAnimation(args.empty() ? std::string() : args[0]);
    });
    actions.add("Const.PlayCloseAnimation", [this](const ActionArgs& args) {
        PlayCloseAnimation(args.empty() ? std::string() : args[0]);
    });
    actions.addPanel("Panels", [this] { return PanelJson(); });
}

void PanelAnimation::PlayOpenAnimation(const std::string& panel) {
    if (panel.empty()) {
        scene().error("Target UI is not assigned!");
        return;
    }
    PanelState& state = panels_[panel];
    state.shown = true;
    // Opening restarts from the closed scale even if the panel is already open or in the middle of
    // a tween.
    state.scale = settings_.startScale;
    state.from = settings_.startScale;
    state.tween = Tween::Open;
    state.elapsed = 0;
}

void PanelAnimation::PlayCloseAnimation(const std::string& panel) {
    if (panel.empty()) {
        scene().error("Target UI is not assigned!");
        return;
    }
    PanelState& state = panels_[panel];
    // Shrinks from the scale it has now, so a close during an opening does not jump. The panel
    // still counts as shown until the tween ends.
    state.from = state.scale;
    state.tween = Tween::Close;
    state.elapsed = 0;
}

void PanelAnimation::Update(float dt) {
    for (auto& [name, state] : panels_) {
        if (state.tween == Tween::None) {
            continue;
        }
        state.elapsed += dt;
        const float t = Ease::progress(state.elapsed, settings_.duration);
        const bool opening = state.tween == Tween::Open;
        const float to = opening ? settings_.endScale : settings_.startScale;
        const float eased = opening ? Ease::backOut(t) : Ease::backIn(t);
        // The eased value may leave [0, 1]: with the default scales, an opening at 1.1 gives 0.1 +
        // 0.9 × 1.1 = 1.09, a little over full size.
        state.scale = state.from + (to - state.from) * eased;
        if (t < 1.0F) {
            continue;
        }
        state.scale = to;
        state.tween = Tween::None;
        if (opening) {
            scene().info("Open Animation Complete!");
        } else {
            // A listener may hide or open other panels here: adding to a std::map leaves this
            // loop's iterator and the state reference valid.
            setHidden(name, state);
            scene().info("Close Animation Complete!");
        }
    }
}

void PanelAnimation::show(const std::string& panel) {
    panels_[panel].shown = true;
}

void PanelAnimation::hide(const std::string& panel) {
    setHidden(panel, panels_[panel]);
}

void PanelAnimation::setHidden(const std::string& panel, PanelState& state) {
    state.shown = false;
    if (const auto it = hiddenListeners_.find(panel); it != hiddenListeners_.end()) {
        // Listeners run inside this loop, so none may register another listener for the same
        // panel: the vector could move under it.
        for (const auto& listener : it->second) {
            listener();
        }
    }
}

bool PanelAnimation::shown(const std::string& panel) const {
    const auto it = panels_.find(panel);
    return it != panels_.end() && it->second.shown;
}

float PanelAnimation::scale(const std::string& panel) const {
    const auto it = panels_.find(panel);
    // A panel nobody has touched reads as fully open in scale, though shown() is false for it.
    return it == panels_.end() ? settings_.endScale : it->second.scale;
}

void PanelAnimation::onHidden(const std::string& panel, std::function<void()> listener) {
    hiddenListeners_[panel].push_back(std::move(listener));
}

nlohmann::json PanelAnimation::PanelJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, state] : panels_) {
        out[name] = viewToJson(state);
    }
    return out;
}

}  // namespace kelvora
