#include <fcntl.h>
#include <QDir>
#include <algorithm>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ScriptedRun.h"
#include "UiDriver.h"
#include "WindowChecks.h"
#include "attributes/SavedPlayer.h"
#include "buffs/BuffManager.h"
#include "buffs/StackBuffs.h"
#include "buffs/TalentBuffs.h"
#include "collectionEconomyRuns.h"
#include "combat/Fight.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveFile.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "items/Equi.h"
#include "items/DiaoLuoZhuangBei.h"
#include "itemsSelfTest.h"

namespace {

// A defeat's card over the stage with the climb switched off by it; the
// bulk sell's and the rebirth's confirmations.
void shootDefeatAndConfirmations(ScriptedRun& run, const QString& dir) {
    GameBridge& bridge = run.bridge;
    kelvora::Scene& scene = *BridgeProbe::scene(bridge);
    kelvora::PlayerSaveData& player = kelvora::SavedPlayer(scene);
    auto& fight = scene.get<kelvora::Fight>();
    bridge.actions()->press("UIQieHuan.CloseOtherUI", {"1"});
    const kelvora::DiTuData before = player.diTuData;
    player.diTuData.curMap = 10;
    player.diTuData.curArea = 12;
    player.diTuData.curNanDu = 8;
    const int64_t defeats = fight.defeats;
    bridge.actions()->press("Fight.ClearMonsters");
    bridge.actions()->press("Fight.ziDongFightToggle", {"on"});
    for (int i = 0; i < 7200 && fight.defeats == defeats; ++i) {
        ui::play(bridge, ui::kFrame);
    }
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "14-defeat");
    bridge.actions()->press("ZhanBai.Close");
    player.diTuData = before;
    bridge.actions()->press("Fight.ClearMonsters");

    // A few pieces, one of them legendary, so the card names what goes.
    auto& equi = scene.get<kelvora::Equi>();
    const float chance = equi._diaoZhuangBeiDeGaiLv;
    equi._diaoZhuangBeiDeGaiLv = 1;
    for (int i = 0; i < 6; ++i) {
        if (const kelvora::ZhuangBeiPtr piece = equi.EquiGeneration(3); piece && i == 0) {
            piece->pinZhi = 5;
        }
    }
    equi._diaoZhuangBeiDeGaiLv = chance;
    bridge.actions()->press("QueRen.ask", {"Equi.YiJianChuShou", "1000000"});
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "15-sell-confirm");
    bridge.actions()->press("QueRen.no");
    ui::play(bridge, 0.7);
    const float level = player.playerData.level;
    player.playerData.level = std::max(level, 150.0F);
    bridge.actions()->press("QueRen.ask", {"Reincarnation.ZhuanSheng"});
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "16-rebirth-confirm");
    bridge.actions()->press("QueRen.no");
    player.playerData.level = level;
    ui::play(bridge, 0.7);
}

}  // namespace

