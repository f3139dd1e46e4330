#include "shell/MainScene.h"

#include "attributes/PlayerAllAttribute.h"
#include "buffs/BuffManager.h"
#include "buffs/ShowBuff.h"
#include "buffs/Skills.h"
#include "combat/Fight.h"
#include "combat/Maps.h"
#include "core/save/AutoSaveManager.h"
#include "core/save/ExitGame.h"
#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/upgrade/GengXin.h"
#include "economy/EconomyScene.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "economy/offline/OfflinePayout.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "economy/shop/ShangDian.h"
#include "economy/sign/Sign.h"
#include "feedback/panels/ShellControllers.h"
#include "feedback/tutorial/TutorialManager.h"
#include "fighters/AllMonsterData.h"
#include "items/Items.h"
#include "progression/Progression.h"
#include "shell/panels/PlayerAttributePanel.h"
#include "shell/panels/ZhanBai.h"
#include "shell/savecode/CunDangMa.h"
#include "shell/start/StartOfPlay.h"

namespace kelvora {

void buildMainScene(Scene& scene, std::shared_ptr<const Tables> tables,
                    const MainSceneOptions& options) {
    scene.provide(std::move(tables));
    if (options.timeZone) {
        scene.provide<const LocalTimeZone>(options.timeZone);
    }
    if (options.buildSettings) {
        scene.provide<const BuildSettings>(options.buildSettings);
    }
    if (options.account) {
        scene.provide<const LoggedInAccount>(options.account);
    }

    // Created in this order; Start runs in the same order. The holder must
    // exist before the reader installs the saved record in it.
    scene.add<PlayerManager>();
    scene.add<PlayerSaveProgress>();

    // Presentation and shell rules, which the features below call into.
    addShellControllers(scene);

    // Features. Their Start steps read the record the reader installed.
    scene.add<CalculateOfflineEarnings>();
    auto& start = scene.add<StartOfPlay>();
    scene.add<GengXin>();
    scene.add<PlayerAllAttribute>();
    scene.add<AllMonsterData>();
    scene.add<BuffManager>();
    scene.add<SkillManager>();
    AddItemControllers(scene);
    AddProgressionControllers(scene);
    scene.add<PlayerAttributePanel>();
    scene.add<ShangDian>();
    scene.add<Sign>();
    AddEconomyControllers(scene);
    auto& fight = scene.add<Fight>(options.sleepTime);
    fight.setLiXianPayout(TryOfflinePayout);
    fight.ziDongFightToggle = options.autoClimb;
    scene.get<TutorialManager>().setAutoClimbCheck([&fight] { return fight.ziDongFightToggle; });
    scene.add<ShowBuff>(fight.player);
    scene.add<Maps>();
    scene.add<ZhanBai>();

    // Saving last: the first auto-save counts from the end of start-up.
    scene.add<AutoSaveManager>();
    scene.add<CunDangMa>();
    auto& exit = scene.add<ExitGame>();
    // The return from a pause checks the clock as the launch does.
    exit.onResume = [&start] { start.Resume(); };
}

}  // namespace kelvora
