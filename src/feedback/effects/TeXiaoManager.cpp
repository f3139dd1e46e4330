/*
 * Turns the game's presentation events into effects, floating texts, sounds, panel tweens and
 * tutorial steps. absorb takes a batch and routes it in order, after one pass over the whole batch
 * to learn which effects bring their own sound. New effects and texts are stamped with the scene's
 * time, and Update drops them once their life is over. The sound, panel and tutorial controllers
 * are looked up at use and may be absent; their part is then skipped and the rest still runs.
 */
#include "feedback/effects/TeXiaoManager.h"

#include <set>
#include <utility>

#include "engine/Scene.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/sound/SoundManager.h"
#include "feedback/tutorial/TutorialManager.h"

namespace kelvora {

namespace {

// Bounds the list if many effects arrive between two updates; past it the oldest gives way.
constexpr size_t kMaxEffects = 64;
// Frame times summed in double land a hair short of a round instant.
constexpr double kClockSlack = 1e-9;

}  // namespace

TeXiaoManager::TeXiaoManager(Scene& scene, std::unique_ptr<Random> cosmetic)
    : Controller(scene), cosmetic_(std::move(cosmetic)) {
    // Runs after the argument was moved into the member, so it is the member that is tested. From
    // here on cosmetic() can dereference it.
    if (!cosmetic_) {
        const auto seed = static_cast<uint64_t>(scene.host().localNow().ticks());
        cosmetic_ = std::make_unique<Pcg32Random>(seed, 0x636f736d65746963ULL);
    }
}

void TeXiaoManager::Update(float dt) {
    // The scene's clock moves past this frame only after Update.
    const double now = scene().time() + dt;
    floating_.advance(now);
    // An effect born at 10.0 s goes in the first frame whose end reaches 10.5 s, give or take the
    // slack.
    std::erase_if(effects_, [now](const EffectInstance& e) {
        return now - e.born >= kEffectSeconds - kClockSlack;
    });
}

void TeXiaoManager::addEffect(PresentationKind kind, const std::string& target) {
    if (effects_.size() >= kMaxEffects) {
        // New effects are appended, so the front is the oldest.
        effects_.erase(effects_.begin());
    }
    effects_.push_back({nextId_++, kind, target, scene().time()});
}

// Plays the sound and adds the effect; absorb calls addEffect directly when the batch already
// holds the sound.
void TeXiaoManager::GetPlayerGongJiTexiao01(const std::string& parent) {
    if (auto* sound = scene().find<SoundManager>()) {
        sound->PlayerAttack(AudioSource::Attack);
    }
    addEffect(PresentationKind::AttackEffect, parent);
}

void TeXiaoManager::GetMonsterDeadTeXiao01(const std::string& parent) {
    if (auto* sound = scene().find<SoundManager>()) {
        sound->MonsterDead(AudioSource::Death);
    }
    addEffect(PresentationKind::DeathEffect, parent);
}

void TeXiaoManager::MuteAudioSource1(bool mute) {
    if (auto* sound = scene().find<SoundManager>()) {
        sound->muteSource(AudioSource::Attack, mute);
    }
}

// Victory effects play through the same Death source, so this silences them too.
void TeXiaoManager::MuteAudioSource2(bool mute) {
    if (auto* sound = scene().find<SoundManager>()) {
        sound->muteSource(AudioSource::Death, mute);
    }
}

void TeXiaoManager::absorb(std::vector<PresentationEvent> events) {
    const double now = scene().time();
    auto* sound = scene().find<SoundManager>();
    auto* panels = scene().find<PanelAnimation>();
    auto* tutorial = scene().find<TutorialManager>();
    // A fight that sends its own sound with an effect must not be heard twice.
    std::set<std::pair<std::string, std::string>> voiced;
    // Needs its own pass because a sound may stand after its effect in the batch. Text and target
    // must both match: an attack effect on "a" with a "playerAttack" sound for "a" is heard once,
    // through the Sound event, while the same sound for "b" leaves the effect on "a" to play its
    // own.
    for (const auto& event : events) {
        if (event.kind == PresentationKind::Sound) {
            voiced.emplace(event.text, event.target);
        }
    }
    for (auto& event : events) {
        switch (event.kind) {
            case PresentationKind::Tip:
                // The text is moved out, which is fine because voiced holds copies and each event
                // is visited once in this loop.
                floating_.FloatTip(std::move(event.text), now);
                break;
            case PresentationKind::FloatingDamage:
            case PresentationKind::FloatingMiss:
                floating_.FloatBlood2(std::move(event.text), std::move(event.target), now);
                break;
            case PresentationKind::AttackEffect:
                if (voiced.contains({"playerAttack", event.target})) {
                    addEffect(event.kind, event.target);
                } else {
                    GetPlayerGongJiTexiao01(event.target);
                }
                break;
            case PresentationKind::DeathEffect:
            case PresentationKind::VictoryEffect:
                if (voiced.contains({"monsterDead", event.target})) {
                    addEffect(event.kind, event.target);
                } else {
                    GetMonsterDeadTeXiao01(event.target);
                    // The call above always adds a DeathEffect as the last entry; this turns it
                    // into a VictoryEffect when that was asked for.
                    effects_.back().kind = event.kind;
                }
                break;
            case PresentationKind::LevelUpEffect:
                addEffect(event.kind, event.target);
                break;
            case PresentationKind::Sound:
                if (sound == nullptr) {
                    break;
                }
                if (event.text == "playerAttack") {
                    sound->PlayerAttack(AudioSource::Attack);
                } else if (event.text == "monsterDead") {
                    sound->MonsterDead(AudioSource::Death);
                } else {
                    // Any other sound name falls back to the click.
                    sound->PlayClickSound();
                }
                break;
            case PresentationKind::Panel:
                // For this target the text is the argument of the tutorial, not "show" or "hide",
                // so it has to be tested before the panel commands.
                if (event.target == "tutorial") {
                    if (tutorial != nullptr) {
                        tutorial->StartTutorial(event.text);
                    }
                } else if (panels != nullptr && event.text == "show") {
                    panels->PlayOpenAnimation(event.target);
                } else if (panels != nullptr && event.text == "hide") {
                    panels->PlayCloseAnimation(event.target);
                }
                break;
        }
    }
}

}  // namespace kelvora
