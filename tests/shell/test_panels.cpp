/*
 * Checks how switching tabs opens and closes panels, and how a new nickname reaches the player
 * record and the profile texts. Each test starts its own ShellScene, then mostly presses actions
 * by name with string arguments. The effects are read back from objects fetched from that same
 * scene. On the name path the player record is the shared state: resetName writes it and the
 * profile panel reads it.
 */
#include <gtest/gtest.h>

#include "feedback/effects/PanelAnimation.h"
#include "feedback/panels/PanelSwitching.h"
#include "feedback/panels/Profile.h"
#include "feedback/sound/SoundManager.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::ShellScene;

TEST(UIQieHuan, OnlyTheFightTabKeepsTheDeathSoundAndOthersClose) {
    ShellScene s;
    s.scene.start();
    auto& sound = s.get<SoundManager>();
    auto& panels = s.get<PanelAnimation>();
    // Tab 1 comes after 5 and again after 4, so the death source is also seen to return from
    // muted.
    for (int tab : {2, 3, 0, 5, 1, 4, 1}) {
        SCOPED_TRACE(tab);
        // Shown anew in each round because the previous press closed it; otherwise the last check
        // of the loop would test nothing from the second round on.
        panels.show("SheZhi");
        s.scene.actions().press("UIQieHuan.CloseOtherUI", {std::to_string(tab)});
        EXPECT_EQ(sound.sourceMuted(AudioSource::Death), tab != 1);
        EXPECT_FALSE(sound.sourceMuted(AudioSource::Attack));
        EXPECT_FALSE(panels.shown("SheZhi"));
    }
    s.scene.actions().press("UIQieHuan.SwitchTab", {"2"});
    EXPECT_TRUE(panels.shown("BeiBao"));
    s.scene.actions().press("UIQieHuan.SwitchTab", {"3"});
    EXPECT_FALSE(panels.shown("BeiBao"));
    EXPECT_TRUE(panels.shown("ShuXing"));
    EXPECT_THROW(s.scene.actions().press("UIQieHuan.CloseOtherUI", {"x"}), ActionError);
}

TEST(UIQieHuan, TheCurrentTabFollowsTheShownPanel) {
    ShellScene s;
    s.scene.start();
    auto& tabs = s.get<UIQieHuan>();
    auto& panels = s.get<PanelAnimation>();
    const auto tab = [&](const char* x) { s.scene.actions().press("UIQieHuan.SwitchTab", {x}); };
    tab("2");
    EXPECT_EQ(tabs.currentTab(), 2);
    tab("2");  // the same tab again: its panel closes and reopens
    EXPECT_EQ(tabs.currentTab(), 2);
    EXPECT_TRUE(panels.shown("BeiBao"));
    // Its ×: lit until the close has played, then the fight screen is current.
    s.scene.actions().press("Const.PlayCloseAnimation", {"BeiBao"});
    EXPECT_EQ(tabs.currentTab(), 2);
    // Ten frames of 0.1 s give the closing animation one second to finish.
    for (int i = 0; i < 10; ++i) {
        s.scene.frame(0.1);
    }
    EXPECT_FALSE(panels.shown("BeiBao"));
    EXPECT_EQ(tabs.currentTab(), 1);
    // Hiding a panel of another tab leaves the current one.
    tab("4");
    panels.hide("BeiBao");
    EXPECT_EQ(tabs.currentTab(), 4);
    tab("1");
    EXPECT_EQ(tabs.currentTab(), 1);
    EXPECT_FALSE(panels.shown("GongNeng"));
}

TEST(CloseZiJieMian, HidingAPanelClosesItsSubPanels) {
    ShellScene s;
    s.scene.start();
    auto& panels = s.get<PanelAnimation>();
    panels.show("GeRenXinXi");
    panels.show("NickName");
    s.scene.actions().press("UIQieHuan.CloseOtherUI", {"1"});
    EXPECT_FALSE(panels.shown("NickName"));
    EXPECT_TRUE(s.host.logged("关闭GO"));

    // The sub-panel is shown again and closed through its parent's name: the argument names the
    // owner, not the window to close.
    panels.show("NickName");
    s.scene.actions().press("CloseZiJieMian.Close", {"GeRenXinXi"});
    EXPECT_FALSE(panels.shown("NickName"));

    // Windows opened from a tab's panel go with the tab.
    for (const char* tab : {"GongNeng", "ShangDian"}) {
        panels.show(tab);
    }
    for (const char* sub : {"MeiRiFuBen", "TuJian", "Sign", "RewardedAdsButton", "LiBao"}) {
        panels.show(sub);
    }
    s.scene.actions().press("UIQieHuan.SwitchTab", {"1"});
    for (const char* sub : {"MeiRiFuBen", "TuJian", "Sign", "RewardedAdsButton", "LiBao"}) {
        EXPECT_FALSE(panels.shown(sub)) << sub;
    }
}

// At most seven units pass. A character outside the basic plane takes two units but four UTF-8
// bytes, so counting bytes or characters would not give these results: three of them plus "xy" are
// 5 characters, yet 8 units, and are refused. Malformed UTF-8 is refused even when short.
TEST(NickName, LengthIsCountedInUtf16Units) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"勇者一号", true},
        {"七个字的名字啊", true},     // 7
        {"八个字的名字啊啊", false},  // 8
        {"", false},
        {"abcdefg", true},
        {"abcdefgh", false},
        {"\xF0\x9F\x90\x89\xF0\x9F\x90\x89\xF0\x9F\x90\x89x", true},  // 3 × 2 + 1
        {"\xF0\x9F\x90\x89\xF0\x9F\x90\x89\xF0\x9F\x90\x89xy", false},
        {"a\xE4\xB8", false},  // cut in the middle of a character
        {"\xC0\xAF", false},   // over-long encoding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ShellScene s;
        s.scene.start();
        s.get<PanelAnimation>().show("NickName");
        // Clears what start and show queued, so the tips taken below come from resetName.
        s.scene.presentation().take();
        const bool taken = s.get<NickName>().resetName(c.text);
        EXPECT_EQ(taken, c.accepted);
        EXPECT_EQ(s.player.name, c.accepted ? std::string(c.text) : std::string("勇者"));
        EXPECT_EQ(s.player.nameIsChosen, c.accepted);
        EXPECT_EQ(s.get<PanelAnimation>().shown("NickName"), !c.accepted);
        const auto tips = s.scene.presentation().takeTips();
        EXPECT_EQ(tips, c.accepted ? std::vector<std::string>{}
                                   : std::vector<std::string>{"昵称需1-7位"});
        EXPECT_EQ(s.get<GeRenXinXi>().nameText, s.player.name);  // refreshed either way
    }
}

TEST(GeRenXinXi, ProfileTextsFollowTheRecord) {
    ShellScene s;
    s.scene.start();
    s.player.playerData.level = 37;
    s.player.zhuanShengData.reincarnationCnt = 2;
    s.player.zhuanShengData.lunHuiCnt = 1;
    s.scene.actions().press("NickName.resetName", {"勇者一号"});
    const auto view = s.scene.actions().panel("GeRenXinXi");
    EXPECT_EQ(view["nameText"], "勇者一号");
    EXPECT_EQ(view["LvText"], "等级:37(2转)(1轮回)");
    // Only the record changes here and no action is pressed, so LvText has to be built when the
    // panel is read. The fraction is kept, while the whole level 37 above shows no decimals.
    s.player.playerData.level = 2.5F;
    EXPECT_EQ(s.scene.actions().panel("GeRenXinXi")["LvText"], "等级:2.5(2转)(1轮回)");
}

}  // namespace
}  // namespace kelvora
