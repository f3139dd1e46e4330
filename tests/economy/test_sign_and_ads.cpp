/*
 * Covers the daily sign-in panel with its reward functions, then the rewarded-ad button with a
 * simulated provider. Signing in uses two counters: the one in meiRiRenWuData says whether today's
 * sign-in is still open, the one in yongJiuZiYuanData how many days were signed, which picks the
 * reward. The ad tests move only by scene frames: starting the SDK, loading and playback advance
 * inside frames(), so a press and its result can lie several frames apart. In both parts tips()
 * empties when read.
 */
#include <gtest/gtest.h>

#include "economy/ads/RewardedAds.h"
#include "economy/ads/SimulatedAdProvider.h"
#include "economy/platform/BuildSettings.h"
#include "economy/sign/Sign.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::At;
using testing::World;

TEST(SignTest, FirstDayPaysAndMarksOneLabel) {
    World w;
    Sign& sign = w.scene.add<Sign>();
    // The scene is not started in this test, so the panel is set up by hand before its labels are
    // read.
    sign.initSign();
    EXPECT_FALSE(sign.view().dayText[0].green);
    EXPECT_EQ(sign.PanelJson()["signButtonText"], "签到");
    sign.OnSignClick();
    // Done today looks done.
    EXPECT_EQ(sign.PanelJson()["signedToday"], true);
    EXPECT_EQ(sign.PanelJson()["signButtonText"], "今日已签到");
    // A reference, so the checks after the second tap see any change that tap made.
    const YongJiuZiYuanData& y = w.player().yongJiuZiYuanData;
    EXPECT_FLOAT_EQ(y.jinBi, 300);
    EXPECT_FLOAT_EQ(w.player().playerShenMiLiLiangData.gongXianDengJiData.contribute, 5);
    EXPECT_EQ(y.qianDaoCnt, 1);
    // The day's single sign-in is used up, and this 0 is what turns the second tap away.
    EXPECT_EQ(w.player().meiRiRenWuData.qianDaoCnt, 0);
    EXPECT_EQ(w.tips(), std::vector<std::string>{"第1天签到成功"});
    EXPECT_EQ(sign.view().xiangXiText, "金币+300\n贡献点+5\n");
    EXPECT_TRUE(sign.view().dayText[0].green);
    EXPECT_EQ(sign.view().dayText[0].text, "√");
    EXPECT_FALSE(sign.view().dayText[1].green);

    // A second tap the same day changes nothing.
    sign.OnSignClick();
    EXPECT_EQ(w.tips(), std::vector<std::string>{"今日已经签到过了"});
    EXPECT_FLOAT_EQ(y.jinBi, 300);
    EXPECT_EQ(y.qianDaoCnt, 1);
}

// Signs on day 30 of the cycle and then, in a second world, on days 31 and 32, which pay like days
// 1 and 2.
TEST(SignTest, DayThirtyThenTheCycleStartsAgain) {
    World w;
    Sign& sign = w.scene.add<Sign>();
    w.player().yongJiuZiYuanData.qianDaoCnt = 29;
    sign.initSign();
    // Labels count from 0: with 29 days signed, index 28 is day 29 and index 29 is the day about
    // to be signed.
    EXPECT_TRUE(sign.view().dayText[28].green);
    EXPECT_FALSE(sign.view().dayText[29].green);
    sign.OnSignClick();
    const YongJiuZiYuanData& y = w.player().yongJiuZiYuanData;
    EXPECT_FLOAT_EQ(y.jinBi, 1200);
    EXPECT_FLOAT_EQ(y.yinBi, 20000);
    EXPECT_FLOAT_EQ(y.shenBingDian, 2000);
    EXPECT_EQ(sign.view().xiangXiText, "金币+1200\n银币+20000\n贡献点+30\n神兵点+2000\n");

    // The next day, on a fresh panel: nothing is marked, day 1 is paid and
    // the detail text keeps what it showed.
    World next;
    Sign& fresh = next.scene.add<Sign>();
    next.player().yongJiuZiYuanData.qianDaoCnt = 30;
    fresh.initSign();
    // 30 signed days are one full cycle, so the position wraps to 0 and no label is marked.
    EXPECT_EQ(fresh.signNum(), 0);
    EXPECT_FALSE(fresh.view().dayText[0].green);
    fresh.OnSignClick();
    fresh.OnSignClick();  // refused
    // Opens the day's sign-in again by hand, as a daily refresh would, so the next tap pays day 2.
    next.player().meiRiRenWuData.qianDaoCnt = 1;
    fresh.OnSignClick();
    EXPECT_FLOAT_EQ(next.player().yongJiuZiYuanData.jinBi, 300);
    EXPECT_FLOAT_EQ(next.player().yongJiuZiYuanData.yinBi, 6000);
    // Each paid day adds its lines to the text, and the refused tap in between adds none.
    EXPECT_EQ(fresh.view().xiangXiText, "金币+300\n贡献点+5\n银币+6000\n贡献点+7\n");
}

