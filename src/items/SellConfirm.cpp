/*
 * Registers a preview with QueRen for the bulk-sell action and builds the card it shows. The
 * preview walks the bag once, with the score limit from the action's first argument, to forecast
 * which pieces go and what they pay. It also notes the bag size, stones and points at that moment.
 * The prompt's after callback reads the same values again and reports the difference, so the
 * closing card shows what really changed and not the forecast.
 */
#include "items/SellConfirm.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/confirm/QueRen.h"
#include "items/Equi.h"
#include "items/ItemText.h"

namespace kelvora {
namespace {

constexpr size_t kGrades = 7;
constexpr size_t kQualities = 8;
// 传说 and above: what a player does not sell by accident.
constexpr int32_t kRareQuality = 5;

// What the sale pays, per stone grade and in divine-weapon points.
struct Payout {
    std::array<int64_t, kGrades> stones{};
    int64_t shenBingDian = 0;
};

// Grades count from 0 in the code and from 1 on screen: grade 2 reads "3级强化石".
std::string StoneName(size_t grade) {
    return std::to_string(grade + 1) + "级强化石";
}

// Serves both the forecast and the result. Amounts of zero or less are left out, and "无" stands in
// when nothing remains.
std::string PayoutText(const Payout& pay) {
    std::vector<std::string> parts;
    for (size_t g = 0; g < kGrades; ++g) {
        if (pay.stones[g] > 0) {
            parts.push_back(StoneName(g) + "x" + std::to_string(pay.stones[g]));
        }
    }
    if (pay.shenBingDian > 0) {
        parts.push_back("神兵点x" + std::to_string(pay.shenBingDian));
    }
    return parts.empty() ? "无" : fmt::format("{}", fmt::join(parts, "、"));
}

// The stones the sale pays into, counted across the stacks holding them.
std::array<float, kGrades> StonesHeld(const PlayerSaveData& player, const Equi& equi) {
    std::array<float, kGrades> held{};
    for (const CaiLiaoData& stack : player.playerCaiLiaoBeiBaoLanData) {
        for (size_t g = 0; g < kGrades; ++g) {
            // A key of 0 means the grade has no stone to look for. Several stacks with the same id
            // add up.
            if (equi.chuShouKey[g] != 0 && stack.caiLiaoId == equi.chuShouKey[g]) {
                held[g] += stack.caiLiaoNumb;
            }
        }
    }
    return held;
}

QueRen::Prompt SellPrompt(Scene& scene, int32_t pinFen) {
    const PlayerSaveData& player = GamePlayer(scene);
    const Equi& equi = scene.get<Equi>();
    std::array<int32_t, kQualities> byQuality{};
    Payout pay;
    int32_t count = 0;
    // The same pieces the sale takes: below the score, of a grade it pays for.
    for (const ZhuangBeiPtr& piece : player.playerZhuangBeiBeiBaoLanData) {
        // Written as a negated "less than", so a score equal to the limit stays in the bag. The
        // grade range is checked here because the grade indexes chuShouValue and the stones
        // further down.
        if (!(equi.GetZhuangBeiPinFen(*piece) < static_cast<float>(pinFen)) || piece->dengJie < 0 ||
            piece->dengJie >= static_cast<int32_t>(kGrades)) {
            continue;
        }
        ++count;
        // A piece with a quality outside 0 to 7 still counts and pays, it just has no place in the
        // list by quality.
        if (piece->pinZhi >= 0 && piece->pinZhi < static_cast<int32_t>(kQualities)) {
            ++byQuality[static_cast<size_t>(piece->pinZhi)];
        }
        const auto g = static_cast<size_t>(piece->dengJie);
        // Grades 0 to 4 pay stones of their own grade, 5 and 6 pay points: a grade 2 piece adds
        // chuShouValue[2] to stones[2], a grade 5 piece adds chuShouValue[5] to the points.
        if (g <= 4) {
            pay.stones[g] += equi.chuShouValue[g];
        } else {
            pay.shenBingDian += equi.chuShouValue[g];
        }
    }

    QueRen::Prompt prompt;
    QueRenView& card = prompt.card;
    card.title = "一键出售";
    if (count == 0) {
        card.lines = {fmt::format("背包里没有评分低于{}的装备", pinFen)};
        return prompt;
    }
    card.canConfirm = true;
    card.yesText = "确认出售";
    card.lines.push_back(fmt::format("将出售评分低于{}的装备共{}件：", pinFen, count));
    std::vector<std::string> kinds;
    std::vector<std::string> rare;
    for (size_t q = 0; q < kQualities; ++q) {
        if (byQuality[q] == 0) {
            continue;
        }
        const std::string kind =
            PinZhiText(static_cast<float>(q)) + std::to_string(byQuality[q]) + "件";
        kinds.push_back(kind);
        if (q >= static_cast<size_t>(kRareQuality)) {
            rare.push_back(kind);
        }
    }
    card.lines.push_back(fmt::format("{}", fmt::join(kinds, "、")));
    card.lines.push_back("可获得：" + PayoutText(pay));
    card.lines.push_back("已穿戴的装备不会出售");
    if (!rare.empty()) {
        card.warnings.push_back(fmt::format("其中有{}，出售后无法找回", fmt::join(rare, "、")));
    }

    // These three are taken before the sale and copied into the callback. Read any later they
    // would already contain the sale, and the differences would come out as zero.
    const size_t bagBefore = player.playerZhuangBeiBeiBaoLanData.size();
    const std::array<float, kGrades> stonesBefore = StonesHeld(player, equi);
    const float pointsBefore = player.yongJiuZiYuanData.shenBingDian;
    prompt.after = [&scene, bagBefore, stonesBefore, pointsBefore] {
        const PlayerSaveData& now = GamePlayer(scene);
        const std::array<float, kGrades> stones = StonesHeld(now, scene.get<Equi>());
        Payout got;
        for (size_t g = 0; g < kGrades; ++g) {
            got.stones[g] = Trunc64(stones[g] - stonesBefore[g]);
        }
        got.shenBingDian = Trunc64(now.yongJiuZiYuanData.shenBingDian - pointsBefore);
        const size_t bagNow = now.playerZhuangBeiBeiBaoLanData.size();
        QueRenView done;
        done.title = "出售完成";
        // The sizes are unsigned, so a bag that grew from 10 to 12 must show 0 and not a wrapped,
        // huge number.
        done.lines = {fmt::format("出售了{}件装备", bagBefore > bagNow ? bagBefore - bagNow : 0),
                      "获得：" + PayoutText(got)};
        return done;
    };
    return prompt;
}

}  // namespace

void AddSellConfirm(Scene& scene) {
    QueRen* confirm = scene.find<QueRen>();
    if (confirm == nullptr) {
        return;
    }
    // The bag is read when the preview runs, not here. The scene is held by reference and has to
    // outlive both this preview and the callback of its prompt.
    confirm->addPreview("Equi.YiJianChuShou", [&scene](const ActionArgs& args) {
        return SellPrompt(scene, ActionRegistry::argInt(args, 0));
    });
}

}  // namespace kelvora
