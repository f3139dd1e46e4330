// Thirty calendar days of play: each day an active session with automatic
// climbing, the daily console routine, then the player leaves until the
// next morning and the game is launched again from its save.

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "buffs/BuffManager.h"
#include "combat/Fight.h"
#include "core/json/PlayerJson.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

// The daily routine a player taps through; every command must be accepted.
constexpr const char* kDailyRoutine = R"(press Sign.initSign
press Sign.OnSignClick
press RewardedAdsButton.LoadRewardVideoAd
frames 2 0.05
press RewardedAdsButton.PlayRewardVideoAd
play 5.2
press ShangDian.RefreshPanel
press ShangDian.gouMaiShangPin 50101
press MeiRiFuBen.RefreshPanel 6001
press MeiRiFuBen.StartFight
play 30
press FuBenFight.CloseJieSuan
press Equi.YiJianZhengLi
press Equi.YiJianChuShou 2
panel Fight
tips
log
save
)";

TEST(LongRun, ThirtyDaysOfPlayStayBoundedAndTheSaveReloadsTheSameState) {
    testing::TempDir dir;
    ManualHost host(dir.path(), std::make_unique<Pcg32Random>(30), testing::kStart);
    GameSession session(host, testing::ShippedTables(), MainSceneOptions{.autoClimb = true});
    std::ostringstream consoleOut;
    size_t maxOwners = 0;
    size_t maxLogLength = 0;
    int64_t victories = 0;

    for (int day = 0; day < 30; ++day) {
        SCOPED_TRACE(fmt::format("day {}", day + 1));
        QaConsole console(session, consoleOut, 0.5);
        // Four minutes of fighting, the routine, four more minutes.
        session.play(240, 0.5);
        std::istringstream routine(kDailyRoutine);
        ASSERT_NO_THROW(console.run(routine));
        session.play(240, 0.5);

        maxOwners = std::max(maxOwners, session.scene().get<BuffManager>().OwnerCount());
        maxLogLength = std::max(maxLogLength, session.scene().get<Fight>().combatLog().length());
        ASSERT_FALSE(testing::mentions(host.logLines(), "Failed to save"));
        ASSERT_FALSE(testing::mentions(host.logLines(), "Failed to deserialize"));
        host.clearLog();

        session.saveAndWait();
        // Away until eight the next morning, then a new launch.
        const CalendarFields now = host.localNow().fields();
        host.setLocalNow(*DateTime::parse(
            fmt::format("{:04}-{:02}-{:02}T08:00:00", now.year, now.month, now.day)));
        host.advance(24 * 3600);
        session.restart();
    }
    victories = session.counts().victories;

    // The registry forgets dead fighters every 10 s: one hero and at most a
    // group of monsters plus those waiting for the next clean-up.
    EXPECT_LE(maxOwners, 64U);
    // The panel clears the log once it passes 15 000 units.
    EXPECT_LE(maxLogLength, 16000U);
    // Every day won fights (a 0.5 s frame runs one fight step).
    EXPECT_GT(victories, 30);
    std::cout << "30 days: " << victories << " victories, at most " << maxOwners
              << " buff owners, combat log at most " << maxLogLength << " units\n";
    const PlayerSaveData& live = session.scene().get<PlayerManager>().player;
    EXPECT_GT(live.diTuData.curArea + 50 * live.diTuData.curMap, 51)
        << "automatic climbing never left the first floor";

    session.saveAndWait();
    const auto relaunch = testing::LoadAsTheGame(dir.path(), host.localNow());
    EXPECT_EQ(playerToJson(relaunch.player).dump(), playerToJson(live).dump());
}

}  // namespace
}  // namespace kelvora
