#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Controller.h"

namespace kelvora {

// The audio sources the game plays on: clicks, the hero's attacks, deaths.
enum class AudioSource { Click = 0, Attack = 1, Death = 2 };

// One sound for the window to play now, at `volume` (0 when muted).
struct SoundCue {
    std::string clip;  // "click", "playerAttack", "monsterDead"
    AudioSource source = AudioSource::Click;
    float volume = 1;
    bool operator==(const SoundCue&) const = default;
};

// Owns the saved sound switch (SheZhiData.yinXiaoIsOpen) and the master
// volume, gives the listed buttons their click, and gates combat sounds on
// the marker object that the Voice switch shows or hides.
class SoundManager : public Controller {
  public:
    // `buttons` are the action names that click when pressed.
    explicit SoundManager(Scene& scene);
    SoundManager(Scene& scene, std::vector<std::string> buttons);
    void Start() override;

    void MuteAllSounds();
    void PlayClickSound();
    void PlayerAttack(AudioSource source);
    void MonsterDead(AudioSource source);

    void muteSource(AudioSource source, bool mute);
    bool sourceMuted(AudioSource source) const;
    // Sounds asked for since the last call.
    std::vector<SoundCue> takeCues();

    nlohmann::json PanelJson() const;

    // Combat sounds play only while this marker is shown (Voice flips it).
    bool goShown = true;
    float masterVolume = 1;
    std::string yinXiaoKaiGuanText;

  private:
    void play(std::string clip, AudioSource source);
    void applySwitch(bool open);

    std::vector<std::string> buttons_;
    std::array<bool, 3> muted_{};
    std::vector<SoundCue> cues_;
};

// The second, unsaved switch: shows or hides the sound manager's marker.
class Voice : public Controller {
  public:
    explicit Voice(Scene& scene);
    void setVoice();
    std::string buttonText;
};

// The settings panel: today's watched ads, the button that opens after the
// first rebirth, and the battery saver.
class Setting : public Controller {
  public:
    static constexpr int kAdLimit = 10;
    // A device preference, not part of the save: the window draws fewer
    // frames and no cosmetic effects; the game's rules do not see it.
    static constexpr const char* kShengDianKey = "shengDian";
    // A device preference too: large numbers in 万 and 亿 on every panel.
    static constexpr const char* kShortNumbersKey = "shortNumbers";

    explicit Setting(Scene& scene);
    void Start() override;
    void refreshSetting();
    void setShengDian();
    bool shengDian() const { return shengDian_; }
    void setShortNumbers();
    bool shortNumbers() const { return shortNumbers_; }
    nlohmann::json PanelJson() const;

    std::string cntText;
    bool yunButtonInteractable = false;
    std::string shengDianText;
    std::string shortNumbersText;

  private:
    void applyShengDian(bool on);
    void applyShortNumbers(bool on);
    bool shengDian_ = false;
    bool shortNumbers_ = false;
};

}  // namespace kelvora
