/*
 * Keeps the sound, combat-sound and device-preference switches and turns sound requests into a
 * queue of cues that the window collects. A request passes the combat gate if it is a combat
 * sound, gets its volume from the master switch and its source's mute, and waits until takeCues
 * empties the queue. Voice flips the gate inside SoundManager, while Setting reads both for its
 * panel and also installs the filter that shortens numbers in panel views. The Start methods read
 * saved state, so the player's save must be in place before they run.
 */
#include "feedback/sound/SoundManager.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "core/save/PlayerManager.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/panels/ShellControllers.h"

namespace kelvora {

namespace {

constexpr const char* kOnText = "音效:开";
constexpr const char* kOffText = "音效:关";
// The combat-sound switch has a label of its own: two "音效:开" side by side
// told the player nothing.
constexpr const char* kVoiceOnText = "战斗音效:开";
constexpr const char* kVoiceOffText = "战斗音效:关";
// Bounds the queue when nothing calls takeCues; at 64 waiting cues each new one pushes out the
// oldest.
constexpr size_t kMaxCues = 64;

}  // namespace

SoundManager::SoundManager(Scene& scene) : SoundManager(scene, DefaultClickButtons()) {}

// The constructor only registers actions and the panel. The listeners wait for Start, which is why
// the button names are kept in a member.
SoundManager::SoundManager(Scene& scene, std::vector<std::string> buttons)
    : Controller(scene), buttons_(std::move(buttons)) {
    auto& actions = scene.actions();
    actions.add("SoundManager.MuteAllSounds", [this](const ActionArgs&) { MuteAllSounds(); });
    actions.add("SoundManager.PlayClickSound", [this](const ActionArgs&) { PlayClickSound(); });
    actions.addPanel("SoundManager", [this] { return PanelJson(); });
}

void SoundManager::Start() {
    // Brings the label and the volume in line with the save, which the constructor does not read.
    applySwitch(scene().get<PlayerManager>().player.sheZhiData.yinXiaoIsOpen);
    for (const auto& name : buttons_) {
        scene().actions().addListener(name, [this] { PlayClickSound(); });
    }
}

// Label and volume change together here, so they cannot disagree; the saved flag is left to the
// caller.
void SoundManager::applySwitch(bool open) {
    yinXiaoKaiGuanText = open ? kOnText : kOffText;
    masterVolume = open ? 1.0F : 0.0F;
}

void SoundManager::MuteAllSounds() {
    // A reference into the save record, so the flip below changes the player's data directly and
    // not a copy.
    bool& open = scene().get<PlayerManager>().player.sheZhiData.yinXiaoIsOpen;
    open = !open;
    applySwitch(open);
}

void SoundManager::PlayClickSound() {
    play("click", AudioSource::Click);
}

void SoundManager::PlayerAttack(AudioSource source) {
    // With the marker hidden no cue is queued at all, unlike a muted source, whose cue is still
    // queued at volume 0.
    if (goShown) {
        play("playerAttack", source);
    }
}

void SoundManager::MonsterDead(AudioSource source) {
    if (goShown) {
        play("monsterDead", source);
    }
}

void SoundManager::play(std::string clip, AudioSource source) {
    // Nobody takes the cues in a headless run; a late sound is no sound.
    if (cues_.size() >= kMaxCues) {
        cues_.erase(cues_.begin());
    }
    // The volume is fixed when the cue is queued: muting afterwards does not silence cues already
    // waiting. A source mute wins over the master volume.
    const float volume = sourceMuted(source) ? 0.0F : masterVolume;
    cues_.push_back({std::move(clip), source, volume});
}

void SoundManager::muteSource(AudioSource source, bool mute) {
    // The enum value is the index into an array of three, so a new AudioSource needs a larger
    // array as well.
    muted_[static_cast<size_t>(source)] = mute;
}

bool SoundManager::sourceMuted(AudioSource source) const {
    return muted_[static_cast<size_t>(source)];
}

std::vector<SoundCue> SoundManager::takeCues() {
    std::vector<SoundCue> out;
    // Swapping with an empty vector hands over the cues in the order they were asked for and
    // leaves the queue empty, so no cue is delivered twice.
    out.swap(cues_);
    return out;
}

namespace {

// A snapshot for the window; the strings in fields() are the JSON keys it reads, so renaming one
// changes what the window receives.
struct SoundPanel {
    std::string yinXiaoKaiGuanText;
    float masterVolume = 1;
    bool goShown = true;
    bool attackSourceMuted = false;
    bool deathSourceMuted = false;
    static constexpr auto fields() {
        return std::make_tuple(field("yinXiaoKaiGuanText", &SoundPanel::yinXiaoKaiGuanText),
                               field("masterVolume", &SoundPanel::masterVolume),
                               field("goShown", &SoundPanel::goShown),
                               field("attackSourceMuted", &SoundPanel::attackSourceMuted),
                               field("deathSourceMuted", &SoundPanel::deathSourceMuted));
    }
};

// Gathers values from three controllers and the save. The defaults matter little, since PanelJson
// fills every member in order; a new member must go in the same place in both.
struct SettingPanel {
    std::string cntText;
    bool yunButtonInteractable = false;
    std::string yinXiaoKaiGuanText;
    std::string voiceText;
    bool voiceInteractable = true;
    bool shengDian = false;
    std::string shengDianText;
    bool shortNumbers = false;
    std::string shortNumbersText;
    static constexpr auto fields() {
        return std::make_tuple(field("cntText", &SettingPanel::cntText),
                               field("yunButtonInteractable", &SettingPanel::yunButtonInteractable),
                               field("yinXiaoKaiGuanText", &SettingPanel::yinXiaoKaiGuanText),
                               field("voiceText", &SettingPanel::voiceText),
                               field("voiceInteractable", &SettingPanel::voiceInteractable),
                               field("shengDian", &SettingPanel::shengDian),
                               field("shengDianText", &SettingPanel::shengDianText),
                               field("shortNumbers", &SettingPanel::shortNumbers),
                               field("shortNumbersText", &SettingPanel::shortNumbersText));
    }
};

}  // namespace

nlohmann::json SoundManager::PanelJson() const {
    return viewToJson(SoundPanel{yinXiaoKaiGuanText, masterVolume, goShown,
                                 sourceMuted(AudioSource::Attack),
                                 sourceMuted(AudioSource::Death)});
}

Voice::Voice(Scene& scene) : Controller(scene), buttonText(kVoiceOnText) {
    scene.actions().add("Voice.setVoice", [this](const ActionArgs&) { setVoice(); });
}

void Voice::setVoice() {
    auto& sound = scene().get<SoundManager>();
    // The old state decides both the new marker and the label: shown before means hidden now and
    // the "off" text. The master switch is not touched.
    const bool wasShown = sound.goShown;
    sound.goShown = !wasShown;
    buttonText = wasShown ? kVoiceOffText : kVoiceOnText;
}

Setting::Setting(Scene& scene) : Controller(scene) {
    scene.actions().add("Setting.refreshSetting", [this](const ActionArgs&) { refreshSetting(); });
    scene.actions().add("Setting.setShengDian", [this](const ActionArgs&) { setShengDian(); });
    scene.actions().add("Setting.setShortNumbers",
                        [this](const ActionArgs&) { setShortNumbers(); });
    scene.actions().addPanel("Setting", [this] { return PanelJson(); });
    // Gives both switches their "off" labels before Start reads the preferences, so a panel read
    // early does not show empty text.
    applyShengDian(false);
    applyShortNumbers(false);
}

void Setting::Start() {
    // Read at start: a new save clears the preference store before this.
    applyShengDian(scene().host().preferences().getInt(kShengDianKey, 0) != 0);
    // A preference never stored reads as 0, which means off.
    applyShortNumbers(scene().host().preferences().getInt(kShortNumbersKey, 0) != 0);
}

void Setting::setShortNumbers() {
    applyShortNumbers(!shortNumbers_);
    // Stored after the switch has been applied, so the value written is the new one. Start does
    // not write, it only applies what it reads.
    scene().host().preferences().setInt(kShortNumbersKey, shortNumbers_ ? 1 : 0);
}

namespace {

// Keys whose texts are names, codes or paths: their digits are not amounts.
bool keepsDigits(const std::string& key) {
    // The size test comes first because the subtraction would wrap around for a key shorter than
    // the ending.
    const auto endsWith = [&key](std::string_view end) {
        return key.size() >= end.size() &&
               key.compare(key.size() - end.size(), end.size(), end) == 0;
    };
    // The comparison is case-sensitive, hence the pairs. "moduleName" keeps its digits, while
    // "cntText" matches no ending and is shortened.
    return endsWith("Id") || endsWith("id") || endsWith("code") || endsWith("Code") ||
           endsWith("icon") || endsWith("Path") || endsWith("name") || endsWith("Name") ||
           endsWith("nameText") || endsWith("NameText");
}

// Walks the view in place and rewrites strings only; JSON numbers pass through unchanged, so code
// that reads them still gets exact values.
void shortenTexts(nlohmann::json& view) {
    if (view.is_string()) {
        view = ShortNumbers(view.get_ref<const std::string&>());
    } else if (view.is_array()) {
        for (auto& item : view) {
            shortenTexts(item);
        }
    } else if (view.is_object()) {
        for (auto& [key, value] : view.items()) {
            // A kept key shields everything beneath it, nested objects and arrays included.
            // Strings inside an array have no key of their own and depend on the key that holds
            // the array.
            if (!keepsDigits(key)) {
                shortenTexts(value);
            }
        }
    }
}

}  // namespace

void Setting::applyShortNumbers(bool on) {
    shortNumbers_ = on;
    shortNumbersText = on ? "数字简写:开" : "数字简写:关";
    // The filter is installed on the scene's shared action registry, so this one switch reaches
    // beyond the settings panel. Passing null takes it off again.
    scene().actions().setViewFilter(on ? ActionRegistry::ViewFilter(shortenTexts) : nullptr);
}

void Setting::setShengDian() {
    applyShengDian(!shengDian_);
    scene().host().preferences().setInt(kShengDianKey, shengDian_ ? 1 : 0);
}

void Setting::applyShengDian(bool on) {
    shengDian_ = on;
    shengDianText = on ? "省电模式:开" : "省电模式:关";
}

void Setting::refreshSetting() {
    // The device preference is never written; today's ads are what the
    // daily counter has used of today's allowance (more with the card).
    const PlayerSaveData& player = scene().get<PlayerManager>().player;
    const int limit =
        kAdLimit + player.playerShenMiLiLiangData.KaLeiData.yueKaNeiRong.guangGaoCntExt;
    // The save counts the ads still left, so watched is limit minus left: with an extension of 5
    // the limit is 15, and 12 left gives "3/15". The clamp covers a counter above the limit, where
    // 12 left of 10 would give -2 and shows 0.
    const int count = std::clamp(limit - player.meiRiRenWuData.guangGaoCnt, 0, limit);
    cntText = fmt::format("今日已看广告次数:{0}/{1}", count, limit);
    // Only ever switched on here; with no rebirth the button keeps the state it had.
    if (scene().get<PlayerManager>().player.zhuanShengData.reincarnationCnt > 0) {
        yunButtonInteractable = true;
    }
}

nlohmann::json Setting::PanelJson() const {
    const auto& sound = scene().get<SoundManager>();
    // Voice is optional here: without it the label is empty. SoundManager is fetched with get, as
    // the panel relies on it.
    const auto* voice = scene().find<Voice>();
    // With every sound off the combat switch changes nothing a player hears.
    const bool soundOn = scene().get<PlayerManager>().player.sheZhiData.yinXiaoIsOpen;
    return viewToJson(SettingPanel{cntText, yunButtonInteractable, sound.yinXiaoKaiGuanText,
                                   voice != nullptr ? voice->buttonText : std::string(), soundOn,
                                   shengDian_, shengDianText, shortNumbers_, shortNumbersText});
}

}  // namespace kelvora
