/*
 * Counts the saves that each economy action writes, using the real save component on a hand-driven
 * host. Saves builds the scene, and savesBy runs an action and returns how far the written count
 * moved. The test takes a single player through purchases and rewards in order, so later steps
 * build on the state that earlier ones left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/save/PlayerSaveProgress.h"
#include "economy/ads/RewardedAds.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/offline/OfflinePayout.h"
#include "economy/shop/ShangDian.h"
#include "economy/sign/Sign.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

using testing::At;

// Which economy actions ask for a save, counted through the real save runner.
struct Saves {
    Saves()
        : random(new ScriptedRandom()),
          host(dir.path(), std::unique_ptr<Random>(random), At("2026-03-10T12:00:00")),
          scene(host) {
        scene.add<PlayerManager>();
        scene.provide<const Tables>(testing::EconomyTables());
        scene.add<PlayerSaveProgress>();
        shop = &scene.add<ShangDian>();
        sign = &scene.add<Sign>();
        ads = &scene.add<RewardedAdsButton>();
        scene.add<CalculateOfflineEarnings>();
        scene.start();
    }
    PlayerSaveData& player() { return scene.get<PlayerManager>().player; }
    // Saves finish in the background, so the work is run to its end before the count is read;
    // otherwise a save still under way would be missed.
    int written() {
        auto& saves = scene.get<PlayerSaveProgress>();
        while (saves.isProcessing()) {
            scene.finishBackgroundWork();
        }
        return saves.stats().written;
    }
    // The first written() also finishes saves from earlier steps, so they aren't counted for this
    // action.
    int savesBy(const std::function<void()>& action) {
        const int before = written();
        action();
        return written() - before;
    }

    // Members are built in this order: the host needs the folder and the random source, and the
    // scene needs the host. They are destroyed in reverse, so the folder goes last.
    testing::TempDir dir;
    ScriptedRandom* random;  // owned by the host
    ManualHost host;
    Scene scene;
    ShangDian* shop = nullptr;
    Sign* sign = nullptr;
    RewardedAdsButton* ads = nullptr;
};

TEST(EconomySaves, PaymentsSaveCopperAndRefusedRewardsDoNot) {
    Saves s;
    PlayerSaveData& p = s.player();
    const auto press = [&s](const char* action, ActionArgs args = {}) {
        // Captures action and args by value, because the parameters of press are gone by the time
        // the returned function runs.
        return [&s, action, args] { s.scene.actions().press(action, args); };
    };
    // A good saves after its handler, also when it refused.
    EXPECT_EQ(s.savesBy(press("ShangDian.gouMaiShangPin", {"50304"})), 1) << "too few points";
    p.yongJiuZiYuanData.shenBingDian = 200;
    EXPECT_EQ(s.savesBy(press("ShangDian.gouMaiShangPin", {"50304"})), 1);
    EXPECT_FLOAT_EQ(p.yongJiuZiYuanData.zhuangBeiChongSuShi, 1);
    // The copper tab leaves it to the periodic save.
    p.linShiZiYuanData.emplace().tongBi = 10000;
    EXPECT_EQ(s.savesBy(press("ShangDian.TongBiGouMai", {"1"})), 0);
    // Measured against the default attack, so the difference of 1000 is what the purchase added.
    EXPECT_FLOAT_EQ(p.playerData.attack, 1000 + PlayerData{}.attack);

    s.sign->initSign();
    EXPECT_EQ(s.savesBy([&s] { s.sign->OnSignClick(); }), 1);
    EXPECT_EQ(s.savesBy([&s] { s.sign->OnSignClick(); }), 0) << "signed already";

    // One reward is left for the day; the first call uses it up and the second must not save.
    p.meiRiRenWuData.guangGaoCnt = 1;
    EXPECT_EQ(s.savesBy([&s] { s.ads->getAdsReward(); }), 1);
    EXPECT_EQ(s.savesBy([&s] { s.ads->getAdsReward(); }), 0) << "day used up";

    auto monster = std::make_shared<Monster>("m");
    monster->monsterData.Id = 9000001;
    p.liXianData.fightCnt = 1;
    s.random->otherwiseFloat(0.9F);
    EXPECT_EQ(s.savesBy([&s, monster] { TryOfflinePayout(s.scene, true, {monster}, 1); }), 1);
}

}  // namespace
}  // namespace kelvora
