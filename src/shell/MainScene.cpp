/*
 * Assembles the main scene: shared data goes in first, then one controller after another, and a
 * few are wired together through the references that add returns. The order of the calls is the
 * rule to keep, since later steps use what earlier ones created. Nothing starts here, so all
 * wiring is in place before the caller starts the scene.
 */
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
#include "economy/shop/ShangDian.h"
#include "economy/sign/Sign.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/panels/PanelSwitching.h"
#include "feedback/panels/Profile.h"
#include "feedback/sound/SoundManager.h"
#include "feedback/tutorial/TutorialManager.h"
#include "fighters/AllMonsterData.h"
#include "items/BeiBao.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/Equi.h"
#include "progression/ChengJiu.h"
#include "progression/LunHui.h"
#include "progression/OpenLimit.h"
#include "progression/Reincarnation.h"
#include "progression/ShenQi.h"
#include "progression/TuJian.h"
#include "shell/panels/PlayerAttributePanel.h"
#include "shell/savecode/CunDangMa.h"
#include "shell/start/StartOfPlay.h"

namespace kelvora {

void buildMainScene(Scene& scene, std::shared_ptr<const Tables> tables,
                    const MainSceneOptions& options) {
    // The move leaves the parameter null, so the tables must not be read through it further down.
    scene.provide(std::move(tables));
    if (options.timeZone) {
        // Without a zone nothing is provided. The options keep their own share of it, unlike the
        // tables, which are handed over.
        scene.provide<const LocalTimeZone>(options.timeZone);
    }

    // Created in this order; Start runs in the same order. The holder must
    // exist before the reader installs the saved record in it.
    scene.add<PlayerManager>();
    scene.add<PlayerSaveProgress>();

    // Presentation and shell rules, which the features below call into.
    scene.add<TeXiaoManager>();
    scene.add<PanelAnimation>();
    scene.add<SoundManager>();
    scene.add<Voice>();
    scene.add<Setting>();
    scene.add<TutorialManager>();
    scene.add<UIQieHuan>();
    scene.add<CloseZiJieMian>();
    scene.add<NickName>();
    scene.add<GeRenXinXi>();

    // Features. Their Start steps read the record the reader installed.
    auto& offline = scene.add<CalculateOfflineEarnings>();
    scene.add<StartOfPlay>();
    scene.add<GengXin>();
    scene.add<PlayerAllAttribute>();
    scene.add<AllMonsterData>();
    scene.add<BuffManager>();
    scene.add<SkillManager>();
    scene.add<Equi>();
    scene.add<CaiLiao>();
    scene.add<BeiBao>();
    scene.add<DaZao>();
    scene.add<TuJian>();
    scene.add<ChengJiu>();
    scene.add<ShenQi>();
    scene.add<Reincarnation>();
    scene.add<LunHui>();
    scene.add<OpenLimit>();
    scene.add<Contribute>();
    scene.add<PlayerAttributePanel>();
    scene.add<ShangDian>();
    scene.add<Sign>();
    // Adds further controllers at this point, so their place is after Sign and before Fight.
    AddEconomyControllers(scene);
    auto& fight = scene.add<Fight>(options.sleepTime);
    // The fight is given the payout as a function, set before any Start step can run.
    fight.setLiXianPayout(TryOfflinePayout);
    fight.ziDongFightToggle = options.autoClimb;
    // Takes the player from the fight, so Fight has to be added first.
    scene.add<ShowBuff>(fight.player);
    scene.add<Maps>();

    // Saving last: the first auto-save counts from the end of start-up.
    scene.add<AutoSaveManager>();
    scene.add<CunDangMa>();
    auto& exit = scene.add<ExitGame>();
    // The capture refers to the controller itself, not to the local name, so the callback still
    // works after this function returns, for as long as the controller lives.
    exit.onResume = [&offline] { offline.CalOfflineTimeGet(); };
}

}  // namespace kelvora
