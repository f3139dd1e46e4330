/*
 * Prepares the player record when play starts and holds the card and daily-reset rules used for
 * it. Start() applies the account, offline time and card state in turn, then the daily reset,
 * which reads allowances the card step has just set.
 */
#include "core/start/StartOfPlay.h"

#include "attributes/BonusSources.h"
#include "core/save/PlayerManager.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/Scene.h"

namespace kelvora {

// Assigns instead of adding, so repeated calls don't pile up. isMonth must be current before the
// call.
void CalCardAdd(KaLeiData& card) {
    card.yueKaNeiRong.guangGaoCntExt = card.isMonth ? 5 : 0;
    card.yueKaNeiRong.meiRiCntExt = card.isMonth ? 1 : 0;
}

void RefreshCardTime(PlayerSaveData& player, DateTime now) {
    KaLeiData& card = player.playerShenMiLiLiangData.KaLeiData;
    // The end is exclusive: at exactly monthEndTime the card no longer counts.
    card.isMonth = now < card.monthEndTime;
    CalCardAdd(card);
}

void RefreshMeiRiAwardTime(PlayerSaveData& player, DateTime now) {
    if (IsOneDay(player.meiRiTime, now)) {
        return;
    }
    player.meiRiTime = now;
    player.meiRiRenWuData = MeiRiRenWuData{};
    const YueKaData& ext = player.playerShenMiLiLiangData.KaLeiData.yueKaNeiRong;
    // Added on top of the fresh defaults, once per day because of the check above.
    player.meiRiRenWuData.guangGaoCnt += ext.guangGaoCntExt;
    player.meiRiRenWuData.yinBiFuBenAwardCnt += ext.meiRiCntExt;
    player.meiRiRenWuData.shenQiFuBenAwardCnt += ext.meiRiCntExt;
}

void ExtendMonthCard(PlayerSaveData& player, DateTime now) {
    KaLeiData& card = player.playerShenMiLiLiangData.KaLeiData;
    // A running card is extended from its end, a lapsed one from now: on day 10, an end on day 15
    // becomes day 45, but an end on day 5 becomes day 40. isMonth changes only at the next
    // RefreshCardTime().
    card.monthEndTime = now < card.monthEndTime ? card.monthEndTime.addDays(30) : now.addDays(30);
}

StartOfPlay::StartOfPlay(Scene& scene) : Controller(scene) {}

void StartOfPlay::Start() {
    Scene& s = scene();
    if (auto* integrity = s.find<ClockIntegrity>()) {
        // Without a ClockIntegrity in the scene, savingAllowed_ keeps its initial value.
        savingAllowed_ = integrity->admit();
    }
    PlayerSaveData& player = s.get<PlayerManager>().player;
    const LoggedInAccount* login = s.find<const LoggedInAccount>();
    if (login != nullptr && login->account) {
        player.uid = login->account->unionId;
    }
    if (login != nullptr && login->account) {
        player.name = login->account->name;
    }
    if (auto* offline = s.find<CalculateOfflineEarnings>()) {
        offline->CalOfflineTimeGet();
    }
    RefreshContributeAdd(s);
    RefreshCardTime();
    RefreshMeiRiAwardTime();
}

void StartOfPlay::RefreshCardTime() {
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    kelvora::RefreshCardTime(scene().get<PlayerManager>().player, scene().host().localNow());
}

void StartOfPlay::RefreshMeiRiAwardTime() {
    kelvora::RefreshMeiRiAwardTime(scene().get<PlayerManager>().player, scene().host().localNow());
}

// Works with or without a StartOfPlay in the scene; both branches update the same player by the
// same clock.
void RefreshCardTime(Scene& scene) {
    if (auto* start = scene.find<StartOfPlay>()) {
        start->RefreshCardTime();
    } else {
        RefreshCardTime(scene.get<PlayerManager>().player, scene.host().localNow());
    }
}

}  // namespace kelvora
