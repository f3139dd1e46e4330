#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "core/json/PlayerJson.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/sound/SoundManager.h"

namespace kelvora {
namespace {

using testing::ShellScene;

TEST(SoundManager, SavedSwitchIsAppliedAndToggled) {
    ShellScene s;
    s.player.sheZhiData.yinXiaoIsOpen = false;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    EXPECT_EQ(sound.yinXiaoKaiGuanText, "音效:关");
    EXPECT_EQ(sound.masterVolume, 0.0F);
    sound.PlayClickSound();
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"click", AudioSource::Click, 0}}));

    s.scene.actions().press("SoundManager.MuteAllSounds", {});
    EXPECT_TRUE(s.player.sheZhiData.yinXiaoIsOpen);
    EXPECT_EQ(sound.yinXiaoKaiGuanText, "音效:开");
    EXPECT_EQ(sound.masterVolume, 1.0F);
    EXPECT_EQ(s.scene.actions().panel("Setting")["yinXiaoKaiGuanText"], "音效:开");

    s.scene.actions().press("SoundManager.MuteAllSounds", {});
    EXPECT_FALSE(s.player.sheZhiData.yinXiaoIsOpen);
    EXPECT_EQ(sound.masterVolume, 0.0F);
}

TEST(SoundManager, ListedButtonsClick) {
    ShellScene s;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    sound.takeCues();
    s.scene.actions().press("UIQieHuan.SwitchTab", {"1"});
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"click", AudioSource::Click, 1}}));
    s.scene.actions().press("UIQieHuan.CloseOtherUI", {"1"});  // not a listed button
    EXPECT_TRUE(sound.takeCues().empty());
}

TEST(Voice, HidingTheMarkerSilencesCombatSoundsOnly) {
    ShellScene s;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    auto& voice = s.get<Voice>();
    EXPECT_EQ(voice.buttonText, "音效:开");
    voice.setVoice();
    EXPECT_FALSE(sound.goShown);
    EXPECT_EQ(voice.buttonText, "音效:关");
    EXPECT_TRUE(s.player.sheZhiData.yinXiaoIsOpen);  // the saved switch is untouched
    sound.PlayerAttack(AudioSource::Attack);
    sound.MonsterDead(AudioSource::Death);
    sound.PlayClickSound();
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"click", AudioSource::Click, 1}}));
    voice.setVoice();
    EXPECT_TRUE(sound.goShown);
    EXPECT_EQ(voice.buttonText, "音效:开");
}

TEST(Setting, AdCountAndTheButtonAfterTheFirstRebirth) {
    struct Case {
        int adsCnt;  // -1: never stored
        int64_t rebirths;
        const char* text;
        bool clickable;
    };
    const Case cases[] = {
        {-1, 0, "今日已看广告次数:0/10", false},
        {3, 0, "今日已看广告次数:3/10", false},
        {10, 1, "今日已看广告次数:10/10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ShellScene s;
        if (c.adsCnt >= 0) {
            s.host.preferences().setInt("adsCnt", c.adsCnt);
        }
        s.player.zhuanShengData.reincarnationCnt = c.rebirths;
        s.scene.start();
        s.scene.actions().press("Setting.refreshSetting", {});
        const auto view = s.scene.actions().panel("Setting");
        EXPECT_EQ(view["cntText"], c.text);
        EXPECT_EQ(view["yunButtonInteractable"], c.clickable);
        EXPECT_EQ(s.host.preferences().getInt("adsCnt", -1), c.adsCnt);  // read only
    }
}

TEST(Setting, BatterySaverIsRememberedAsAPreferenceOutsideTheSave) {
    ShellScene s;
    s.scene.start();
    EXPECT_EQ(s.scene.actions().panel("Setting")["shengDianText"], "省电模式:关");
    const std::string before = s.scene.actions().panel("Setting").dump();
    const auto player = playerToJson(s.player);

    s.scene.actions().press("Setting.setShengDian", {});
    const auto on = s.scene.actions().panel("Setting");
    EXPECT_EQ(on["shengDian"], true);
    EXPECT_EQ(on["shengDianText"], "省电模式:开");
    EXPECT_EQ(s.host.preferences().getInt(Setting::kShengDianKey, -1), 1);
    EXPECT_EQ(playerToJson(s.player), player);

    // The next start on this device reads it back; a second press turns it off.
    ShellScene next;
    next.host.preferences().setInt(Setting::kShengDianKey, 1);
    next.scene.start();
    EXPECT_TRUE(next.get<Setting>().shengDian());
    next.scene.actions().press("Setting.setShengDian", {});
    EXPECT_EQ(next.scene.actions().panel("Setting").dump(), before);
    EXPECT_EQ(next.host.preferences().getInt(Setting::kShengDianKey, -1), 0);
}

}  // namespace
}  // namespace kelvora
