/*
 * Works out the month card's state from its end time and resets the daily counters when the
 * calendar day changes. The reset adds whatever extras CalCardAdd last wrote, so RefreshCardTime
 * has to run first for a new or lapsed card to count that day. ExtendMonthCard moves the end time
 * alone; isMonth and the extras follow at the next card refresh.
 */
#include "economy/DailyRefresh.h"

#include "core/save/PlayerManager.h"
#include "core/save/SeenClock.h"
#include "engine/Scene.h"

namespace kelvora {

void CalCardAdd(KaLeiData& card) {
    card.yueKaNeiRong.guangGaoCntExt = card.isMonth ? 5 : 0;
    card.yueKaNeiRong.meiRiCntExt = card.isMonth ? 1 : 0;
}

bool MonthCardEverBought(const PlayerSaveData& player) {
    return player.playerShenMiLiLiangData.KaLeiData.monthEndTime != player.createTime;
}

void RefreshCardTime(PlayerSaveData& player, DateTime now) {
    KaLeiData& card = player.playerShenMiLiLiangData.KaLeiData;
    // Without this a clock set before the creation time read as a card.
    card.isMonth = MonthCardEverBought(player) && now < card.monthEndTime;
    CalCardAdd(card);
}

void RefreshCardTime(Scene& scene) {
    PlayerSaveData& player = scene.get<PlayerManager>().player;
    RefreshCardTime(player, SeenLocalNow(player, scene.host()));
}

void RefreshMeiRiAwardTime(PlayerSaveData& player, DateTime now) {
    if (!IsLaterDay(player.meiRiTime, now)) {
        return;
    }
    player.meiRiTime = now;
    // Replaced before the additions, which build on the fresh record's defaults.
    player.meiRiRenWuData = MeiRiRenWuData{};
    const YueKaData& ext = player.playerShenMiLiLiangData.KaLeiData.yueKaNeiRong;
    player.meiRiRenWuData.guangGaoCnt += ext.guangGaoCntExt;
    player.meiRiRenWuData.yinBiFuBenAwardCnt += ext.meiRiCntExt;
    player.meiRiRenWuData.shenQiFuBenAwardCnt += ext.meiRiCntExt;
}

void ExtendMonthCard(PlayerSaveData& player, DateTime now) {
    KaLeiData& card = player.playerShenMiLiLiangData.KaLeiData;
    // With 3 days left the new end is 33 days from now.
    card.monthEndTime = now < card.monthEndTime ? card.monthEndTime.addDays(30) : now.addDays(30);
}

}  // namespace kelvora
