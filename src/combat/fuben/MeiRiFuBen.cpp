/*
 * Lets the player pick a daily dungeon and its difficulty, then starts the fight. RefreshPanel
 * stores the chosen dungeon and rebuilds the texts; the two difficulty steps change the number and
 * go back through it, and StartFight passes both choices to FuBenFight. The highest cleared
 * difficulty and the remaining runs live in the save, where a victory in FuBenFight changes them.
 */
#include "combat/fuben/MeiRiFuBen.h"

#include <fmt/format.h>

#include "combat/fuben/FuBenFight.h"
#include "core/json/ViewJson.h"
#include "core/save/PlayerManager.h"
#include "core/tables/Lookups.h"
#include "core/upgrade/SavedRanges.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/sound/SoundManager.h"
#include "feedback/tutorial/TutorialManager.h"

namespace kelvora {
namespace {

void ClickSound(Scene& scene) {
    if (auto* sound = scene.find<SoundManager>()) {
        sound->PlayClickSound();
    }
}

}  // namespace

MeiRiFuBen::MeiRiFuBen(Scene& scene, int32_t startNanDu) : Controller(scene), _nanDu(startNanDu) {
    ActionRegistry& a = scene.actions();
    a.add("MeiRiFuBen.RefreshPanel",
          [this](const ActionArgs& args) { RefreshPanel(ActionRegistry::argInt(args, 0)); });
    a.add("MeiRiFuBen.UpNanDu", [this](const ActionArgs&) { UpNanDu(); });
    a.add("MeiRiFuBen.DownNanDu", [this](const ActionArgs&) { DownNanDu(); });
    a.add("MeiRiFuBen.StartFight", [this](const ActionArgs&) { StartFight(); });
    a.addPanel("MeiRiFuBen", [this] { return PanelJson(); });
}

// Points into the save, so a record raised by a victory is seen at the next step up. Null means
// the chosen id is neither of the two dungeons.
const int32_t* MeiRiFuBen::MaxNanDu() const {
    const FuBenData& f = scene().get<PlayerManager>().player.playerFuBenData;
    if (_fuBenId == 6001) {
        return &f.yinBiFuBenMaxNanDu;
    }
    if (_fuBenId == 6002) {
        return &f.shenQiFuBenMaxNanDu;
    }
    return nullptr;
}

void MeiRiFuBen::RefreshPanel(int32_t fuBenId) {
    Scene& s = scene();
    PlayerSaveData& player = s.get<PlayerManager>().player;
    // The member limits the check to the first opening in this controller's life; the saved flag
    // keeps the tutorial from starting again in later ones.
    if (!shownOnce_) {
        shownOnce_ = true;
        bool& flag = player.xinShouJiaoChengData.meiRiFuBenJieMianJiaoCheng;
        if (!flag) {
            flag = true;
            if (auto* tutorial = s.find<TutorialManager>()) {
                tutorial->StartTutorial("每日副本教程");
            }
        }
    }
    ClickSound(s);
    // Bosses are scaled by the cube of this number, so 0 would leave them without health and a
    // negative value would turn it negative.
    if (_nanDu <= 0) {
        _nanDu = 1;
    }
    _fuBenId = fuBenId;
    view_.nanDuText = fmt::format("{}", _nanDu);
    const MeiRiRenWuData& daily = player.meiRiRenWuData;
    if (fuBenId == 6001) {
        view_.fuBenNameText = "银币副本";
        view_.cntText = fmt::format("奖励次数{}", daily.yinBiFuBenAwardCnt);
        view_.jiangLiText = "奖励:银币";
    } else if (fuBenId == 6002) {
        view_.fuBenNameText = "神器副本";
        view_.cntText = fmt::format("奖励次数{}", daily.shenQiFuBenAwardCnt);
        view_.jiangLiText = "奖励:神陨碎片";
    } else {
        s.info("未知副本");
    }
}

void MeiRiFuBen::UpNanDu() {
    const int32_t* maxNanDu = MaxNanDu();
    if (maxNanDu == nullptr) {
        scene().info("未知副本");
        return;
    }
    // One step beyond the record is allowed: with 3 cleared the player may choose 4, but 5 stays
    // closed until 4 has been won.
    if (*maxNanDu < _nanDu) {
        scene().presentation().tip("需通关当前难度");
        return;
    }
    // One above the highest cleared difficulty a save keeps: beyond it the
    // bosses' scaling (the cube of the difficulty) leaves the int32 range.
    if (_nanDu > SavedRanges::kMaxFuBenNanDu) {
        scene().presentation().tip("已达到最高难度");
        return;
    }
    _nanDu += 1;
    scene().presentation().tip("增加副本难度");
    // Renews the number on the panel and also plays the click, so the steps make no sound of their
    // own.
    RefreshPanel(_fuBenId);
}

void MeiRiFuBen::DownNanDu() {
    if (_nanDu < 2) {
        scene().presentation().tip("最低难度");
        return;
    }
    _nanDu -= 1;
    scene().presentation().tip("降低副本难度");
    RefreshPanel(_fuBenId);
}

void MeiRiFuBen::StartFight() {
    Scene& s = scene();
    ClickSound(s);
    s.presentation().emit({PresentationKind::Panel, "show", "FuBenFight"});
    // The boss list is a temporary; Init copies the rows it needs before returning.
    s.get<FuBenFight>().Init(GetFuBenBossList(s.get<const Tables>(), _fuBenId), _nanDu, _fuBenId);
}

nlohmann::json MeiRiFuBen::PanelJson() const {
    // Works on a copy, so the notice is worked out for each request and the stored view stays
    // unchanged.
    MeiRiFuBenView v = view_;
    // Read live: a rewarded victory spends a run without refreshing the panel.
    if (_fuBenId == 6001 || _fuBenId == 6002) {
        const MeiRiRenWuData& daily = GamePlayer(scene()).meiRiRenWuData;
        // Uses the same limit as FuBenFight::GetReward, which pays nothing below one run, so the
        // notice shows exactly when a win would go unpaid.
        v.noReward = (_fuBenId == 6001 ? daily.yinBiFuBenAwardCnt : daily.shenQiFuBenAwardCnt) <= 0;
        v.noRewardText = v.noReward ? "今日奖励次数已用完，挑战不再获得奖励" : "";
    }
    nlohmann::json j = viewToJson(v);
    j["nanDu"] = _nanDu;
    j["fuBenId"] = _fuBenId;
    return j;
}

}  // namespace kelvora
