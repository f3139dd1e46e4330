/*
 * Prepares the record when play begins or resumes. Both paths check the clock first and then count
 * the time away; the launch alone also copies the account and refreshes the contribution values,
 * the card and the daily counters. The clock check can end in two ways: a refused integrity check
 * turns saving off for the run, while a clock that is behind only logs and raises a notice. Two
 * panels expose the saving state and the notices.
 */
#include "shell/start/StartOfPlay.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "attributes/BonusSources.h"
#include "core/save/PlayerManager.h"
#include "economy/DailyRefresh.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/Scene.h"

namespace kelvora {

StartOfPlay::StartOfPlay(Scene& scene) : Controller(scene) {
    scene.actions().addPanel("StartOfPlay", [this] {
        return nlohmann::json{{"savingAllowed", savingAllowed_}, {"savingRefusal", savingRefusal_}};
    });
    scene.actions().addPanel("StartNotices", [this] {
        nlohmann::json cards = nlohmann::json::array();
        for (const PlayerNotice& n : notices()) {
            cards.push_back({{"title", n.title}, {"lines", n.lines}});
        }
        return nlohmann::json{{"visible", noticesVisible()}, {"notices", std::move(cards)}};
    });
    scene.actions().add("StartOfPlay.CloseNotices", [this](const ActionArgs&) { CloseNotices(); });
}

std::vector<PlayerNotice> StartOfPlay::notices() const {
    std::vector<PlayerNotice> all;
    // The list is put together on every call, so a load notice that appears later is picked up
    // without being stored here. The load notice comes before the clock notice.
    if (const auto* saver = scene().find<PlayerSaveProgress>(); saver && saver->loadNotice()) {
        all.push_back(*saver->loadNotice());
    }
    if (clockNotice_) {
        all.push_back(*clockNotice_);
    }
    return all;
}

std::vector<std::string> NoticeLines(const std::vector<PlayerNotice>& notices) {
    std::vector<std::string> lines;
    for (const PlayerNotice& n : notices) {
        for (const std::string& line : n.lines) {
            lines.push_back(n.title + "：" + line);
        }
    }
    return lines;
}

void StartOfPlay::refuseSaving(std::string reason) {
    savingAllowed_ = false;
    savingRefusal_ = std::move(reason);
    // Without a save reader in the scene the refusal is still recorded in the two members.
    if (auto* saver = scene().find<PlayerSaveProgress>()) {
        saver->stopSaving(savingRefusal_);
    }
}

void StartOfPlay::CheckClock(bool launch) {
    Scene& s = scene();
    // A scene without ClockIntegrity skips this check and goes on to the comparison below.
    if (auto* integrity = s.find<ClockIntegrity>(); integrity != nullptr && !integrity->admit()) {
        // A second refusal, for example on resume, neither replaces the first reason nor logs
        // again; savingAllowed_ is not set back to true.
        if (savingAllowed_) {
            refuseSaving("设备时间校验未通过；本次游戏不会存档");
            s.error("Clock integrity check refused; nothing is saved in this run");
        }
        // Leaves the clock comparison out, but not the caller's work: Start and Resume carry on
        // after it.
        return;
    }
    // A clock behind the latest instant seen earns nothing until it has
    // caught up, and stops nothing: told once per run.
    PlayerSaveData& player = s.get<PlayerManager>().player;
    // Has to precede the measurement, which reads the latest instant from the record.
    SeedLatestSeen(s, player);
    const double behind = SecondsBehindSeen(player, s.host().utcNow());
    if (behind > kClockRollbackToleranceSeconds) {
        s.error(
            fmt::format("Clock {:.0f} s behind the latest instant seen at {}; no time away "
                        "is earned until it catches up",
                        behind, launch ? "start" : "resume"));
        if (!clockNotice_) {
            clockNotice_ = PlayerNotice{"时间提示", {kClockBehindNotice}};
            // Opens the cards again even if the player has already closed an earlier notice in
            // this run.
            noticesVisible_ = true;
        }
    }
}

void StartOfPlay::Start() {
    Scene& s = scene();
    CheckClock(true);
    PlayerSaveData& player = s.get<PlayerManager>().player;
    const LoggedInAccount* login = s.find<const LoggedInAccount>();
    if (login != nullptr && login->account) {
        player.uid = login->account->unionId;
    }
    // The account's name is a default: it is copied at each start until the player has chosen one,
    // whereas the uid above is copied regardless.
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

void StartOfPlay::Resume() {
    CheckClock(false);
    if (auto* offline = scene().find<CalculateOfflineEarnings>()) {
        offline->CalOfflineTimeGet();
    }
}

void StartOfPlay::RefreshCardTime() {
    // The qualifier selects the free function; the bare name would find this member, which takes
    // no argument.
    kelvora::RefreshCardTime(scene());
}

void StartOfPlay::RefreshMeiRiAwardTime() {
    PlayerSaveData& player = scene().get<PlayerManager>().player;
    kelvora::RefreshMeiRiAwardTime(player, SeenLocalNow(player, scene().host()));
}

}  // namespace kelvora
