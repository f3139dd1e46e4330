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

struct DayCase {
    const char* meiRiTime;
    const char* now;
    bool cardActive;
    MeiRiRenWuData expected;
};

TEST(DailyRefresh, ResetsOnlyOnANewCalendarDay) {
    const MeiRiRenWuData used{2, 0, 1, 0};
    const DayCase cases[] = {
        {"2026-03-09T23:59:00", "2026-03-10T00:01:00", false, {10, 1, 3, 3}},
        {"2026-03-10T00:00:00", "2026-03-10T23:59:59", false, used},
        {"2026-02-10T12:00:00", "2026-03-10T12:00:00", false, {10, 1, 3, 3}},
        {"2025-03-10T12:00:00", "2026-03-10T12:00:00", false, {10, 1, 3, 3}},
        {"2025-12-31T23:59:59", "2026-01-01T00:00:00", true, {15, 1, 4, 4}},
        // A clock set back to an earlier day also resets.
        {"2026-03-12T08:00:00", "2026-03-10T08:00:00", false, {10, 1, 3, 3}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::string(c.meiRiTime) + " -> " + c.now);
        PlayerSaveData p;
        p.meiRiTime = At(c.meiRiTime);
        p.meiRiRenWuData = used;
        p.playerShenMiLiLiangData.KaLeiData.isMonth = c.cardActive;
        CalCardAdd(p.playerShenMiLiLiangData.KaLeiData);
        RefreshMeiRiAwardTime(p, At(c.now));
        EXPECT_EQ(p.meiRiRenWuData, c.expected);
        const bool reset = !(c.expected == used);
        EXPECT_EQ(p.meiRiTime, reset ? At(c.now) : At(c.meiRiTime));
    }
}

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
        p.playerShenMiLiLiangData.KaLeiData.isMonth = !c.active;
        p.playerShenMiLiLiangData.KaLeiData.monthEndTime = c.end;
        RefreshCardTime(p, now);
        const KaLeiData& card = p.playerShenMiLiLiangData.KaLeiData;
        EXPECT_EQ(card.isMonth, c.active);
        EXPECT_EQ(card.yueKaNeiRong.guangGaoCntExt, c.ads);
        EXPECT_EQ(card.yueKaNeiRong.meiRiCntExt, c.runs);
    }
}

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

TEST(MonthCard, NeverBoughtStaysInactiveWhenTheClockIsBeforeTheCreation) {
    const DateTime created = At("2026-03-10T12:00:00");
    PlayerSaveData p;
    p.createTime = created;
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = created;
    RefreshCardTime(p, created.addDays(-3));
    EXPECT_FALSE(p.playerShenMiLiLiangData.KaLeiData.isMonth);
    EXPECT_EQ(p.playerShenMiLiLiangData.KaLeiData.yueKaNeiRong.guangGaoCntExt, 0);
    EXPECT_EQ(YueKaText(p, created.addDays(-3)), "未开通月卡");

    ExtendMonthCard(p, created);
    RefreshCardTime(p, created.addDays(-3));
    EXPECT_TRUE(p.playerShenMiLiLiangData.KaLeiData.isMonth);
}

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
    w.tables->gongXianDengJiExcelData = {{0, 0, 1, 6, 1}, {100, 0.1F, 0.9F, 8, 1.2F}};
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
    EXPECT_EQ(p.liXianData.fightCnt, 1800);
    EXPECT_EQ(p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime, 6);
    EXPECT_TRUE(p.playerShenMiLiLiangData.KaLeiData.isMonth);
    // Same calendar day as the last reset: today's counters stay.
    EXPECT_EQ(p.meiRiRenWuData.guangGaoCnt, 4);
    EXPECT_TRUE(w.scene.get<StartOfPlay>().savingAllowed());
}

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
    w.player().meiRiTime = w.host.localNow();
    w.scene.start();
    EXPECT_EQ(w.player().uid, "old");
    EXPECT_EQ(w.player().name, "旧名");
    EXPECT_EQ(w.player().meiRiRenWuData, MeiRiRenWuData{});
}

