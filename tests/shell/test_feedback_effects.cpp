/*
 * Checks the timing and arithmetic of the visual and sound feedback: the health bar's trailing
 * fill, floating texts, panel animations, and the manager that turns presentation events into
 * effects, texts and sound cues. The bar and the texts are tested alone with times passed in by
 * hand. The panel and manager tests use a ShellScene, which must be started first and is then
 * moved on by frames. Many checks sit just before and just after a boundary, so changing a
 * duration will break them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/effects/FloatingTexts.h"
#include "feedback/effects/HealthBar.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/sound/SoundManager.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::ShellScene;

struct TrailCase {
    const char* name;
    float startFill;  // trailing fill before the update
    float cur, max, buffTime;
    float frameDt;
    float expectFill;
    // The trail moves by frameDt / buffTime of the distance. From 1.0 toward 0.5 with 0.1 of 0.5
    // seconds that is a fifth of 0.5, which gives 0.9.
    float expectTrailAtOnce;  // right after the update (its first step)
    bool runningAfterUpdate;
};

TEST(HealthBar, TrailingFillArithmetic) {
    const TrailCase cases[] = {
        {"full health ends at once", 0.4F, 100, 100, 0.5F, 0.1F, 1.0F, 1.0F, false},
        {"no trail time ends at once", 1.0F, 50, 100, 0.0F, 0.1F, 0.5F, 0.5F, false},
        {"first step runs with the frame's time", 1.0F, 50, 100, 0.5F, 0.1F, 0.5F, 0.9F, true},
        {"no max health shows empty", 1.0F, 0, 0, 0.5F, 0.1F, 0.0F, 0.0F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XueTiaoHuanChong bar;
        // A trail time of 0 makes the trailing fill jump to its target, so the case starts from a
        // known value with nothing running.
        bar.UpdateHealthBar(c.startFill * 100, 100, 0);  // a settled start
        ASSERT_FLOAT_EQ(bar.trailFill(), c.startFill);
        // Must come before the update, whose first step uses the time of the latest tick.
        bar.tick(c.frameDt);
        bar.UpdateHealthBar(c.cur, c.max, c.buffTime);
        EXPECT_FLOAT_EQ(bar.fill(), c.expectFill);
        EXPECT_FLOAT_EQ(bar.trailFill(), c.expectTrailAtOnce);
        EXPECT_EQ(bar.trailing(), c.runningAfterUpdate);
    }
}

TEST(HealthBar, TrailCatchesUpThenAnUpdateRestartsFromWhereItIs) {
    XueTiaoHuanChong bar;
    bar.UpdateHealthBar(100, 100, 0.5F);
    bar.tick(0.1F);
    bar.UpdateHealthBar(50, 100, 0.5F);  // 0.9 at once
    bar.tick(0.1F);
    EXPECT_FLOAT_EQ(bar.trailFill(), 0.8F);
    bar.UpdateHealthBar(30, 100, 0.5F);  // from 0.8 toward 0.3, first fifth at once
    EXPECT_FLOAT_EQ(bar.trailFill(), 0.7F);
    // The restarted trail has used 0.1 of its 0.5 seconds, so four more ticks bring it from 0.7 to
    // 0.3.
    for (int i = 0; i < 4; ++i) {
        bar.tick(0.1F);
    }
    EXPECT_NEAR(bar.trailFill(), 0.3F, 1e-6F);
    EXPECT_TRUE(bar.trailing());  // the loop ends on the next frame
    bar.tick(0.1F);
    EXPECT_FALSE(bar.trailing());
    EXPECT_FLOAT_EQ(bar.trailFill(), 0.3F);
}

TEST(FloatingTexts, EachTipLivesItsOwnLifeAndRises) {
    FloatingTexts texts;
    texts.FloatTip("银币不足", 0.0);
    texts.FloatTip("出售成功", 0.5);
    ASSERT_EQ(texts.items().size(), 2U);
    EXPECT_EQ(texts.items()[0].fontSize, 70.0F);
    // Half the rise time gives three quarters of the 50 units: 50 * (1 - 0.5 * 0.5) = 37.5.
    EXPECT_FLOAT_EQ(FloatingTexts::pose(texts.items()[0], 0.6).dy, 37.5F);  // half-way, eased
    EXPECT_FLOAT_EQ(FloatingTexts::pose(texts.items()[0], 1.25).dy, 50.0F);
    EXPECT_FLOAT_EQ(FloatingTexts::pose(texts.items()[0], 1.25).alpha, 1.0F);
    texts.advance(1.299);
    EXPECT_EQ(texts.items().size(), 2U);
    // A tip lives 1.3 seconds and is gone at exactly that age. The second one, born at 0.5,
    // therefore lasts until 1.8.
    texts.advance(1.3);
    ASSERT_EQ(texts.items().size(), 1U);
    EXPECT_EQ(texts.items()[0].text, "出售成功");
    texts.advance(1.8);
    EXPECT_TRUE(texts.items().empty());
}

TEST(FloatingTexts, TipsStandInAColumnClearOfEachOther) {
    // Born together (a rebirth's two tips), a two-line tip among them, one
    // while the first rise is half-way, one as the first is about to go.
    const std::pair<const char*, double> born[] = {
        {"获得转生点", 0.0}, {"转生成功", 0.0},  {"出售获得\n神兵点x500", 0.1},
        {"签到成功", 0.6},   {"银币不足", 1.29},
    };
    FloatingTexts texts;
    // Holds copies, so a tip's position can still be checked after the texts object has dropped
    // it.
    std::vector<FloatingText> made;
    for (const auto& [text, at] : born) {
        // Lets expired tips go first, as they would otherwise still hold their places in the
        // column.
        texts.advance(at);
        made.push_back(texts.FloatTip(text, at));
    }
    EXPECT_EQ(made[0].y, 0.0F);
    EXPECT_LT(made[1].y, made[0].y);
    const double life = TimingOf(FloatStyle::Tip).lifeSeconds;
    // Samples 0 to 3 seconds in hundredths, which covers the last tip: born at 1.29, it ends at
    // 2.59.
    for (int step = 0; step <= 300; ++step) {
        const double now = step * 0.01;
        for (size_t i = 0; i < made.size(); ++i) {
            for (size_t j = i + 1; j < made.size(); ++j) {
                const auto& a = made[i];
                const auto& b = made[j];
                // Compares a pair only while both are alive. The tips are listed by birth, so b is
                // never older than a and checking b's birth is enough.
                if (now < b.born || now >= a.born + life || now >= b.born + life) {
                    continue;
                }
                // Distances run between centres, so two tips are clear of each other at half the
                // sum of their heights.
                const float apart = std::abs((a.y + FloatingTexts::pose(a, now).dy) -
                                             (b.y + FloatingTexts::pose(b, now).dy));
                const float needed =
                    (FloatingTexts::tipHeight(a) + FloatingTexts::tipHeight(b)) / 2;
                EXPECT_GE(apart, needed) << a.text << " / " << b.text << " at " << now;
            }
        }
    }
    // With the others gone the next tip takes the first place again.
    texts.advance(10.0);
    EXPECT_EQ(texts.FloatTip("出售成功", 10.0).y, 0.0F);
}

TEST(FloatingTexts, FighterAndRectangleNumbers) {
    FloatingTexts texts;
    const auto& hit = texts.FloatBlood2("-125", "史莱姆1", 2.0);
    EXPECT_EQ(hit.color, (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(hit.fontSize, 60.0F);
    EXPECT_FLOAT_EQ(FloatingTexts::pose(hit, 2.5).dy, -100.0F);
    EXPECT_FLOAT_EQ(FloatingTexts::pose(hit, 2.75).alpha, 0.25F);
    EXPECT_FLOAT_EQ(FloatingTexts::pose(hit, 3.5).alpha, 0.0F);
    EXPECT_FLOAT_EQ(FloatingTexts::pose(hit, 3.0).scale, 1.0F);

    ScriptedRandom cosmetic;
    // The first scripted value becomes x and the second y; both lie inside the rectangle passed
    // below.
    cosmetic.thenFloat(130).thenFloat(260);
    const auto& boss =
        texts.FloatBlood("-9", "boss", FloatRect{100, 200, 300, 280}, 40, 2.0, cosmetic);
    EXPECT_EQ(boss.x, 130.0F);
    EXPECT_EQ(boss.y, 260.0F);
    EXPECT_EQ(boss.fontSize, 80.0F);  // (280 - 200) * 0.5 + 40
    EXPECT_FLOAT_EQ(FloatingTexts::pose(boss, 3.0).scale, 1.2F);
    EXPECT_FLOAT_EQ(FloatingTexts::pose(boss, 3.2).dy, 40.0F);
    // Both numbers were born at 2.0 and live 1.6 seconds, so they are still there at 3.59 and gone
    // at 3.6.
    texts.advance(3.59);
    EXPECT_EQ(texts.items().size(), 2U);
    texts.advance(3.6);
    EXPECT_TRUE(texts.items().empty());
}

TEST(PanelAnimation, OpensWithOvershootClosesThenHides) {
    ShellScene s;
    s.scene.start();
    auto& panels = s.get<PanelAnimation>();
    s.scene.actions().press("Const.PlayOpenAnimation", {"SheZhi"});
    EXPECT_TRUE(panels.shown("SheZhi"));
    EXPECT_FLOAT_EQ(panels.scale("SheZhi"), 0.1F);
    float widest = 0;
    // Stops just short of the end: 0.48 seconds are not enough to complete the opening, and the
    // 0.04 played afterwards are.
    for (int i = 0; i < 24; ++i) {  // 0.48 s
        s.scene.frame(0.02);
        widest = std::max(widest, panels.scale("SheZhi"));
    }
    EXPECT_GT(widest, 1.05F);  // back-out goes past the end
    EXPECT_FALSE(s.host.logged("Open Animation Complete!"));
    s.play(0.04);
    EXPECT_FLOAT_EQ(panels.scale("SheZhi"), 1.0F);
    EXPECT_TRUE(s.host.logged("Open Animation Complete!"));

    s.scene.actions().press("Const.PlayCloseAnimation", {"SheZhi"});
    s.scene.frame(0.1);
    EXPECT_GT(panels.scale("SheZhi"), 1.0F);  // back-in pulls back first
    s.play(0.3);
    // After 0.4 seconds the panel is shrinking but still shown. It is hidden at the end of the
    // animation, when its scale also returns to the 0.1 an opening starts from.
    EXPECT_LT(panels.scale("SheZhi"), 0.9F);
    EXPECT_TRUE(panels.shown("SheZhi"));
    s.play(0.12);
    EXPECT_FALSE(panels.shown("SheZhi"));
    EXPECT_FLOAT_EQ(panels.scale("SheZhi"), 0.1F);
    EXPECT_TRUE(s.host.logged("Close Animation Complete!"));

    s.scene.actions().press("Const.PlayOpenAnimation", {});
    EXPECT_TRUE(s.host.logged("Target UI is not assigned!"));
    EXPECT_EQ(s.host.logLines().back().level, LogLevel::Error);
}

TEST(TeXiaoManager, EventsBecomeEffectsTextsAndGatedSounds) {
    ShellScene s;
    s.player.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    s.scene.start();
    auto& effects = s.get<TeXiaoManager>();
    auto& sound = s.get<SoundManager>();
    auto& out = s.scene.presentation();
    out.tip("强化成功");
    out.emit({PresentationKind::FloatingDamage, "-12", "史莱姆1"});
    out.emit({PresentationKind::AttackEffect, "", "史莱姆1"});
    out.emit({PresentationKind::DeathEffect, "", "史莱姆1"});
    // Four queued items are sorted here: the tip and the damage become two floating texts, while
    // the attack and the death become an effect and a sound cue each.
    effects.absorb(out.take());
    EXPECT_EQ(effects.floating().items().size(), 2U);
    ASSERT_EQ(effects.effects().size(), 2U);
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"playerAttack", AudioSource::Attack, 1},
                                                       {"monsterDead", AudioSource::Death, 1}}));

    // Tab 2 mutes the death source; the Voice switch silences combat sounds.
    s.scene.actions().press("UIQieHuan.CloseOtherUI", {"2"});
    effects.GetMonsterDeadTeXiao01("史莱姆2");
    // A muted source still yields its cue, with volume 0. With the Voice switch off, the attack
    // below yields no cue at all.
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"monsterDead", AudioSource::Death, 0}}));
    s.scene.actions().press("Voice.setVoice", {});
    sound.takeCues();  // its own click
    effects.GetPlayerGongJiTexiao01("史莱姆2");
    EXPECT_TRUE(sound.takeCues().empty());
    // Two effects from the absorbed events and two from the direct calls; no frame has run in
    // between, so none has ended.
    EXPECT_EQ(effects.effects().size(), 4U);  // the picture still plays

    s.play(0.5);
    EXPECT_TRUE(effects.effects().empty());

    // A death sent with its own sound is heard once.
    s.scene.actions().press("UIQieHuan.CloseOtherUI", {"1"});
    s.scene.actions().press("Voice.setVoice", {});
    sound.takeCues();
    // The sound and the death concern the same fighter in one batch, so the death must not add a
    // second cue.
    out.emit({PresentationKind::Sound, "monsterDead", "史莱姆3"});
    out.emit({PresentationKind::DeathEffect, "", "史莱姆3"});
    effects.absorb(out.take());
    EXPECT_EQ(sound.takeCues(), (std::vector<SoundCue>{{"monsterDead", AudioSource::Death, 1}}));
    EXPECT_EQ(effects.effects().size(), 1U);
    EXPECT_EQ(effects.floating().items().size(), 2U);
    // With the 0.5 seconds played earlier the texts are now 1.7 seconds old, past the 1.3 of a tip
    // and the 1.6 of a number.
    s.play(1.2);
    EXPECT_TRUE(effects.floating().items().empty());
}

}  // namespace
}  // namespace kelvora
