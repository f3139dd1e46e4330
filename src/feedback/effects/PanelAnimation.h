#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"
#include "engine/Controller.h"

namespace kelvora {

// Opens and closes the game's panels with a scale tween and knows which are
// shown; the window draws each panel at its scale. Runs on scaled time.
class PanelAnimation : public Controller {
  public:
    struct Settings {
        float duration = 0.5F;
        float startScale = 0.1F;  // closed
        float endScale = 1.0F;    // open
    };
    enum class Tween { None, Open, Close };
    struct PanelState {
        bool shown = false;
        float scale = 1.0F;
        Tween tween = Tween::None;
        float from = 1.0F;
        double elapsed = 0;
        bool operator==(const PanelState&) const = default;
        // What the panel JSON shows of a panel.
        static constexpr auto fields() {
            return std::make_tuple(field("shown", &PanelState::shown),
                                   field("scale", &PanelState::scale));
        }
    };

    explicit PanelAnimation(Scene& scene) : PanelAnimation(scene, Settings{}) {}
    PanelAnimation(Scene& scene, Settings settings);
    void Update(float dt) override;

    // Shows the panel at the closed scale and pops it open (back-out).
    void PlayOpenAnimation(const std::string& panel);
    // Shrinks it back (back-in), then hides it.
    void PlayCloseAnimation(const std::string& panel);
    // Shows or hides at once, at the scale it has.
    void show(const std::string& panel);
    void hide(const std::string& panel);
    bool shown(const std::string& panel) const;
    float scale(const std::string& panel) const;
    const std::map<std::string, PanelState>& panels() const { return panels_; }
    // Runs every time the panel is hidden, by a close or at once.
    void onHidden(const std::string& panel, std::function<void()> listener);

    const Settings& settings() const { return settings_; }
    nlohmann::json PanelJson() const;

  private:
    void setHidden(const std::string& panel, PanelState& state);

    Settings settings_;
    std::map<std::string, PanelState> panels_;
    std::map<std::string, std::vector<std::function<void()>>> hiddenListeners_;
};

}  // namespace kelvora
