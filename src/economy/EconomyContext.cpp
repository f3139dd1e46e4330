/*
 * Helpers that read and change the player record for temporary resources, the two bags and the
 * month card text. AddCaiLiaoToBag has NewCaiLiaoStack build a stack with its descriptive fields
 * and then adds the amount itself. The card text is worked out from the end time and not from the
 * stored isMonth flag, so it does not depend on an earlier refresh.
 */
#include "economy/EconomyContext.h"

#include <cmath>

#include <fmt/format.h>

#include "economy/DailyRefresh.h"

namespace kelvora {

LinShiZiYuanData& LinShi(PlayerSaveData& player) {
    // Creates a default record on first use so that the dereference below has a value. A call
    // meant only as a read can therefore change the save.
    if (!player.linShiZiYuanData) {
        player.linShiZiYuanData = LinShiZiYuanData{};
    }
    return *player.linShiZiYuanData;
}

CaiLiaoData NewCaiLiaoStack(const Tables& tables, int32_t caiLiaoId) {
    CaiLiaoData stack;
    stack.type = 1;
    // The scan does not stop at a match, so the last row with the id decides. If no row has it,
    // only type is set.
    for (const CaiLiaoData& row : tables.caiLiaoExcelData) {
        if (row.caiLiaoId == caiLiaoId) {
            stack.caiLiaoId = row.caiLiaoId;
            stack.name = row.name;
            stack.imageId = row.imageId;
            stack.waiKuangId = row.waiKuangId;
            stack.jianJie = row.jianJie;
            stack.money = row.money;
            stack.pinZhi = row.pinZhi;
        }
    }
    return stack;
}

void AddCaiLiaoToBag(PlayerSaveData& player, const Tables& tables, int32_t caiLiaoId, float cnt) {
    auto& bag = player.playerCaiLiaoBeiBaoLanData;
    bool found = false;
    for (CaiLiaoData& stack : bag) {
        if (stack.caiLiaoId == caiLiaoId) {
            stack.caiLiaoNumb += cnt;
            found = true;
        }
    }
    if (!found) {
        bag.push_back(NewCaiLiaoStack(tables, caiLiaoId));
        bag.back().caiLiaoNumb += cnt;
    }
}

bool BeiBaoIsFull(const PlayerSaveData& player) {
    // The piece count is converted to float for the comparison. A capacity of 50 is full with 50
    // pieces and has room with 49.
    return player.yongJiuZiYuanData.equiBageCap <=
           static_cast<float>(player.playerZhuangBeiBeiBaoLanData.size());
}

}  // namespace kelvora

namespace kelvora {

std::string YueKaText(const PlayerSaveData& player, DateTime now) {
    const DateTime end = player.playerShenMiLiLiangData.KaLeiData.monthEndTime;
    if (!MonthCardEverBought(player) || !(now < end)) {
        return "未开通月卡";
    }
    // Rounds up to whole days: 90,000 seconds left are about 1.04 days and show as 2. The early
    // return above keeps an ended card from getting here.
    const double days = std::ceil(end.secondsSince(now) / 86400.0);
    return fmt::format("月卡剩余{}天", static_cast<int64_t>(days));
}

}  // namespace kelvora