int screenshots(ScriptedRun& run, const QString& dir) {
    GameBridge& bridge = run.bridge;
    QDir().mkpath(dir);
    while (bridge.start()->state() == GameStart::State::Start &&
           bridge.start()->loadText() != "50%") {
        ui::play(bridge, ui::kFrame);
    }
    ui::shoot(run.window, dir, "01-start");
    ui::playPastStart(bridge);
    if (bridge.start()->state() != GameStart::State::Main) {
        ui::shoot(run.window, dir, "00-error");
        return 1;
    }
    kelvora::Scene& scene = *BridgeProbe::scene(bridge);
    ui::play(bridge, 1.0);
    ui::shoot(run.window, dir, "08-tutorial");
    ui::closeTutorial(bridge);

    // Difficulty 2 on the first floor, caught while both sides are hurt.
    ui::play(bridge, 20.0);
    bridge.actions()->press("Maps.nextNanDu");
    auto& fight = scene.get<kelvora::Fight>();
    const auto midFight = [&fight] {
        const kelvora::PlayerData& hero = fight.player->playerData;
        const bool monstersHurt =
            std::any_of(fight.monsters.begin(), fight.monsters.end(), [](const auto& m) {
                return m->monsterData.HP > 0 && m->monsterData.HP < m->monsterData.maxHP;
            });
        return fight.fighting && fight.monsters.size() >= 2 && monstersHurt &&
               hero.HP < hero.maxHP * 0.9F && hero.HP > hero.maxHP * 0.3F;
    };
    for (int i = 0; i < 3600 && !midFight(); ++i) {
        ui::play(bridge, ui::kFrame);
    }
    ui::play(bridge, ui::kFrame * 6);
    ui::shoot(run.window, dir, "02-main-fight");
    // A level gained, caught while its celebration plays.
    kelvora::SavedPlayer(scene).playerData.Exp += 200;
    bridge.actions()->press("Fight.PlayerExpCalculation");
    ui::play(bridge, 0.25);
    ui::shoot(run.window, dir, "02b-level-up");

    // Three monster talents on the hero at the start of an easy encounter,
    // and one stacking buff of its own.
    bridge.actions()->press("Maps.beforeNanDu");
    for (int i = 0; i < 600 && fight.fighting; ++i) {
        ui::play(bridge, ui::kFrame);
    }
    for (int i = 0; i < 600 && !fight.fighting; ++i) {
        ui::play(bridge, ui::kFrame);
    }
    auto& buffs = scene.get<kelvora::BuffManager>();
    const kelvora::SceneObjectPtr from = fight.monsters.front();
    buffs.AddBuff<kelvora::Buff21006>(fight.player, from, from->name(), 0, 1);
    ui::play(bridge, 1.6);
    buffs.AddBuff<kelvora::Buff21007>(fight.player, from, from->name(), 0, 1);
    ui::play(bridge, 0.8);
    buffs.AddBuff<kelvora::Buff21008>(fight.player, from, from->name(), 0, 1);
    buffs.AddBuff<kelvora::Buff002>(fight.player, fight.player, fight.player->name(), 0, 3);
    ui::play(bridge, 0.3);
    ui::shoot(run.window, dir, "03-buff-row");

    bridge.actions()->press("Maps.beforeNanDu");
    ui::play(bridge, 0.3);
    ui::shoot(run.window, dir, "04-tip");

    // Three hours away, as a return from the background measures them: the
    // welcome card, then the stored fights paid out at the next victory.
    kelvora::SavedPlayer(scene).logoutTime = scene.host().localNow().addSeconds(-3 * 3600 - 420);
    // Measured from the latest instant the record has seen.
    kelvora::SavedPlayer(scene).latestSeenUtc = scene.host().utcNow().addSeconds(-3 * 3600 - 420);
    ui::play(bridge, 1.5);  // the last tip has gone
    scene.get<kelvora::CalculateOfflineEarnings>().CalOfflineTimeGet();
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "05a-welcome-back");
    bridge.actions()->press("CalculateOfflineEarnings.CloseWelcome");
    bridge.actions()->press("Fight.liXianToggle", {"on"});
    for (int i = 0;
         i < 3600 && !bridge.panels()->panel("LiXianShouYi").toMap().value("visible").toBool();
         ++i) {
        ui::play(bridge, ui::kFrame);
    }
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "05-offline-summary");
    bridge.actions()->press("CalculateOfflineEarnings.CloseSummary");
    ui::backToFight(bridge);
    ui::play(bridge, 0.7);

    bridge.actions()->openPanel("SheZhi");
    bridge.actions()->press("Setting.refreshSetting");
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "06-settings");
    bridge.actions()->openPanel("GuanYu");
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "09-about");
    bridge.actions()->closePanel("GuanYu");
    // The save-code window: a code to copy, then the same code waiting for
    // the import to be confirmed.
    bridge.actions()->openPanel("CunDangMa");
    bridge.actions()->press("CunDangMa.DaoChu");
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "11-save-code");
    const QString code = bridge.panels()->panel("CunDangMa").toMap().value("code").toString();
    bridge.actions()->press("CunDangMa.DaoRu", {code});
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "12-save-code-confirm");
    bridge.actions()->press("CunDangMa.QuXiao");
    ui::backToFight(bridge);
    // A write that fails (a folder where the temporary file goes) leaves the
    // notice up until the next write succeeds.
    {
        kelvora::PlayerSaveProgress& saver = scene.get<kelvora::PlayerSaveProgress>();
        const std::filesystem::path blocker = saver.files().temp;
        std::filesystem::create_directory(blocker);
        // The writer moves a folder at the temporary path aside: the open
        // fails as it does on a device where that cannot be done.
        const kelvora::SaveFileSystem real = kelvora::saveFileSystem();
        kelvora::saveFileSystem().open = [](const char* path, int flags, mode_t mode) {
            if (std::string_view(path).ends_with(".tmp")) {
                errno = EISDIR;
                return -1;
            }
            return ::open(path, flags, mode);
        };
        saver.UpdateSaveData();
        saver.saveFoldedNow();
        scene.finishBackgroundWork();
        kelvora::saveFileSystem() = real;
        ui::play(bridge, 0.7);
        ui::shoot(run.window, dir, "13-save-notice");
        ui::click(run.window, "saveNoticeButton");
        ui::play(bridge, 0.1);
        ui::shoot(run.window, dir, "13b-save-notice-details");
        std::filesystem::remove(blocker);
        saver.UpdateSaveData();
        scene.finishBackgroundWork();
        ui::play(bridge, 0.7);
    }
    bridge.actions()->openPanel("GeRenXinXi");
    ui::play(bridge, 0.7);
    ui::shoot(run.window, dir, "07-profile");
    // A panel's own tutorial, pointing into the panel; it waits for a piece
    // in the bag.
    ui::backToFight(bridge);
    if (kelvora::SavedPlayer(scene).playerZhuangBeiBeiBaoLanData.empty()) {
        kelvora::DiaoLuoZhuangBei generator(scene);
        kelvora::SavedPlayer(scene).playerZhuangBeiBeiBaoLanData.push_back(
            generator.InitAndGet(-1, 1));
    }
    ui::click(run.window, "tab2");
    ui::play(bridge, 0.8);
    // The ring's control, the bag's grid, shows two drawn frames after the panel.
    ui::playUntil(bridge, [&] { return !ui::tutorialRing(run.window).isEmpty(); });
    ui::shoot(run.window, dir, "10-tutorial-bag");
    ui::closeTutorial(bridge);
    ui::backToFight(bridge);
    ui::play(bridge, 0.7);
    shootDefeatAndConfirmations(run, dir);
    // The collection, dungeon and shop panels over a mid-game save.
    shootPanelsB(run, dir);
    // The bag, forge, attribute and function-menu panels (a*.png).
    panels_a::screenshots(run.app, bridge, run.window, dir);
    return collectedWarnings().isEmpty() ? 0 : 1;
}
