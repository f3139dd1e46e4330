/*
 * Puts a confirmation card in front of the rebirth action and a result card behind it.
 * RebirthPrompt reads the save when the player asks and copies the values it will need later; its
 * after callback then compares those copies with the changed save to report the gains. The prompt
 * itself changes nothing: the rebirth is done by Reincarnation, and the card texts have to be kept
 * in step with what that class resets and keeps.
 */
#include "progression/RebirthConfirm.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/Fight.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/confirm/QueRen.h"
#include "items/ItemText.h"
#include "progression/Reincarnation.h"

namespace kelvora {
namespace {

// The pieces a rebirth keeps: grade 6, worn or in the bag.
constexpr int32_t kKeptGrade = 6;

// Counts any grade other than 6, so an unfinished piece of grade −1 is included too; empty slots
// are skipped. This mirrors the test by which the rebirth decides what stays worn.
int32_t CountBelowKept(const std::vector<ZhuangBeiPtr>& pieces) {
    int32_t n = 0;
    for (const ZhuangBeiPtr& piece : pieces) {
        if (piece && piece->dengJie != kKeptGrade) {
            ++n;
        }
    }
    return n;
}

// Arguments go strength, agility, constitution, intelligence. All four are floats, so a swapped
// pair would compile and show wrong labels.
std::string PointsText(float str, float agi, float con, float intel) {
    return fmt::format("力量+{} 敏捷+{} 体质+{} 智力+{}", FloatText(str), FloatText(agi),
                       FloatText(con), FloatText(intel));
}

QueRen::Prompt RebirthPrompt(Scene& scene) {
    const PlayerSaveData& player = GamePlayer(scene);
    const Reincarnation& rebirth = scene.get<Reincarnation>();
    const ZhuanShengData& z = player.zhuanShengData;
    QueRen::Prompt prompt;
    QueRenView& card = prompt.card;
    card.title = "确认转生";
    const float required = rebirth.RequiredLevel();
    // Same level check as ZhuanSheng. Below the requirement the card only explains why, and
    // neither canConfirm nor the after callback is set.
    if (player.playerData.level < required) {
        card.lines = {fmt::format("转生需要{}级，当前{}级", FloatText(required),
                                  FloatText(player.playerData.level))};
        return prompt;
    }
    card.canConfirm = true;
    card.yesText = "确认转生";
    card.lines = {
        "转生后重置：",
        fmt::format("· 等级回到1级（当前{}级）", FloatText(player.playerData.level)),
        "· 回到初始之塔1层，新手难度",
        fmt::format("· 铜币清零（当前{}）",
                    WholeText(player.linShiZiYuanData ? player.linShiZiYuanData->tongBi : 0)),
        "· 材料换成银币，6阶以下的装备换成强化石与神兵点",
        "转生后保留：",
        "· " +
            PointsText(z.zhuanShengRandomSTR, z.zhuanShengRandomAGI, z.zhuanShengRandomCON,
                       z.zhuanShengRandomINT) +
            "，永久生效",
        "· 一阶经验倍率+50%",
        "· 银币、金币、神兵点、6阶装备、已通关的楼层",
    };
    const int32_t worn = CountBelowKept(player.playerZhuangBeiLanData);
    if (worn > 0) {
        // This figure covers the worn pieces; the 200 points per grade 5 bag piece come on top, so
        // the result card can show more.
        card.warnings.push_back(fmt::format("身上{}件6阶以下的装备也会收回，按评分换成神兵点+{}",
                                            worn,
                                            FormatFloatFixed(rebirth.ZhuanHuanShenBingDian(), 1)));
    }

    // Copied by value because the rebirth overwrites the very record that player and z refer to;
    // reading them afterwards would make every gain zero.
    const float pointsBefore = player.yongJiuZiYuanData.shenBingDian;
    const float silverBefore = player.yongJiuZiYuanData.yinBi;
    const int64_t countBefore = z.reincarnationCnt;
    const ZhuanShengData banked = z;
    prompt.after = [&scene, pointsBefore, silverBefore, countBefore, banked] {
        const PlayerSaveData& now = GamePlayer(scene);
        const ZhuanShengData& z2 = now.zhuanShengData;
        QueRenView done;
        // ZhuanSheng raises the count on success and returns before touching it when the level is
        // too low, so an unchanged count means nothing happened.
        if (z2.reincarnationCnt == countBefore) {
            done.title = "转生未完成";
            done.lines = {"等级不足"};
            return done;
        }
        done.title = "转生成功";
        // The totals are cumulative, so gains are differences: strength banked at 30 before and 42
        // after shows +12.
        done.lines = {
            fmt::format("第{}次转生", z2.reincarnationCnt),
            "永久获得：" + PointsText(z2.zhuanShengSTR - banked.zhuanShengSTR,
                                      z2.zhuanShengAGI - banked.zhuanShengAGI,
                                      z2.zhuanShengCON - banked.zhuanShengCON,
                                      z2.zhuanShengINT - banked.zhuanShengINT),
            "神兵点+" + FormatFloatFixed(now.yongJiuZiYuanData.shenBingDian - pointsBefore, 1),
            "银币+" + WholeText(now.yongJiuZiYuanData.yinBi - silverBefore),
        };
        // The climb starts again from floor 1 only if it is on.
        if (const Fight* fight = scene.find<Fight>()) {
            done.lines.push_back(fight->ziDongFightToggle
                                     ? "已回到初始之塔1层，自动闯关中"
                                     : "已回到初始之塔1层，自动闯关未开启，可在战斗页开启");
        }
        return done;
    };
    return prompt;
}

}  // namespace

void AddRebirthConfirm(Scene& scene) {
    QueRen* confirm = scene.find<QueRen>();
    if (confirm == nullptr) {
        return;
    }
    confirm->addPreview("Reincarnation.ZhuanSheng",
                        [&scene](const ActionArgs&) { return RebirthPrompt(scene); });
}

}  // namespace kelvora
