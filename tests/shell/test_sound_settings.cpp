/*
 * Checks the sound switches and the settings panel, above all which choices go into the player
 * record and which stay on the device. The master sound switch lives in the record, while battery
 * saver and short numbers are host preferences that start reads back. Tests therefore seed the
 * record or the preferences before calling start, press actions, and compare panel texts, queued
 * sound cues and the record afterwards. Cues pile up in SoundManager until takeCues empties them,
 * so each check sees what was played since the last take.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/PlayerJson.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/sound/SoundManager.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::ShellScene;

TEST(SoundManager, SavedSwitchIsAppliedAndToggled) {
    ShellScene s;
    // Has to be set before start, which turns the saved switch into the label and the master
    // volume.
    s.player.sheZhiData.yinXiaoIsOpen = false;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    EXPECT_EQ(sound.yinXiaoKaiGuanText, "音效:关");
    EXPECT_EQ(sound.masterVolume, 0.0F);
    sound.PlayClickSound();
    // With the sound off a click still queues a cue, but its last field is 0; with the sound on
    // the same cue carries 1.
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"click", AudioSource::Click, 0}}));

    // Despite its name this action is a toggle: the first press turns the sound on, the second
    // turns it off again.
    s.scene.actions().press("SoundManager.MuteAllSounds", {});
    EXPECT_TRUE(s.player.sheZhiData.yinXiaoIsOpen);
    EXPECT_EQ(sound.yinXiaoKaiGuanText, "音效:开");
    EXPECT_EQ(sound.masterVolume, 1.0F);
    EXPECT_EQ(s.scene.actions().panel("Setting")["yinXiaoKaiGuanText"], "音效:开");
    EXPECT_EQ(s.scene.actions().panel("Setting")["voiceInteractable"], true);

    s.scene.actions().press("SoundManager.MuteAllSounds", {});
    EXPECT_FALSE(s.player.sheZhiData.yinXiaoIsOpen);
    EXPECT_EQ(sound.masterVolume, 0.0F);
    // All sound off: the combat switch is greyed, its own label kept.
    const auto panel = s.scene.actions().panel("Setting");
    EXPECT_EQ(panel["voiceInteractable"], false);
    EXPECT_EQ(panel["voiceText"], "战斗音效:开");
}

TEST(SoundManager, ListedButtonsClick) {
    ShellScene s;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    // Drops cues left from the start, so the comparison below holds the click of the tab switch
    // alone.
    sound.takeCues();
    s.scene.actions().press("UIQieHuan.SwitchTab", {"1"});
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"click", AudioSource::Click, 1}}));
    s.scene.actions().press("UIQieHuan.CloseOtherUI", {"1"});  // not a listed button
    EXPECT_TRUE(sound.takeCues().empty());
}

// The combat switch works differently from the master switch: attack and death sounds queue no cue
// at all while the marker is hidden, whereas the master switch lets cues through at 0. The click
// still arrives at 1, which shows that the master volume is untouched.
TEST(Voice, HidingTheMarkerSilencesCombatSoundsOnly) {
    ShellScene s;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    auto& voice = s.get<Voice>();
    EXPECT_EQ(voice.buttonText, "战斗音效:开");
    voice.setVoice();
    EXPECT_FALSE(sound.goShown);
    EXPECT_EQ(voice.buttonText, "战斗音效:关");
    EXPECT_TRUE(s.player.sheZhiData.yinXiaoIsOpen);  // the saved switch is untouched
    sound.PlayerAttack(AudioSource::Attack);
    sound.MonsterDead(AudioSource::Death);
    sound.PlayClickSound();
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"click", AudioSource::Click, 1}}));
    voice.setVoice();
    EXPECT_TRUE(sound.goShown);
    EXPECT_EQ(voice.buttonText, "战斗音效:开");
}

// The record holds the ads left, so the label derives those watched as 10 plus the card's extra
// minus the ads left. With 12 left and 5 extra that is 15 - 12 = 3, shown as 3/15. With 16 left
// and no extra it would be -6, and the label stops at 0.
TEST(Setting, AdsWatchedTodayAndTheButtonAfterTheFirstRebirth) {
    struct Case {
        int32_t adsLeft;
        int32_t cardExtra;
        int64_t rebirths;
        const char* text;
        bool clickable;
    };
    const Case cases[] = {
        {10, 0, 0, "今日已看广告次数:0/10", false},
        {7, 0, 0, "今日已看广告次数:3/10", false},
        {0, 0, 1, "今日已看广告次数:10/10", true},
        {12, 5, 0, "今日已看广告次数:3/15", false},
        // The card bought after today's reset: no extra ads yet, none shown used.
        {16, 0, 0, "今日已看广告次数:0/10", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ShellScene s;
        // A stale device count is not what the label shows.
        s.host.preferences().setInt("adsCnt", 4);
        s.player.meiRiRenWuData.guangGaoCnt = c.adsLeft;
        s.player.playerShenMiLiLiangData.KaLeiData.yueKaNeiRong.guangGaoCntExt = c.cardExtra;
        s.player.zhuanShengData.reincarnationCnt = c.rebirths;
        s.scene.start();
        s.scene.actions().press("Setting.refreshSetting", {});
        const auto view = s.scene.actions().panel("Setting");
        EXPECT_EQ(view["cntText"], c.text);
        EXPECT_EQ(view["yunButtonInteractable"], c.clickable);
    }
}

TEST(Setting, BatterySaverIsRememberedAsAPreferenceOutsideTheSave) {
    ShellScene s;
    s.scene.start();
    EXPECT_EQ(s.scene.actions().panel("Setting")["shengDianText"], "省电模式:关");
    // The whole panel is kept as text, so the end of the test can show that a second press
    // restores every field and not just the battery label.
    const std::string before = s.scene.actions().panel("Setting").dump();
    const auto player = playerToJson(s.player);

    s.scene.actions().press("Setting.setShengDian", {});
    const auto on = s.scene.actions().panel("Setting");
    EXPECT_EQ(on["shengDian"], true);
    EXPECT_EQ(on["shengDianText"], "省电模式:开");
    // The fallback -1 tells a preference that was never written from a stored 0 or 1.
    EXPECT_EQ(s.host.preferences().getInt(Setting::kShengDianKey, -1), 1);
    EXPECT_EQ(playerToJson(s.player), player);

    // The next start on this device reads it back; a second press turns it off.
    ShellScene next;
    // Each ShellScene has its own host, so the stored preference is put in by hand to stand for a
    // later start on the same device.
    next.host.preferences().setInt(Setting::kShengDianKey, 1);
    next.scene.start();
    EXPECT_TRUE(next.get<Setting>().shengDian());
    next.scene.actions().press("Setting.setShengDian", {});
    EXPECT_EQ(next.scene.actions().panel("Setting").dump(), before);
    EXPECT_EQ(next.host.preferences().getInt(Setting::kShengDianKey, -1), 0);
}

// Shortening applies to what panels and lists hand out, not to the values behind them. It counts
// in units of 万 (10,000): 1500000 becomes 150万 and 35000 becomes 3.5万. Strings inside nested
// arrays are changed too, while the number 7 stays a number. The name, code and id fields hold
// digits that must stay exact, so they come through unchanged.
TEST(Setting, ShortNumbersShortenEveryPanelAndListButNamesAndCodes) {
    ShellScene s;
    auto& actions = s.scene.actions();
    const nlohmann::json probe = {{"jinBiText", "金币:1500000"}, {"rows", {"经验 35000/120000", 7}},
                                  {"playerNameText", "123456"},  {"nameText", "勇者123456"},
                                  {"code", "123456789"},         {"shangPinId", "20000"}};
    actions.addPanel("Probe", [&probe] { return probe; });
    // A list is registered as two functions, one giving the row count and one building the row for
    // an index; the filter has to reach rows as well as panels.
    actions.addList("Probe.rows", {[] { return 1; },
                                   [](int32_t) {
                                       return nlohmann::json{{"cost", "50000 (25000)"}};
                                   }});
    s.scene.start();
    const auto player = playerToJson(s.player);
    // Off by default: the texts as the game writes them.
    EXPECT_EQ(actions.panel("Setting")["shortNumbersText"], "数字简写:关");
    EXPECT_EQ(actions.panel("Probe"), probe);
    EXPECT_EQ(actions.filterText("暴击 250000"), "暴击 250000");

    actions.press("Setting.setShortNumbers", {});
    EXPECT_EQ(actions.panel("Setting")["shortNumbersText"], "数字简写:开");
    nlohmann::json shortened = probe;
    shortened["jinBiText"] = "金币:150万";
    shortened["rows"][0] = "经验 3.5万/12万";
    EXPECT_EQ(actions.panel("Probe"), shortened);
    EXPECT_EQ(actions.listRow("Probe.rows", 0)["cost"], "5万 (2.5万)");
    EXPECT_EQ(actions.filterText("暴击 250000"), "暴击 25万");
    EXPECT_EQ(s.host.preferences().getInt(Setting::kShortNumbersKey, -1), 1);
    // Comparing the serialized record proves that the press left no trace in it.
    EXPECT_EQ(playerToJson(s.player), player);  // a device's choice, not the save's

    ShellScene next;
    next.host.preferences().setInt(Setting::kShortNumbersKey, 1);
    next.scene.start();
    EXPECT_TRUE(next.get<Setting>().shortNumbers());
    EXPECT_EQ(next.scene.actions().filterText("250000"), "25万");
    next.scene.actions().press("Setting.setShortNumbers", {});
    EXPECT_EQ(next.scene.actions().filterText("250000"), "250000");
    EXPECT_EQ(next.host.preferences().getInt(Setting::kShortNumbersKey, -1), 0);
}

}  // namespace
}  // namespace kelvora
