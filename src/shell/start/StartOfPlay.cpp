/*
 * Prepares the player's record at the start of a run. Start checks the clock first, then copies
 * the login into the record, settles the offline time and refreshes the card and daily values. A
 * failed clock check does not stop these steps; it turns saving off through refuseSaving, which
 * also keeps the reason for the panel.
 */
#include "shell/start/StartOfPlay.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "attributes/BonusSources.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "economy/DailyRefresh.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/LocalTimeZone.h"
#include "engine/Scene.h"

namespace kelvora {

double SecondsBehindLastSave(const Scene& scene, const PlayerSaveData& player) {
    Host& host = scene.host();
    // A default DateTime marks a record without a saved UTC time, which falls back to local times.
    if (player.logoutTimeUtc != DateTime{}) {
        return player.logoutTimeUtc.secondsSince(host.utcNow());
    }
    return RealSecondsBetween(scene, host.localNow(), player.logoutTime);
}

StartOfPlay::StartOfPlay(Scene& scene) : Controller(scene) {
    scene.actions().addPanel("StartOfPlay", [this] {
        return nlohmann::json{{"savingAllowed", savingAllowed_}, {"savingRefusal", savingRefusal_}};
    });
}

void StartOfPlay::refuseSaving(std::string reason) {
    savingAllowed_ = false;
    savingRefusal_ = std::move(reason);
    if (auto* saver = scene().find<PlayerSaveProgress>()) {
        saver->stopSaving(savingRefusal_);
    }
}

void StartOfPlay::CheckClock() {
    Scene& s = scene();
    // With no ClockIntegrity in the scene, the comparison with the last save still runs.
    if (auto* integrity = s.find<ClockIntegrity>(); integrity != nullptr && !integrity->admit()) {
        refuseSaving("设备时间校验未通过；本次游戏不会存档");
        s.error("Clock integrity check refused; nothing is saved in this run");
        return;
    }
    // A clock turned back would replay the days since: the run may go on,
    // but nothing of it reaches the save.
    const double behind = SecondsBehindLastSave(s, s.get<PlayerManager>().player);
    // A save at 12:10 read at 12:00 is 600 s behind and refuses saving; one at 12:04 is 240 s and
    // passes.
    if (behind > kClockRollbackToleranceSeconds) {
        refuseSaving("设备时间早于上次存档时间；本次游戏不会存档");
        s.error(fmt::format("Clock {:.0f} s behind the last save; nothing is saved in this run",
                            behind));
    }
}

void StartOfPlay::Start() {
    Scene& s = scene();
    // Has to run before the steps below change the record, as it compares the clock with the
    // logout time stored there.
    CheckClock();
    PlayerSaveData& player = s.get<PlayerManager>().player;
    const LoggedInAccount* login = s.find<const LoggedInAccount>();
    if (login != nullptr && login->account) {
        player.uid = login->account->unionId;
    }
    // The uid follows the login each time, but a name the player has chosen is kept.
    if (login != nullptr && login->account && !player.nameIsChosen) {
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
    // The namespace qualifier is needed: inside the class the plain name finds this member, which
    // takes no argument.
    kelvora::RefreshCardTime(scene());
}

void StartOfPlay::RefreshMeiRiAwardTime() {
    kelvora::RefreshMeiRiAwardTime(scene().get<PlayerManager>().player, scene().host().localNow());
}

}  // namespace kelvora