TEST(SignTest, RewardTableFollowsTheCycle) {
    EXPECT_FLOAT_EQ(QianDaoJiangLiOfDay(14).yinBi, 10000);
    EXPECT_FLOAT_EQ(QianDaoJiangLiOfDay(14).jinBi, 600);
    EXPECT_FLOAT_EQ(QianDaoJiangLiOfDay(21).jinBi, 1200);
    EXPECT_FLOAT_EQ(QianDaoJiangLiOfDay(28).yinBi, 6000);
    // Days past 30 wrap around with day 30 as the last row, not row 0: 31 pays like day 1 and 60
    // like day 30.
    EXPECT_FLOAT_EQ(QianDaoJiangLiOfDay(31).jinBi, 300);
    EXPECT_FLOAT_EQ(QianDaoJiangLiOfDay(60).shenBingDian, 2000);
}

TEST(SignTest, CellsPreviewTheirRewardAndMarkTheBigDays) {
    // The amounts are gold, silver, contribution and divine points, in that order. Zero amounts
    // are skipped, and line breaks stand only between entries.
    EXPECT_EQ(SignRewardPreview({600, 10000, 0, 0}), "金币600\n银币10000");
    EXPECT_EQ(SignRewardPreview({0, 0, 5, 2000}), "贡献5\n神兵点2000");
    EXPECT_EQ(SignRewardPreview({}), "");
    World w;
    auto& sign = w.scene.add<Sign>();
    const nlohmann::json days = sign.PanelJson()["dayText"];
    // Checked first, because indexing a const JSON array past its end is undefined.
    ASSERT_GE(days.size(), 30U);
    EXPECT_EQ(days[13]["preview"], SignRewardPreview(QianDaoJiangLiOfDay(14)));
    for (size_t i = 0; i < 30; ++i) {
        // Indexes 6 and 29 are days 7 and 30.
        EXPECT_EQ(days[i]["big"], i == 6 || i == 29) << i;
    }
}

// A filled set with which the ads start, as opposed to the empty BuildSettings{} that leaves them
// unavailable. The space id 42 is read back from the provider once an ad has loaded.
BuildSettings AdSettings() {
    BuildSettings s;
    s.adMediaId = 1000;
    s.adMediaName = "测试";
    s.adMediaKey = std::string(64, 'k');
    s.adSpaceId = 42;
    s.storeClientId = "testclientid000000";
    return s;
}

// Provider and settings go into the scene before the two components that need them, and start()
// comes last. The fixture keeps its own pointer to the provider so that tests can ask what is
// showing.
struct Ads : World {
    explicit Ads(bool configured = true) {
        provider = std::make_shared<SimulatedAdProvider>(scene.scheduler(), true);
        scene.provide<AdProvider>(provider);
        scene.provide<const BuildSettings>(
            std::make_shared<const BuildSettings>(configured ? AdSettings() : BuildSettings{}));
        scene.add<AdsInitializer>();
        button = &scene.add<RewardedAdsButton>();
        scene.start();
    }
    // Advances count * dt simulated seconds; at the default step 49 frames are about 4.9 seconds.
    void frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) {
            scene.frame(dt);
        }
    }
    std::shared_ptr<SimulatedAdProvider> provider;
    RewardedAdsButton* button = nullptr;
};

