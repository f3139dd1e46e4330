/*
 * Checks what time away earns: how an absence becomes stored fights, and how a later victory turns
 * them into experience, copper, materials and equipment. CalOfflineTimeGet fills
 * liXianData.fightCnt from the clock and the save; TryOfflinePayout empties it and leaves the
 * result in the player data and the summary. Draws are scripted in the order the payout consumes
 * them, experience and copper first, so reordering them in the payout breaks these tests. Binomial
 * draws, which replace single rolls for very large stocks, are also checked by their mean and
 * variance.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/offline/OfflinePayout.h"
#include "engine/LocalTimeZone.h"
#include "engine/Random.h"
#include "items/Equi.h"
#include "support/Scenes.h"
#include "support/ScriptedGame.h"

namespace kelvora {
namespace {

using testing::At;
using testing::World;

// One absence: the time away in seconds but the cap in hours, the yield factor, and the stock
// before and after.
struct StockCase {
    double awaySeconds;
    float capHours;
    float rate;
    int32_t before;
    int32_t after;
};

TEST(OfflineStock, OneFightPerTwoSecondsUpToTheCap) {
    // Rounding happens in steps. For 3 s at rate 1.5, 3 / 2 gives 1 fight, 1 x 1.5 gives 1 again,
    // and 7 becomes 8; rounding only at the end would give 2 and a stock of 9. The six-hour cap is
    // 21600 s, hence at most 10800 fights.
    const StockCase cases[] = {
        {3 * 3600, 6, 1, 0, 5400},
        {10 * 3600, 6, 1, 0, 10800},
        {6 * 3600, 6, 1, 0, 10800},      // exactly the cap
        {6 * 3600 + 1, 6, 1, 0, 10800},  // one second over
        {6 * 3600 - 1, 6, 1, 0, 10799},
        {5.9, 6, 1, 0, 2},  // whole seconds, then whole halves
        {3, 6, 1.5F, 7, 8},
        {-10, 6, 1, 3, 3},  // clock set back: nothing earned, nothing taken
        {3, 6, 1, -7, 1},   // an older build's negative stock is forgiven
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        World w(At("2026-03-10T12:00:00"));
        auto& offline = w.scene.add<CalculateOfflineEarnings>();
        PlayerSaveData& p = w.player();
        // A negative time away puts the logout after the present moment, as when the clock was set
        // back.
        p.logoutTime = w.host.localNow().addSeconds(-c.awaySeconds);
        p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime = c.capHours;
        p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineShouYiRate = c.rate;
        p.liXianData.fightCnt = c.before;
        offline.CalOfflineTimeGet();
        EXPECT_EQ(p.liXianData.fightCnt, c.after);
    }
}

TEST(OfflineStock, MeasuresRealTimeAcrossADaylightSavingChange) {
    // Clocks go from 02:00 to 03:00 local on 2026-03-29: one real hour lies
    // between 01:30 and 03:30 on that night.
    const DateTime change = At("2026-03-29T02:00:00");
    World w(At("2026-03-29T03:30:00"));
    // Gives the offset for a local time: one hour before the change, two hours from it on.
    const auto rule = [change](DateTime local) -> int64_t { return local < change ? 3600 : 7200; };
    // Host and scene get the same rule, so the current time and the conversion of the logout time
    // agree.
    w.host.setUtcOffsetRule(rule);
    w.scene.provide<const LocalTimeZone>(std::make_shared<RuleTimeZone>(rule));
    auto& offline = w.scene.add<CalculateOfflineEarnings>();
    w.player().logoutTime = At("2026-03-29T01:30:00");
    offline.CalOfflineTimeGet();
    // 01:30 at +1 h is 00:30 UTC and 03:30 at +2 h is 01:30 UTC, so 3600 s have passed.
    // Subtracting the local times would give 7200 s and twice the fights.
    EXPECT_EQ(offline.offlineTime, 3600);
    EXPECT_EQ(w.player().liXianData.fightCnt, 1800);
}

TEST(OfflineStock, TheDeviceZoneKnowsBothOffsetsOfTheChangeNight) {
    // A rule string needs no zone database: Central European time.
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards old is only
    // compared with null, to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    const SystemTimeZone zone;
    // In a POSIX rule the sign is reversed, so CET-1 lies one hour east of UTC. Summer time starts
    // on the last Sunday of March, which in 2026 is the 29th.
    EXPECT_EQ(zone.utcOffsetSeconds(At("2026-03-29T01:30:00")), 3600);
    EXPECT_EQ(zone.utcOffsetSeconds(At("2026-03-29T03:30:00")), 7200);
    World w(At("2026-03-29T03:30:00"));
    w.scene.provide<const LocalTimeZone>(std::make_shared<SystemTimeZone>());
    EXPECT_EQ(RealSecondsBetween(w.scene, At("2026-03-29T01:30:00"), w.host.localNow()), 3600);
    // TZ belongs to the whole process, so it is put back for later tests. The checks above are not
    // fatal, so a failed one still gets here.
    if (old != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(OfflineStock, AFarBackwardClockLeavesNoDebtAndMovesNothingBack) {
    World w(At("0100-01-01T00:00:00"));
    auto& offline = w.scene.add<CalculateOfflineEarnings>();
    w.player().logoutTime = At("9000-01-01T00:00:00");
    // The lowest int32 as stock together with an absence of minus 8900 years: the stock is lifted
    // to zero, and neither value may overflow on the way.
    w.player().liXianData.fightCnt = std::numeric_limits<int32_t>::min();
    offline.CalOfflineTimeGet();
    EXPECT_EQ(w.player().liXianData.fightCnt, 0);
    // The later of the two moments is kept. Had the mark followed the clock back to the year 100,
    // setting the clock right again would count as thousands of years away.
    EXPECT_EQ(w.player().latestSeenUtc, At("9000-01-01T00:00:00"));
}

TEST(OfflineStock, AResumeAfterAPauseStoresTheTimeAway) {
    testing::ScriptedGame game("2026-03-10T08:00:00");
    Scene& scene = game.session.scene();
    // A reference into the live save, so stock shows each later change, while before below is a
    // fixed copy.
    const int32_t& stock = scene.get<PlayerManager>().player.liXianData.fightCnt;
    game.session.saveAndWait();
    const int32_t before = stock;
    // The launch's own notification is not a return from the background.
    game.host.advance(600);
    // No pause came before this resume, so the 600 s that passed must not count as time away.
    scene.notifyPause(false);
    EXPECT_EQ(stock, before);
    // Going to the background saves; an hour later the return stores 1800
    // fights times the rank's offline yield.
    scene.notifyPause(true);
    game.session.saveAndWait();
    // Only this hour is paid: 3600 / 2 = 1800 fights. The 600 s played before the pause would have
    // made it 2100.
    game.host.advance(3600);
    scene.notifyPause(false);
    const float yield =
        scene.get<PlayerManager>()
            .player.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineShouYiRate;
    EXPECT_EQ(stock, before + static_cast<int32_t>(yield * 1800));
}

// Separate monsters that share one id, so all their kills count towards a single entry.
std::vector<MonsterPtr> Group(int count) {
    std::vector<MonsterPtr> group;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_shared<Monster>("monster" + std::to_string(i));
        m->monsterData.Id = 1000001;
        m->monsterData.Exp = 10;
        group.push_back(m);
    }
    return group;
}

// Stock, group size and seconds per fight, then the count before the limit (g) and the count that
// is paid.
struct PayoutCase {
    int32_t stored;
    int monsters;
    float interval;
    int64_t g;
    int32_t paid;
};

TEST(OfflinePayoutTest, PaysTheStoredFightsOnce) {
    // The count is the stock divided by monsters times interval, rounded down: 100 / (3 x 0.5)
    // gives 66. 100 / 0.1 gives 1000 but is held to 200, twice the stock. 1 / 3 gives 0, yet the
    // payout still succeeds, uses up the stock and shows its summary.
    const PayoutCase cases[] = {
        {100, 3, 0.5F, 66, 66},
        {100, 1, 0.1F, 1000, 200},
        {1, 3, 1, 0, 0},
    };
    for (const PayoutCase& c : cases) {
        SCOPED_TRACE(c.g);
        World w;
        auto& offline = w.scene.add<CalculateOfflineEarnings>();
        MonsterData entry;
        entry.Id = 1000001;
        // The entry has to be there before the payout, since the kill count is read back from it
        // below.
        w.player().playerTuJianData.add(1000001, entry);
        w.player().liXianData.fightCnt = c.stored;
        w.player().playerData.Exp = 5;
        // One victory is worth 40 experience and 2 copper; every material
        // roll draws 0.3, which wins 40001 (threshold 0.5) but not 40002.
        w.random->thenFloat(40).thenFloat(2).otherwiseFloat(0.3F);

        ASSERT_TRUE(TryOfflinePayout(w.scene, true, Group(c.monsters), c.interval));

        const PlayerSaveData& p = w.player();
        EXPECT_TRUE(w.host.logged(fmt::format("新次数:{},最终次数:{}", c.g, c.paid)));
        EXPECT_EQ(p.liXianData.fightCnt, 0);
        EXPECT_FLOAT_EQ(p.playerData.Exp, 5 + 40.0F * static_cast<float>(c.paid));
        EXPECT_FLOAT_EQ(p.linShiZiYuanData->tongBi, 2.0F * static_cast<float>(c.paid));
        EXPECT_FLOAT_EQ(p.playerTuJianData.find(1000001)->killCnt,
                        static_cast<float>(c.paid * c.monsters));
        // One roll per monster per fight, and each wins one piece of 40001: 66 fights against 3
        // monsters give 198, all in one stack.
        const int32_t materials = c.paid * c.monsters;
        EXPECT_EQ(offline.summary().liXianShouYiText,
                  fmt::format("累计战斗{}次\n获得经验值:{}\n获得装备0个\n获得材料{}个\n", c.paid,
                              40 * c.paid, materials));
        EXPECT_TRUE(offline.summary().visible);
        if (materials > 0) {
            ASSERT_EQ(p.playerCaiLiaoBeiBaoLanData.size(), 1U);
            EXPECT_EQ(p.playerCaiLiaoBeiBaoLanData[0].caiLiaoId, 40001);
            EXPECT_EQ(p.playerCaiLiaoBeiBaoLanData[0].name, "材料40001");
            EXPECT_FLOAT_EQ(p.playerCaiLiaoBeiBaoLanData[0].caiLiaoNumb,
                            static_cast<float>(materials));
        } else {
            EXPECT_TRUE(p.playerCaiLiaoBeiBaoLanData.empty());
        }
        // The counters are reset for the next payout.
        EXPECT_EQ(offline.fightCnt, 0);
        EXPECT_EQ(offline.exp, 0);
        EXPECT_TRUE(offline.caiLiaoDict.empty());
    }
}

TEST(OfflinePayoutTest, TheSummaryTellsTheLevelToComeTheCopperAndTheDrops) {
    World w;
    auto& offline = w.scene.add<CalculateOfflineEarnings>();
    w.player().liXianData.fightCnt = 2;
    // One fight (2 stored, one monster, interval 2): 40 experience lifts
    // level 1 (21.4 needed) to 2 but not to 3 (33.5 more); 2 copper; the
    // roll 0.3 wins 40001.
    w.random->thenFloat(40).thenFloat(2).thenFloat(0.3F);
    // 2 / (1 x 2) is one fight. Of its 40 experience 21.4 go to level 2, and the 18.6 left do not
    // reach the 33.5 for level 3.
    ASSERT_TRUE(TryOfflinePayout(w.scene, true, Group(1), 2));
    EXPECT_EQ(offline.summary().moreLines,
              (std::vector<std::string>{"下一场胜利后等级:2", "获得铜币:2", "材料40001×1"}));
    // The card shows every line, counted ones first, each with a picture.
    std::vector<std::string> rows;
    for (const OfflineRewardRow& row : offline.summary().rewards) {
        EXPECT_FALSE(row.icon.empty()) << row.text;
        rows.push_back(row.text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"累计战斗1次", "获得经验值:40", "获得装备0个",
                                              "获得材料1个", "下一场胜利后等级:2", "获得铜币:2",
                                              "材料40001×1"}));
    // The levels themselves still wait for that victory.
    EXPECT_EQ(w.player().playerData.level, 1);
    EXPECT_EQ(offline.tongBi, 0);
}

TEST(WelcomeBack, AwayTimeReadsInTheLargestUnits) {
    // Minutes are rounded down: 299 s past three hours are 4 minutes and 59 s and read as 4. Units
    // that are zero are left out, and a negative time reads like less than a minute.
    const std::pair<double, const char*> cases[] = {
        {0, "不到1分钟"},
        {59.9, "不到1分钟"},
        {60, "1分钟"},
        {3 * 3600, "3小时"},
        {3 * 3600 + 299, "3小时4分钟"},
        {86400 * 2 + 3600, "2天1小时"},
        {86400, "1天"},
        {-500, "不到1分钟"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(AwayText(seconds), text) << seconds;
    }
}

TEST(WelcomeBack, ShownWhenFightsAreStoredAndClosedByThePayout) {
    World w(At("2026-03-10T12:00:00"));
    auto& offline = w.scene.add<CalculateOfflineEarnings>();
    PlayerSaveData& p = w.player();
    // One second away stores nothing: no card.
    p.logoutTime = At("2026-03-10T11:59:59");
    // One second is less than the two a fight takes, so the stock stays at zero.
    offline.CalOfflineTimeGet();
    EXPECT_FALSE(offline.welcome().visible);
    // Ten hours away with a six-hour cap.
    p.latestSeenUtc = At("2026-03-10T02:00:00");
    offline.CalOfflineTimeGet();
    ASSERT_TRUE(offline.welcome().visible);
    // Ten hours are cut to six, and 21600 / 2 gives 10800 fights. The last argument is the offline
    // toggle, which decides the closing line.
    EXPECT_EQ(HuanYingHuiLaiLines(offline.welcome(), 6, true),
              (std::vector<std::string>{"你离开了10小时", "离线时间最多计6小时",
                                        "已储存离线战斗10800次", "下一场胜利时一并领取"}));
    EXPECT_EQ(HuanYingHuiLaiLines(offline.welcome(), 6, false).back(),
              "打开「离线收益」后，下一场胜利时领取");
    EXPECT_EQ(HuanYingHuiLaiIcons(offline.welcome()).size(), 4U);  // a picture a line
    // Under the cap the card says nothing of it, a part second away or not.
    EXPECT_EQ(HuanYingHuiLaiLines({true, 3 * 3600 + 0.6, 3 * 3600, 5400}, 6, true),
              (std::vector<std::string>{"你离开了3小时", "已储存离线战斗5400次",
                                        "下一场胜利时一并领取"}));
    // Three pictures for three lines: the 0.6 s between the time away and the time counted is
    // rounding, not the cap at work.
    EXPECT_EQ(HuanYingHuiLaiIcons({true, 3 * 3600 + 0.6, 3 * 3600, 5400}).size(), 3U);
    const auto shown = w.scene.presentation().take();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        PresentationEvent{PresentationKind::Panel, "show", "HuanYingHuiLai"}),
              shown.end());
    // 0.9 is above both material thresholds, so this payout brings no materials and still has to
    // close the card.
    w.random->otherwiseFloat(0.9F);
    ASSERT_TRUE(TryOfflinePayout(w.scene, true, Group(1), 1));
    EXPECT_FALSE(offline.welcome().visible);
    const auto hidden = w.scene.presentation().take();
    EXPECT_NE(std::find(hidden.begin(), hidden.end(),
                        PresentationEvent{PresentationKind::Panel, "hide", "HuanYingHuiLai"}),
              hidden.end());
}

TEST(OfflinePayoutTest, MaterialsJoinAnExistingStack) {
    World w;
    w.scene.add<CalculateOfflineEarnings>();
    CaiLiaoData stack;
    stack.caiLiaoId = 40002;
    stack.caiLiaoNumb = 7;
    w.player().playerCaiLiaoBeiBaoLanData.push_back(stack);
    w.player().liXianData.fightCnt = 1;
    // Two fights of one monster: rolls 0.1 (both materials) and 0.9 (none).
    w.random->thenFloat(1).thenFloat(1).thenFloat(0.1F).thenFloat(0.9F);
    ASSERT_TRUE(TryOfflinePayout(w.scene, true, Group(1), 0.5F));
    const auto& bag = w.player().playerCaiLiaoBeiBaoLanData;
    ASSERT_EQ(bag.size(), 2U);
    // The old stack keeps its place and grows from 7 to 8; the new material is appended after it.
    EXPECT_FLOAT_EQ(bag[0].caiLiaoNumb, 8);
    EXPECT_EQ(bag[1].caiLiaoId, 40001);
    EXPECT_FLOAT_EQ(bag[1].caiLiaoNumb, 1);
    // Nothing is left over, so the payout used exactly the four scripted draws.
    EXPECT_EQ(w.random->remaining(), 0U);
}

TEST(OfflinePayoutTest, AFullBagStillPaysButGetsNoEquipment) {
    const struct {
        size_t pieces;
        int32_t equiNumb;
    } cases[] = {{2, 1}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        World w;
        // Equipment drops need this component; the payouts without it script no drop draws.
        w.scene.add<Equi>();
        auto& offline = w.scene.add<CalculateOfflineEarnings>();
        w.scene.start();
        PlayerSaveData& p = w.player();
        // With room for three, a bag of two takes one more piece and a bag of three takes none.
        p.yongJiuZiYuanData.equiBageCap = 3;
        for (size_t i = 0; i < c.pieces; ++i) {
            p.playerZhuangBeiBeiBaoLanData.push_back(std::make_shared<ZhuangBeiData>());
        }
        p.liXianData.fightCnt = 1;
        // Experience 40, copper 2; with room the drop draw 0 wins and the
        // slot draw follows; a full bag draws neither. Then the material roll.
        w.random->thenFloat(40).thenFloat(2);
        if (c.equiNumb > 0) {
            w.random->thenFloat(0).thenFloat(0.1F);
        }
        w.random->thenFloat(0.3F);
        ASSERT_TRUE(TryOfflinePayout(w.scene, true, Group(1), 1));
        // This shows that a full bag skips the drop draws: had it drawn, the material roll would
        // have been consumed too early.
        EXPECT_EQ(w.random->remaining(), 0U);
        EXPECT_EQ(p.playerZhuangBeiBeiBaoLanData.size(),
                  c.pieces + static_cast<size_t>(c.equiNumb));
        EXPECT_FLOAT_EQ(p.playerData.Exp, 40);
        EXPECT_FLOAT_EQ(p.linShiZiYuanData->tongBi, 2);
        EXPECT_EQ(
            offline.summary().liXianShouYiText,
            fmt::format("累计战斗1次\n获得经验值:40\n获得装备{}个\n获得材料1个\n", c.equiNumb));
        EXPECT_EQ(p.liXianData.fightCnt, 0);
    }
}

TEST(OfflinePayoutTest, TheLargestStockIsPaidFromDrawnTotals) {
    World w;
    w.scene.add<Equi>();
    auto& offline = w.scene.add<CalculateOfflineEarnings>();
    w.scene.start();
    PlayerSaveData& p = w.player();
    // With one piece already in the bag, two slots are free, which is why the summary reports two.
    p.yongJiuZiYuanData.equiBageCap = 3;
    p.playerZhuangBeiBeiBaoLanData.push_back(std::make_shared<ZhuangBeiData>());
    p.liXianData.fightCnt = std::numeric_limits<int32_t>::max();
    // Experience 40, copper 2 a victory; every pair of whole draws is a
    // uniform of one half, every later float the piece's slot.
    w.random->thenFloat(40).thenFloat(2).otherwiseFloat(0.1F).otherwiseInt(1 << 23);
    ASSERT_TRUE(TryOfflinePayout(w.scene, true, Group(1), 1));

    // One more than the stored int32 maximum; the two are the same number once held as a float. It
    // does not fit an int32, hence the 64-bit type.
    const int64_t rolls = int64_t{1} << 31;  // one monster, one fight a second
    // Makes sure that the stock lies beyond the limit for single rolls, so that the drawn totals
    // are what is tested here.
    ASSERT_GT(rolls, kOfflineRollsOneByOne);
    EXPECT_EQ(p.liXianData.fightCnt, 0);
    EXPECT_FLOAT_EQ(p.playerData.Exp, 40.0F * static_cast<float>(rolls));
    EXPECT_FLOAT_EQ(p.linShiZiYuanData->tongBi, 2.0F * static_cast<float>(rolls));
    // The bag fills, a piece per 69 chances at 1 %, and then stops drawing.
    EXPECT_EQ(p.playerZhuangBeiBeiBaoLanData.size(), 3U);
    // Threshold 0.5, then 0.2 of those rolls' 0.5: each within a standard
    // deviation of its mean for a middle draw.
    const auto& bag = p.playerCaiLiaoBeiBaoLanData;
    ASSERT_EQ(bag.size(), 2U);
    EXPECT_EQ(bag[0].caiLiaoId, 40001);
    EXPECT_EQ(bag[1].caiLiaoId, 40002);
    const double half = bag[0].caiLiaoNumb;
    // The standard deviation is the root of 2^31 x 0.25, about 23171. The extra 128 is the spacing
    // of floats from 2^30 upwards, because the stack is stored as a float.
    EXPECT_NEAR(half, 0.5 * static_cast<double>(rolls), 23171 + 128);
    // Of the rolls below 0.5, the share below 0.2 is 0.4, so the variance is half x 0.4 x 0.6,
    // which is half x 0.24.
    EXPECT_NEAR(bag[1].caiLiaoNumb, 0.4 * half, std::sqrt(half * 0.24) + 128);
    EXPECT_NE(offline.summary().liXianShouYiText.find("获得装备2个"), std::string::npos);
}

TEST(OfflinePayoutTest, DrawnTotalsFollowTheBinomialLaw) {
    const struct {
        // The means are 30, 2, 1.2 billion and about 1047527: few trials, rare hits, more trials
        // than an int32 holds, and a chance close to one.
        int64_t n;
        double p;
    } cases[] = {{60, 0.5}, {1'000'000, 0.000002}, {4'000'000'000, 0.3}, {1 << 20, 0.999}};
    // The fixed seed makes the statistical checks below repeatable.
    Pcg32Random random(29);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        constexpr int kDraws = 2000;
        double sum = 0;
        double squares = 0;
        for (int i = 0; i < kDraws; ++i) {
            const auto k = static_cast<double>(DrawBinomial(random, c.n, c.p));
            ASSERT_GE(k, 0);
            ASSERT_LE(k, static_cast<double>(c.n));
            sum += k;
            squares += k * k;
        }
        const double mean = static_cast<double>(c.n) * c.p;
        const double variance = mean * (1 - c.p);
        const double seenMean = sum / kDraws;
        // Five standard errors of the mean over 2000 draws. The variance has a looser bound of 20
        // %, about six times its own sampling error.
        EXPECT_NEAR(seenMean, mean, 5 * std::sqrt(variance / kDraws));
        EXPECT_NEAR((squares / kDraws - seenMean * seenMean) / variance, 1, 0.2);
    }
    // No trials, no chance and a certain hit have exact answers, so these are compared without
    // tolerance.
    EXPECT_EQ(DrawBinomial(random, 0, 0.5), 0);
    EXPECT_EQ(DrawBinomial(random, 10, 0), 0);
    EXPECT_EQ(DrawBinomial(random, 10, 1), 10);
}

TEST(OfflinePayoutTest, WaitsForTheToggleAndAStockOfOne) {
    // Toggle off with a stock, then toggle on with an empty and with a negative one. The payout
    // leaves even the -3 as it is; lifting a negative stock to zero happens in CalOfflineTimeGet.
    for (const auto& [toggle, stored] : {std::pair{false, 100}, {true, 0}, {true, -3}}) {
        World w;
        w.scene.add<CalculateOfflineEarnings>();
        w.player().liXianData.fightCnt = stored;
        EXPECT_FALSE(TryOfflinePayout(w.scene, toggle, Group(2), 1));
        EXPECT_EQ(w.player().liXianData.fightCnt, stored);
        // A refused payout must not draw either, or it would shift the random numbers of whatever
        // comes next.
        EXPECT_EQ(w.random->drawsMade(), 0);
    }
}

}  // namespace
}  // namespace kelvora
