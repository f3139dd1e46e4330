#include "shell/start/StartOfPlay.h"

#include "attributes/BonusSources.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "economy/DailyRefresh.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/Scene.h"

namespace kelvora {

StartOfPlay::StartOfPlay(Scene& scene) : Controller(scene) {}

void StartOfPlay::Start() {
    Scene& s = scene();
    if (auto* integrity = s.find<ClockIntegrity>(); integrity != nullptr && !integrity->admit()) {
        savingAllowed_ = false;
        if (auto* saver = s.find<PlayerSaveProgress>()) {
            saver->stopSaving("设备时间校验未通过；本次游戏不会存档");
        }
    }
    PlayerSaveData& player = s.get<PlayerManager>().player;
    const LoggedInAccount* login = s.find<const LoggedInAccount>();
    if (login != nullptr && login->account) {
        player.uid = login->account->unionId;
    }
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
    kelvora::RefreshCardTime(scene());
}

void StartOfPlay::RefreshMeiRiAwardTime() {
    kelvora::RefreshMeiRiAwardTime(scene().get<PlayerManager>().player, scene().host().localNow());
}

}  // namespace kelvora
