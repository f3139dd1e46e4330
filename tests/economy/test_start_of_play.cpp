/*
 * Checks what the start of play does to a save: the daily counters, the month card, the account's
 * name and id, and the fights earned while away. The first tests call the rules directly on a save
 * with a given time, the StartOfPlay tests run them together in a scene, and the clock scenarios
 * replay launches and pauses through a whole GameSession that saves to disk. Order matters in that
 * start: time away is measured with the rank stored in the save before the rank is taken from the
 * table again. Times come from At() or the host, so results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include "core/tables/Loader.h"
#include "economy/DailyRefresh.h"
#include "economy/EconomyContext.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/LocalTimeZone.h"
#include "shell/session/GameSession.h"
#include "shell/start/StartOfPlay.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

using testing::At;
using testing::World;

// meiRiTime is the last reset and now the clock at the refresh; cardActive decides whether the
// month card's extras are added to the fresh counters.
struct DayCase {
    const char* meiRiTime;
    const char* now;
    bool cardActive;
    MeiRiRenWuData expected;
};

TEST(DailyRefresh, ResetsOnlyOnALaterCalendarDay) {
    // Partly used counters that differ from both full sets, so a reset and a kept set cannot be
    // confused.
    const MeiRiRenWuData used{2, 0, 1, 0};
    // A reset gives {10, 1, 3, 3}, or {15, 1, 4, 4} with the card: 5 more ads and one more run of
    // each kind. Two minutes across midnight count as a new day, while almost 24 hours within one
    // date do not. The rows with the same day number a month or a year apart show that the whole
    // date is compared.
    const DayCase cases[] = {
        {"2026-03-09T23:59:00", "2026-03-10T00:01:00", false, {10, 1, 3, 3}},
        {"2026-03-10T00:00:00", "2026-03-10T23:59:59", false, used},
        {"2026-02-10T12:00:00", "2026-03-10T12:00:00", false, {10, 1, 3, 3}},
        {"2025-03-10T12:00:00", "2026-03-10T12:00:00", false, {10, 1, 3, 3}},
        {"2025-12-31T23:59:59", "2026-01-01T00:00:00", true, {15, 1, 4, 4}},
        // An earlier day (a clock or a zone moved back) is no new day.
        {"2026-03-12T08:00:00", "2026-03-10T08:00:00", false, used},
        {"2026-03-10T00:02:00", "2026-03-09T23:58:00", false, used},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::string(c.meiRiTime) + " -> " + c.now);
        PlayerSaveData p;
        p.meiRiTime = At(c.meiRiTime);
        p.meiRiRenWuData = used;
        p.playerShenMiLiLiangData.KaLeiData.isMonth = c.cardActive;
        // Turns the flag into the extra counts, which must be in place before the refresh adds
        // them.
        CalCardAdd(p.playerShenMiLiLiangData.KaLeiData);
        RefreshMeiRiAwardTime(p, At(c.now));
        EXPECT_EQ(p.meiRiRenWuData, c.expected);
        const bool reset = !(c.expected == used);
        // The reset time moves only together with a reset. If a clock set back moved it too,
        // returning to the right date would count as another new day.
        EXPECT_EQ(p.meiRiTime, reset ? At(c.now) : At(c.meiRiTime));
    }
}

// The end itself is already outside the card: an end equal to now is inactive, while one tick
// later is active with its 5 ads and 1 run.
TEST(MonthCard, ActiveStrictlyBeforeItsEnd) {
    const DateTime now = At("2026-03-10T12:00:00");
    struct {
        DateTime end;
        bool active;
        int32_t ads;
        int32_t runs;
    } cases[] = {
        {now, false, 0, 0},
        {DateTime::fromTicks(now.ticks() + 1), true, 5, 1},
        {now.addDays(-1), false, 0, 0},
    };
    for (const auto& c : cases) {
        PlayerSaveData p;
        // Starts from the opposite flag, so the refresh has to set it in both directions and
        // cannot pass by leaving it alone.
        p.playerShenMiLiLiangData.KaLeiData.isMonth = !c.active;
        p.playerShenMiLiLiangData.KaLeiData.monthEndTime = c.end;
        RefreshCardTime(p, now);
        const KaLeiData& card = p.playerShenMiLiLiangData.KaLeiData;
        EXPECT_EQ(card.isMonth, c.active);
        EXPECT_EQ(card.yueKaNeiRong.guangGaoCntExt, c.ads);
        EXPECT_EQ(card.yueKaNeiRong.meiRiCntExt, c.runs);
    }
}

// Rounds up to whole days: a single tick left shows 1 day, 86400 seconds show 1 and 86401 show 2.
// An end at or before now shows no card.
TEST(MonthCard, DaysLeftCountAStartedDayAsADay) {
    const DateTime now = At("2026-03-10T12:00:00");
    const std::pair<DateTime, const char*> cases[] = {
        {now, "未开通月卡"},
        {now.addDays(-3), "未开通月卡"},
        {DateTime::fromTicks(now.ticks() + 1), "月卡剩余1天"},
        {now.addDays(1), "月卡剩余1天"},
        {now.addSeconds(86401), "月卡剩余2天"},
        {now.addDays(30), "月卡剩余30天"},
    };
    for (const auto& [end, text] : cases) {
        PlayerSaveData p;
        p.playerShenMiLiLiangData.KaLeiData.monthEndTime = end;
        EXPECT_EQ(YueKaText(p, now), text);
    }
}

// A card never bought ends at the creation time. With the clock three days before that, the end
// lies in the future, so comparing it with now alone would wrongly make the card active.
TEST(MonthCard, NeverBoughtStaysInactiveWhenTheClockIsBeforeTheCreation) {
    const DateTime created = At("2026-03-10T12:00:00");
    PlayerSaveData p;
    p.createTime = created;
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = created;
    RefreshCardTime(p, created.addDays(-3));
    EXPECT_FALSE(p.playerShenMiLiLiangData.KaLeiData.isMonth);
    EXPECT_EQ(p.playerShenMiLiLiangData.KaLeiData.yueKaNeiRong.guangGaoCntExt, 0);
    EXPECT_EQ(YueKaText(p, created.addDays(-3)), "未开通月卡");

    // A purchase moves the end to 30 days past the creation, so the same early clock now finds an
    // active card.
    ExtendMonthCard(p, created);
    RefreshCardTime(p, created.addDays(-3));
    EXPECT_TRUE(p.playerShenMiLiLiangData.KaLeiData.isMonth);
}

// The 30 days are added to the later of the card's end and now: 10 days left become 40, and a card
// ending right now gets 30.
TEST(MonthCard, ExtendsFromItsEndOrFromNow) {
    const DateTime now = At("2026-03-10T12:00:00");
    PlayerSaveData p;
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = now.addDays(10);
    ExtendMonthCard(p, now);
    EXPECT_EQ(p.playerShenMiLiLiangData.KaLeiData.monthEndTime, now.addDays(40));
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = now;
    ExtendMonthCard(p, now);
    EXPECT_EQ(p.playerShenMiLiLiangData.KaLeiData.monthEndTime, now.addDays(30));
}

TEST(StartOfPlayTest, CopiesTheAccountThenMeasuresOfflineWithTheSavedRank) {
    World w(At("2026-03-10T12:00:00"));
    // The player has no contribution, so the first row applies; its 6 is the table's offline limit
    // in hours.
    w.tables->gongXianDengJiExcelData = {{0, 0, 1, 6, 1}, {100, 0.1F, 0.9F, 8, 1.2F}};
    // Provided before start(), since the start copies the id and name from it.
    w.scene.provide<const LoggedInAccount>(std::make_shared<const LoggedInAccount>(
        LoggedInAccount{StoreAccount{"union-1", "open-1", "星河"}}));
    w.scene.add<CalculateOfflineEarnings>();
    w.scene.add<StartOfPlay>();
    PlayerSaveData& p = w.player();
    p.logoutTime = At("2026-03-10T09:00:00");
    p.meiRiTime = At("2026-03-10T08:00:00");
    // The saved rank allows one hour; the table would allow six.
    p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime = 1;
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = At("2026-03-20T00:00:00");
    p.meiRiRenWuData.guangGaoCnt = 4;
    w.scene.start();

    EXPECT_EQ(p.uid, "union-1");
    EXPECT_EQ(p.name, "星河");
    // Three hours passed, but the saved rank counts one: 3600 seconds at one fight per two seconds
    // give 1800. Taking the rank from the table first would count all three hours and give 5400.
    EXPECT_EQ(p.liXianData.fightCnt, 1800);
    // The rank in the save is replaced only after the time away was measured with it.
    EXPECT_EQ(p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime, 6);
    EXPECT_TRUE(p.playerShenMiLiLiangData.KaLeiData.isMonth);
    // Same calendar day as the last reset: today's counters stay.
    EXPECT_EQ(p.meiRiRenWuData.guangGaoCnt, 4);
    EXPECT_TRUE(w.scene.get<StartOfPlay>().savingAllowed());
}

// The account's id is taken in both rows, while the store name yields to a name the player chose.
// Filling in the name does not set nameIsChosen, so such a name still counts as not chosen.
TEST(StartOfPlayTest, TheStoreNameFillsOnlyANameNeverChosen) {
    const struct {
        bool chosen;
        const char* expected;
    } cases[] = {{false, "星河"}, {true, "自选名"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        World w;
        w.scene.provide<const LoggedInAccount>(std::make_shared<const LoggedInAccount>(
            LoggedInAccount{StoreAccount{"union-1", "open-1", "星河"}}));
        w.scene.add<StartOfPlay>();
        w.player().name = "自选名";
        w.player().nameIsChosen = c.chosen;
        w.scene.start();
        EXPECT_EQ(w.player().uid, "union-1");
        EXPECT_EQ(w.player().name, c.expected);
        EXPECT_EQ(w.player().nameIsChosen, c.chosen);
    }
}

TEST(StartOfPlayTest, WithoutAnAccountKeepsTheSavedIdentity) {
    World w;
    w.scene.add<StartOfPlay>();
    w.player().uid = "old";
    w.player().name = "旧名";
    // With the last reset at the current time no new day is found, so the counters must keep their
    // defaults.
    w.player().meiRiTime = w.host.localNow();
    w.scene.start();
    EXPECT_EQ(w.player().uid, "old");
    EXPECT_EQ(w.player().name, "旧名");
    EXPECT_EQ(w.player().meiRiRenWuData, MeiRiRenWuData{});
}

// One step of a player's clock: a launch, or a pause and the return from it,
// at a local reading in a zone (local minus UTC, in seconds).
struct ClockStep {
    // Launch restarts the session with the new clock; Resume pauses and saves under the old clock,
    // then returns under the new one.
    enum Kind { Launch, Resume } kind;
    const char* local;
    int64_t offset;
    bool buyCard = false;
};

struct ClockScenario {
    const char* label;
    std::vector<ClockStep> steps;  // the first launch makes the save
    int32_t stock;                 // stored offline fights at the end
    int refreshes;                 // daily refreshes after the first launch
    bool cardActive;
    bool told;  // the clock notice is shown at the end
};

// Offsets are in seconds, local minus UTC, as ClockStep and setUtcOffset take them.
constexpr int64_t kTokyo = 9 * 3600;
constexpr int64_t kKiritimati = 14 * 3600;
constexpr int64_t kCet = 3600;
constexpr int64_t kCest = 7200;

TEST(ClockScenarios, ACheatedClockGainsNothingAndEveryRunSaves) {
    using S = ClockStep;
    // The stock is real seconds away divided by 2, at most 6 hours per absence: 21600 / 2 = 10800.
    // Time counts only past the latest moment already reached, so the midnight case earns 12 + 1 +
    // 1 minutes, 840 / 2 = 420, and its backward steps earn nothing. The zone case gains five
    // single minutes in UTC, 300 / 2 = 150, although local time jumps by hours.
    const ClockScenario scenarios[] = {
        // A year ahead once: capped time away then, nothing more until real
        // time catches up, and the card bought then stays ended.
        {"ahead then back",
         {{S::Launch, "2026-01-01T08:00:00", 0, true},
          {S::Launch, "2027-01-01T09:00:00", 0},
          {S::Launch, "2026-01-02T09:00:00", 0},
          {S::Launch, "2026-01-03T09:00:00", 0}},
         10800,
         1,
         false,
         true},
        // The card ended; the clock is set back into it while paused, and
        // the next launch keeps that clock.
        {"back while paused",
         {{S::Launch, "2026-01-01T09:10:00", 0, true},
          {S::Launch, "2026-02-10T09:00:00", 0},
          {S::Resume, "2026-01-20T09:00:00", 0},
          {S::Launch, "2026-01-20T09:05:00", 0}},
         10800,
         1,
         false,
         true},
        {"a pause an hour long",
         {{S::Launch, "2026-01-01T09:10:00", 0}, {S::Resume, "2026-01-01T10:10:00", 0}},
         1800,
         0,
         false,
         false},
        // Inside the rollback tolerance, across midnight and back.
        {"midnight flip-flop",
         {{S::Launch, "2026-01-01T23:50:00", 0, true},
          {S::Launch, "2026-01-02T00:02:00", 0},
          {S::Launch, "2026-01-01T23:58:00", 0},
          {S::Launch, "2026-01-02T00:03:00", 0},
          {S::Launch, "2026-01-01T23:59:00", 0},
          {S::Launch, "2026-01-02T00:04:00", 0}},
         420,
         1,
         true,
         false},
        // UTC moves a minute each time; the local day jumps back and forth.
        {"zone flip-flop",
         {{S::Launch, "2026-01-01T21:00:00", kTokyo},
          {S::Launch, "2026-01-02T02:01:00", kKiritimati},
          {S::Launch, "2026-01-01T21:02:00", kTokyo},
          {S::Launch, "2026-01-02T02:03:00", kKiritimati},
          {S::Launch, "2026-01-01T21:04:00", kTokyo},
          {S::Launch, "2026-01-02T02:05:00", kKiritimati}},
         150,
         1,
         false,
         false},
        // The repeated hour: 02:45 summer time, then 02:15 winter time half
        // an hour later, then an hour more.
        {"summer time ends",
         {{S::Launch, "2026-10-25T02:45:00", kCest},
          {S::Launch, "2026-10-25T02:15:00", kCet},
          {S::Launch, "2026-10-25T03:15:00", kCet}},
         2700,
         0,
         false,
         false},
        // 01:30 winter time to 03:30 summer time is one real hour.
        {"summer time begins",
         {{S::Launch, "2026-03-29T01:30:00", kCet}, {S::Launch, "2026-03-29T03:30:00", kCest}},
         1800,
         0,
         false,
         false},
    };
    // The shipped tables at one fight per two seconds and a 6-hour cap, so
    // the stocks above do not move with the balance.
    auto shipped = std::make_shared<Tables>(*loadTables(KELVORA_TABLES_DIR));
    // All ranks get the same limit and rate, so it does not matter which one the player's
    // contribution selects.
    for (GongXianDengJiData& rank : shipped->gongXianDengJiExcelData) {
        rank.contributeOfflineTime = 6;
        rank.contributeOfflineShouYiRate = 1;
    }
    // The changed copy is read-only from here on and is shared by the sessions of all scenarios.
    const std::shared_ptr<const Tables> tables = shipped;
    for (const ClockScenario& c : scenarios) {
        SCOPED_TRACE(c.label);
        // A directory for each scenario, so the first launch finds no save and makes a new one.
        testing::TempDir dir;
        const ClockStep& first = c.steps.front();
        ManualHost host(dir.path(), std::make_unique<Pcg32Random>(3), At(first.local));
        // Clock and zone are both set before the session is built, because the new save takes its
        // first times from them.
        host.setUtcOffset(first.offset);
        GameSession session(host, tables);
        int refreshes = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const ClockStep& step = c.steps[i];
            SCOPED_TRACE(step.local);
            // Pausing and saving come before the clock moves, so the save holds the moment of
            // leaving. Moving the clock first would leave no time away to measure.
            if (step.kind == ClockStep::Resume) {
                session.scene().notifyPause(true);
                session.saveAndWait();
            }
            host.setLocalNow(At(step.local));
            host.setUtcOffset(step.offset);
            if (step.kind == ClockStep::Resume) {
                session.scene().notifyPause(false);
            } else if (i > 0) {
                // The first step does not restart: building the session above was already its
                // launch.
                session.restart();
            }
            // Looked up after the launch or resume, so the reference is not carried across a
            // restart.
            PlayerSaveData& p = session.scene().get<PlayerManager>().player;
            EXPECT_GE(p.liXianData.fightCnt, 0);
            // The step before left all counters at 0, so a 1 here can only come from a refresh in
            // this step. The first launch is left out, as its new save starts with the sign-in
            // open.
            if (i > 0 && p.meiRiRenWuData.qianDaoCnt == 1) {
                ++refreshes;
            }
            // Everything of the day is used at once.
            p.meiRiRenWuData = {0, 0, 0, 0};
            // Bought before the save below, so the next launch finds the card on disk.
            if (step.buyCard) {
                ExtendMonthCard(p, host.localNow());
            }
            auto& saver = session.scene().get<PlayerSaveProgress>();
            // Read after the save that a Resume step makes while pausing, so only the save below
            // is counted.
            const int written = saver.stats().written;
            session.saveAndWait();
            EXPECT_FALSE(saver.savingBlocked());
            // Exactly one write, also in steps where the clock went back: an odd clock must not
            // keep progress from being saved.
            EXPECT_EQ(saver.stats().written, written + 1);
        }
        const PlayerSaveData& p = session.scene().get<PlayerManager>().player;
        // Summed over all steps, since the offline fights are never spent here. In the case where
        // summer time ends, 30 real minutes and then 60 give 5400 / 2 = 2700, although the local
        // clock first goes back.
        EXPECT_EQ(p.liXianData.fightCnt, c.stock);
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(p.playerShenMiLiLiangData.KaLeiData.isMonth, c.cardActive);
        // Searched as JSON text, so the notice is found wherever it stands among the others. The
        // panel is the one left by the last launch or resume.
        const nlohmann::json notices = session.scene().actions().panel("StartNotices");
        EXPECT_EQ(notices["notices"].dump().find(kClockBehindNotice) != std::string::npos, c.told)
            << notices.dump();
        // What the last step saved is on the disk as it is in memory.
        session.restart();
        // The clock has not moved since the last step, so this launch adds no fights and the stock
        // read from disk must match exactly.
        EXPECT_EQ(session.scene().get<PlayerManager>().player.liXianData.fightCnt, c.stock);
    }
}

}  // namespace
}  // namespace kelvora