// Berlin: CET (+1 h) until 2026-03-29 02:00, CEST (+2 h) until 2026-10-25 03:00.
int64_t BerlinOffset(DateTime local) {
    const bool summer = local >= At("2026-03-29T03:00:00") && local < At("2026-10-25T03:00:00");
    return summer ? 7200 : 3600;
}

TEST(ClockCheck, ATurnedBackClockRefusesSavingAZoneChangeDoesNot) {
    struct Case {
        const char* label;
        const char* logoutLocal;
        const char* logoutUtc;  // empty: a save of an older build
        const char* nowLocal;
        int64_t nowOffset;
        bool allowed;
    };
    const Case cases[] = {
        {"forward", "2026-03-10T12:00:00", "2026-03-10T11:00:00", "2026-03-10T13:00:00", 3600,
         true},
        {"back within the tolerance", "2026-03-10T12:00:00", "2026-03-10T11:00:00",
         "2026-03-10T11:55:00", 3600, true},
        {"back past the tolerance", "2026-03-10T12:00:00", "2026-03-10T11:00:00",
         "2026-03-10T11:54:59", 3600, false},
        {"a day back", "2026-03-10T12:00:00", "2026-03-10T11:00:00", "2026-03-09T12:00:00", 3600,
         false},
        // Flown from UTC+8 to UTC+1: the local clock reads 6 h earlier.
        {"zone change", "2026-03-10T12:00:00", "2026-03-10T04:00:00", "2026-03-10T06:00:00", 3600,
         true},
        // The repeated hour: 02:50 CEST, then 02:10 CET, 20 minutes later.
        {"end of summer time", "2026-10-25T02:50:00", "2026-10-25T00:50:00", "2026-10-25T02:10:00",
         3600, true},
        // Older saves measure both local times through the zone.
        {"older save, summer time begins", "2026-03-29T01:59:00", "", "2026-03-29T03:01:00", 7200,
         true},
        {"older save turned back", "2026-03-10T12:00:00", "", "2026-03-10T10:00:00", 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World w(At(c.nowLocal));
        w.host.setUtcOffset(c.nowOffset);
        w.scene.provide<const LocalTimeZone>(std::make_shared<const RuleTimeZone>(BerlinOffset));
        w.scene.add<StartOfPlay>();
        w.player().logoutTime = At(c.logoutLocal);
        if (*c.logoutUtc != 0) {
            w.player().logoutTimeUtc = At(c.logoutUtc);
        }
        w.player().meiRiTime = w.host.localNow();
        w.scene.start();
        const StartOfPlay& start = w.scene.get<StartOfPlay>();
        EXPECT_EQ(start.savingAllowed(), c.allowed);
        EXPECT_EQ(start.savingRefusal().empty(), c.allowed);
        EXPECT_EQ(w.host.logged("nothing is saved in this run"), !c.allowed);
    }
}

TEST(ClockCheck, ARunOnATurnedBackClockWritesNothing) {
    testing::TempDir dir;
    ManualHost host(dir.path(), std::make_unique<Pcg32Random>(3), At("2026-03-10T08:00:00"));
    GameSession session(host, loadTables(KELVORA_TABLES_DIR));
    auto gold = [&]() -> float& {
        return session.scene().get<PlayerManager>().player.yongJiuZiYuanData.jinBi;
    };
    gold() = 100;
    session.saveAndWait();
    host.setLocalNow(At("2026-03-09T08:00:00"));
    session.restart();
    EXPECT_FALSE(session.scene().get<StartOfPlay>().savingAllowed());
    gold() = 999;
    session.saveAndWait();

    // Back on the right day, the last save is the one before the rollback.
    host.setLocalNow(At("2026-03-10T09:00:00"));
    session.restart();
    EXPECT_TRUE(session.scene().get<StartOfPlay>().savingAllowed());
    EXPECT_EQ(gold(), 100);
}

}  // namespace
}  // namespace kelvora