TEST(AdsTest, ClosingAnAdPaysUntilTheDayIsUsedUp) {
    Ads a;
    a.host.setUtcOffset(8 * 3600);
    // One paid ad is left today, so the first close pays and the second meets the limit.
    a.player().meiRiRenWuData.guangGaoCnt = 1;
    a.button->PlayRewardVideoAd();  // SDK still starting
    EXPECT_TRUE(a.host.logged("未初始化"));
    a.frames(1);
    ASSERT_EQ(a.provider->userActions().size(), 3U);
    EXPECT_EQ(a.provider->userActions()[2].amount, 2000);
    EXPECT_EQ(a.provider->userActions()[2].winStatus, 0);

    a.button->PlayRewardVideoAd();  // no ad object yet: an error and a load
    EXPECT_TRUE(a.host.logged("没有加载激励视频"));
    a.frames(1);
    EXPECT_TRUE(a.button->view().playAdsButtonInteractable);
    EXPECT_EQ(a.provider->lastSpaceId(), 42);
    EXPECT_TRUE(a.host.logged("获取广告成功，可以展示广告"));

    a.button->PlayRewardVideoAd();
    EXPECT_FALSE(a.button->view().playAdsButtonInteractable);
    // After about 4.9 seconds the ad still runs and nothing is paid; two more frames carry it past
    // its end, and the close pays.
    a.frames(49);
    EXPECT_FLOAT_EQ(a.player().yongJiuZiYuanData.jinBi, 0);
    EXPECT_GT(a.provider->showingSecondsLeft(), 0);
    a.frames(2);
    EXPECT_FLOAT_EQ(a.player().yongJiuZiYuanData.jinBi, 60);
    EXPECT_FLOAT_EQ(a.player().playerShenMiLiLiangData.gongXianDengJiData.contribute, 1);
    EXPECT_EQ(a.player().meiRiRenWuData.guangGaoCnt, 0);
    EXPECT_EQ(a.tips(), std::vector<std::string>{"获得60金币,1点贡献"});

    // The next ad loads by itself; its close pays nothing.
    a.frames(1);
    ASSERT_TRUE(a.button->view().playAdsButtonInteractable);
    a.button->PlayRewardVideoAd();
    a.frames(60);
    EXPECT_EQ(a.tips(), std::vector<std::string>{"今日已达次数上限"});
    EXPECT_FLOAT_EQ(a.player().yongJiuZiYuanData.jinBi, 60);
    // The counter stays at 0 and does not go negative when an ad closes after the limit.
    EXPECT_EQ(a.player().meiRiRenWuData.guangGaoCnt, 0);
}

TEST(AdsTest, NoAdsPaysAtOnceWithoutShowing) {
    Ads a;
    a.player().playerShenMiLiLiangData.KaLeiData.isNoAds = true;
    a.player().meiRiRenWuData.guangGaoCnt = 2;
    a.frames(1);
    // Loads an ad on purpose, so one is ready and the presses still do not show it.
    a.button->LoadRewardVideoAd();
    a.frames(1);
    for (int i = 0; i < 3; ++i) {
        a.button->PlayRewardVideoAd();
    }
    // Negative means nothing is showing; a running ad gives a positive value.
    EXPECT_LT(a.provider->showingSecondsLeft(), 0);
    // Three presses with two paid ads left: 2 * 60, and the third just gets the limit tip.
    EXPECT_FLOAT_EQ(a.player().yongJiuZiYuanData.jinBi, 120);
    EXPECT_EQ(a.tips(), (std::vector<std::string>{"获得60金币,1点贡献", "获得60金币,1点贡献",
                                                  "今日已达次数上限"}));
}

// Without settings the SDK never gets ready, however many frames pass; a press then logs the same
// message as one made too early and pays nothing.
TEST(AdsTest, UnsetSettingsLeaveAdsUnavailable) {
    Ads a(false);
    a.frames(3);
    EXPECT_FALSE(a.scene.get<AdsInitializer>().available());
    EXPECT_TRUE(a.host.logged("rewarded videos unavailable: unset ads.media_id"));
    a.button->PlayRewardVideoAd();
    EXPECT_TRUE(a.host.logged("未初始化"));
    EXPECT_FLOAT_EQ(a.player().yongJiuZiYuanData.jinBi, 0);
}

}  // namespace
}  // namespace kelvora
