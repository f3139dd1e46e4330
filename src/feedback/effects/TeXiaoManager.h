#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Controller.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "feedback/effects/FloatingTexts.h"

namespace kelvora {

// A short-lived attack or death effect under a fighter (or the monster area).
struct EffectInstance {
    uint64_t id = 0;
    PresentationKind kind = PresentationKind::AttackEffect;
    std::string target;
    double born = 0;
};

// The effects holder: attack and death effects with their sounds, the
// floating texts, and the routing of the game's presentation events into
// them. Everything here is presentation only; nothing changes the record.
class TeXiaoManager : public Controller {
  public:
    static constexpr double kEffectSeconds = 0.5;

    // `cosmetic` places floating numbers; it is never the game's source.
    // Without one, a source seeded from the clock is made.
    explicit TeXiaoManager(Scene& scene, std::unique_ptr<Random> cosmetic = nullptr);
    void Update(float dt) override;

    void GetPlayerGongJiTexiao01(const std::string& parent);
    void GetMonsterDeadTeXiao01(const std::string& parent);
    void MuteAudioSource1(bool mute);
    void MuteAudioSource2(bool mute);

    // Hands each event to its effect, tip, sound, panel tween or tutorial.
    void absorb(std::vector<PresentationEvent> events);

    FloatingTexts& floating() { return floating_; }
    const std::vector<EffectInstance>& effects() const { return effects_; }
    Random& cosmetic() { return *cosmetic_; }

  private:
    void addEffect(PresentationKind kind, const std::string& target);

    std::unique_ptr<Random> cosmetic_;
    FloatingTexts floating_;
    std::vector<EffectInstance> effects_;
    uint64_t nextId_ = 1;
};

}  // namespace kelvora
