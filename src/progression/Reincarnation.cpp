/*
 * Runs the rebirth cycle: roll four attribute points, show them, and on rebirth bank them, convert
 * the gear and materials, and reset the run. The rolled points wait in the save's zhuanShengData
 * until ZhuanSheng adds them to the permanent totals and rolls the next set. The panel only
 * displays that state, except that refreshing it with no points rolled triggers a roll. Within a
 * rebirth the order matters, since several steps read values that later ones replace.
 */
#include "progression/Reincarnation.h"

#include <fmt/format.h>
#include <cmath>

#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/CaiLiao.h"
#include "items/ItemText.h"
#include "items/ZhuangBeiPinFen.h"
#include "progression/ProgressionContext.h"
#include "progression/RandomSplit.h"
#include "progression/SaveBackup.h"

namespace kelvora {

Reincarnation::Reincarnation(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("Reincarnation.ZhuanSheng", [this](const ActionArgs&) { ZhuanSheng(); });
    actions.add("Reincarnation.RefreshRandomPoint",
                [this](const ActionArgs&) { RefreshRandomPoint(); });
    actions.add("Reincarnation.RefreshrReincarnationPanel",
                [this](const ActionArgs&) { RefreshrReincarnationPanel(); });
    actions.add("Reincarnation.OnEnable", [this](const ActionArgs&) { OnEnable(); });
    actions.add("Reincarnation.OnDisable", [this](const ActionArgs&) { OnDisable(); });
    actions.addPanel("Reincarnation", [this] { return viewToJson(view_); });
}

// Derived from the count at each call, so it moves up by 100 as soon as a rebirth is counted: 0
// done needs 100, 3 done needs 400.
float Reincarnation::RequiredLevel() const {
    const int64_t cnt = GamePlayer(scene()).zhuanShengData.reincarnationCnt;
    return static_cast<float>(cnt * 100 + 100);
}

float Reincarnation::GetChuanDaiZhuangBeiFenShu() const {
    const Tables& tables = GameTables(scene());
    float sum = 0;
    for (const ZhuangBeiPtr& piece : GamePlayer(scene()).playerZhuangBeiLanData) {
        if (piece) {
            sum += GetZhuangBeiPinFen(tables, *piece);
        }
    }
    return sum;
}

// The factor applies to the whole score, not to the part above a threshold, so the result jumps at
// each step: 49 gives 49, 50 gives 75, 474 gives 2370 and 475 gives 4750. Tests run from the
// highest threshold down, as a lower one placed first would catch the high scores.
float Reincarnation::ZhuanHuanShenBingDian(float s) {
    if (s >= 475) {
        return s * 10;
    }
    if (s >= 300) {
        return s * 5;
    }
    if (s >= 250) {
        return s * 4;
    }
    if (s >= 150) {
        return s * 3;
    }
    if (s >= 100) {
        return s * 2;
    }
    if (s >= 50) {
        return s * 1.5F;
    }
    return s;
}

float Reincarnation::ZhuanHuanShenBingDian() const {
    return ZhuanHuanShenBingDian(GetChuanDaiZhuangBeiFenShu());
}

// Sorts out the grade 6 pieces first, pays for the rest, and swaps the kept lists in at the end.
// It changes the save directly and requests no save itself, which is left to the caller.
void Reincarnation::BeiBaoWuPinZhuanHuan() {
    PlayerSaveData& player = GamePlayer(scene());
    std::vector<ZhuangBeiPtr> keepWorn;
    for (const ZhuangBeiPtr& piece : player.playerZhuangBeiLanData) {
        if (piece && piece->dengJie == 6) {
            keepWorn.push_back(piece);
        }
    }
    std::vector<ZhuangBeiPtr> keepBag;
    for (const ZhuangBeiPtr& piece : player.playerZhuangBeiBeiBaoLanData) {
        if (piece && piece->dengJie == 6) {
            keepBag.push_back(piece);
        }
    }
    // Scored while the worn list is still complete; once keepWorn replaces it, the dropped pieces
    // would no longer count.
    player.yongJiuZiYuanData.shenBingDian += ZhuanHuanShenBingDian();

    for (const CaiLiaoData& stack : player.playerCaiLiaoBeiBaoLanData) {
        player.yongJiuZiYuanData.yinBi += stack.money * stack.caiLiaoNumb;
    }
    // Emptied after the silver is paid and before stones are generated, so the clearing cannot
    // wipe out stones added below.
    player.playerCaiLiaoBeiBaoLanData = {};

    CaiLiao* caiLiao = scene().find<CaiLiao>();
    for (const ZhuangBeiPtr& piece : player.playerZhuangBeiBeiBaoLanData) {
        // A piece no generator finished (grade −1) has no entry in the
        // tables and gives nothing rather than reading outside them.
        if (!piece || piece->dengJie < 0) {
            continue;
        }
        const auto grade = static_cast<size_t>(piece->dengJie);
        // Grades 0 to 4 become a fifth of their table value in stones: 100, 60, 30, 10 and 5.
        // Grade 5 pays 200 points, and grade 6 matches neither branch because it is kept.
        if (grade < 5) {
            const auto cnt = static_cast<int32_t>(std::trunc(chuShouValue[grade] * 0.2F));
            if (caiLiao != nullptr) {
                caiLiao->CaiLiaoGeneration(chuShouKey[grade], cnt);
            }
        } else if (grade == 5) {
            player.yongJiuZiYuanData.shenBingDian += chuShouValue[5];
        }
    }
    player.playerZhuangBeiLanData = std::move(keepWorn);
    player.playerZhuangBeiBeiBaoLanData = std::move(keepBag);
}

void Reincarnation::RefreshRandomPoint() {
    PlayerSaveData& player = GamePlayer(scene());
    ZhuanShengData& z = player.zhuanShengData;
    if (z.shengYuShuaXinCiShu < 1) {
        return;
    }
    // Starts at 50 and grows by 45 per rebirth, so two rebirths give 140. The split makes all four
    // parts at least 1.
    const int64_t total = z.reincarnationCnt * 45 + 50;
    const std::vector<int64_t> parts = RandomSplitAttributes(scene().random(), total, 4);
    z.zhuanShengRandomSTR = static_cast<float>(parts[0]);
    z.zhuanShengRandomAGI = static_cast<float>(parts[1]);
    z.zhuanShengRandomCON = static_cast<float>(parts[2]);
    z.zhuanShengRandomINT = static_cast<float>(parts[3]);
    GameTip(scene(), "获取随机属性点");
    z.shengYuShuaXinCiShu -= 1;
    RefreshrReincarnationPanel();
    RequestSave(scene());
}

void Reincarnation::RefreshrReincarnationPanel() {
    PlayerSaveData& player = GamePlayer(scene());
    const ZhuanShengData& z = player.zhuanShengData;
    // All zero means nothing has been rolled yet. The roll calls this method again, but its parts
    // are positive, so the nested call does not roll a second time. With no tries left the zeros
    // are simply shown.
    if (z.zhuanShengRandomSTR == 0 && z.zhuanShengRandomAGI == 0 && z.zhuanShengRandomCON == 0 &&
        z.zhuanShengRandomINT == 0) {
        RefreshRandomPoint();
    }
    const float required = RequiredLevel();
    view_.zhuanShengButtonEnabled = player.playerData.level >= required;
    view_.needLevelText = FloatText(required) + "级";
    view_.expRateText = "50%";
    view_.randomSTRText = FloatText(z.zhuanShengRandomSTR);
    view_.randomAGIText = FloatText(z.zhuanShengRandomAGI);
    view_.randomCONText = FloatText(z.zhuanShengRandomCON);
    view_.randomINTText = FloatText(z.zhuanShengRandomINT);
    view_.shuaXinCiShuText = std::to_string(z.shengYuShuaXinCiShu);
    view_.zhuangBeiFenShuText = FormatFloatFixed(GetChuanDaiZhuangBeiFenShu(), 1);
    view_.guDingShouYiText = fmt::format(
        "获得:\n<color=#77D955>一阶经验倍率+{0}%\n力量+{1}\n敏捷+{2}\n智力+{3}\n体质+{4}\n</color>",
        50, FloatText(z.zhuanShengRandomSTR), FloatText(z.zhuanShengRandomAGI),
        FloatText(z.zhuanShengRandomINT), FloatText(z.zhuanShengRandomCON));
    view_.eWaiShouYiText = "额外获得:\n<color=#77D955>神兵点+" +
                           FormatFloatFixed(ZhuanHuanShenBingDian(), 1) + "</color>";
}

void Reincarnation::ZhuanSheng() {
    PlayerSaveData& player = GamePlayer(scene());
    if (player.playerData.level < RequiredLevel()) {
        GameTip(scene(), "等级不足");
        return;
    }
    // Placed after the level check and before the first change, so the backup is taken from the
    // state before the rebirth.
    SaveBackup::Keep(scene());
    player.diTuData.curArea = 1;
    player.diTuData.curMap = 1;
    player.diTuData.curNanDu = 1;
    BeiBaoWuPinZhuanHuan();
    player.linShiZiYuanData = LinShiZiYuanData{};
    player.liXianData = LiXianData{};
    PlayerData reborn;
    ZhuanShengData& z = player.zhuanShengData;
    z.zhuanShengExpRate += 0.5F;
    // Must come before the new roll, which overwrites these four values.
    z.zhuanShengSTR += z.zhuanShengRandomSTR;
    z.zhuanShengAGI += z.zhuanShengRandomAGI;
    z.zhuanShengCON += z.zhuanShengRandomCON;
    z.zhuanShengINT += z.zhuanShengRandomINT;
    z.zhuanShengRandomSTR = 0;
    z.zhuanShengRandomAGI = 0;
    z.zhuanShengRandomCON = 0;
    z.zhuanShengRandomINT = 0;
    // Rolled before the count rises: the first rebirth banks 50 points next
    // time, not 95.
    z.shengYuShuaXinCiShu += 1;
    // The try added above lets this roll pass its own check even when the player had used them
    // all; the count is then set to a fresh 5.
    RefreshRandomPoint();
    z.shengYuShuaXinCiShu = 5;
    z.reincarnationCnt += 1;
    player.playerData = std::move(reborn);
    RequestSave(scene());
    ProgressionEndMainLineFight(scene());
    // The main tab hides the function menu and the rebirth panel with it.
    ProgressionReturnToMainTab(scene());
    // Skipped if the panel is already marked hidden, so the hide step is not repeated.
    if (view_.visible) {
        OnDisable();
    }
    GameTip(scene(), "转生成功");
}

void Reincarnation::OnEnable() {
    view_.visible = true;
    // The flag lives in this controller and not in the save, so the tutorial request is made at
    // most once per instance.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        StartTutorialOnce(scene(),
                          GamePlayer(scene()).xinShouJiaoChengData.zhuanShengJieMianJiaoCheng,
                          "转生界面教程");
    }
    RefreshrReincarnationPanel();
}

void Reincarnation::OnDisable() {
    view_.visible = false;
    view_.ziJieMianVisible = false;
    scene().info("关闭GO");
}

}  // namespace kelvora
