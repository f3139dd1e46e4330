/*
 * Rolls a piece of equipment in a fixed order: slot, grade, quality, then the values that depend
 * on them. The quality row decides how many affix entries exist, and the grade row afterwards
 * fills those entries along with the name, picture and fixed attribute, so the two steps cannot be
 * swapped. DaZao also uses the affix rolls on their own when it enhances a piece. The rolls draw
 * from the random source passed in, so adding or reordering a draw shifts the results after it.
 */
#include "items/DiaoLuoZhuangBei.h"

#include <cmath>
#include <map>

#include "feedback/FeatureContext.h"

namespace kelvora {

namespace {

// A [min, max] range of a grade row; a short range is treated as no range.
float rollRange(Random& random, const std::vector<float>& range) {
    if (range.size() < 2) {
        return 0;
    }
    return random.rangeFloat(range[0], range[1]);
}

}  // namespace

std::vector<int32_t> GuDingShuXingIdsOfSlot(int32_t slot) {
    switch (slot) {
        case 0:
            return {30001};
        case 1:
            return {30002};
        case 2:
            return {30003, 30004};
        case 3:
            return {30007, 30008};
        case 4:
            return {30006, 30005};
        default:
            return {};
    }
}

// Keeps references only, so the tables, player record and random source must outlive the
// generator.
DiaoLuoZhuangBei::DiaoLuoZhuangBei(const Tables& tables, const PlayerSaveData& player,
                                   Random& random)
    : tables_(tables), player_(player), random_(random) {}

DiaoLuoZhuangBei::DiaoLuoZhuangBei(const Scene& scene)
    : DiaoLuoZhuangBei(GameTables(scene), GamePlayer(scene), GameRandom(scene)) {}

ZhuangBeiPtr DiaoLuoZhuangBei::InitAndGet(int32_t dengJie, int32_t pinZhi) {
    // A new object for each call, so pieces returned earlier are not altered. The member keeps
    // sharing ownership of the latest piece with the caller.
    zhuangBeiData = std::make_shared<ZhuangBeiData>();
    zhuangBeiData->type = 0;
    zhuangBeiData->zhuangBeiLeiXing = static_cast<float>(ChuanDaiWeiZhi());
    zhuangBeiData->dengJie = DengJie(dengJie);
    zhuangBeiData->pinZhi = PinZhi(pinZhi);
    PinZhiXiangGuan();
    DengJieXiangGuan();
    return zhuangBeiData;
}

// Entries are cumulative thresholds, not separate chances: {0.2, 0.5, 1} gives shares of 20, 30
// and 50 percent, and a draw of 0.35 returns 1. The list should ascend, as an entry no higher than
// an earlier one can never be picked.
int32_t DiaoLuoZhuangBei::GetShuZhi(const std::vector<float>& list) {
    const float r = random_.rangeFloat(0, 1);
    for (size_t i = 0; i < list.size(); ++i) {
        if (r <= list[i]) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t DiaoLuoZhuangBei::ChuanDaiWeiZhi() {
    // Five equal shares; the last threshold of 1 means a draw from 0 to 1 always finds a slot.
    static const std::vector<float> kSlots = {0.2F, 0.4F, 0.6F, 0.8F, 1.0F};
    return GetShuZhi(kSlots);
}

int32_t DiaoLuoZhuangBei::DengJie(int32_t dengJie) {
    if (dengJie != -1) {
        return dengJie;
    }
    const auto rebirths = static_cast<float>(player_.zhuanShengData.reincarnationCnt);
    for (const auto& row : tables_.zhuanShengDiaoLuoDengJieGaiLvExcelData) {
        // The first row the player qualifies for decides, so rows with higher requirements must
        // come first. With needs of 10, 5 and 0, a player with 7 rebirths gets the row for 5; in
        // ascending order the row for 0 would hide the others.
        if (row.zhuanShengCntNeed <= rebirths) {
            return GetShuZhi(row.dengJieGaiLv);
        }
    }
    return -1;
}

int32_t DiaoLuoZhuangBei::PinZhi(int32_t pinZhi) {
    if (pinZhi != -1) {
        return pinZhi;
    }
    for (const auto& row : tables_.lunHuiDiaoLuoPinZhiGaiLvExcelData) {
        // Needs an exact match, unlike the grade rows above; a count with no row of its own gives
        // -1.
        if (row.lunHuiCnt == player_.zhuanShengData.lunHuiCnt) {
            return GetShuZhi(row.pinZhiGaiLv);
        }
    }
    return -1;
}

void DiaoLuoZhuangBei::PinZhiXiangGuan() {
    for (const auto& row : tables_.zhuangBeiPinZhiXiangGuanExcelData) {
        if (row.zhuangBeiPinZhi != zhuangBeiData->pinZhi) {
            continue;
        }
        zhuangBeiData->waiKuangId = row.waiKuangId;
        // Only creates blank entries; DengJieXiangGuan gives them ids and amounts. A second row of
        // the same quality would append its entries as well, so each quality needs a single row.
        for (int32_t i = 0; i < row.zhuangBeiCiTiaoCnt; ++i) {
            zhuangBeiData->zhuangBeiCiTiao.emplace_back();
        }
    }
}

int32_t DiaoLuoZhuangBei::RandGuDingShuXingId(int32_t slot) {
    // Drawn before the slot is looked at, so slots with one id or none use up a draw as well. For
    // slot 2, a draw of 0.5 gives 30003 and 0.51 gives 30004.
    const float r = random_.rangeFloat(0, 1);
    const std::vector<int32_t> ids = GuDingShuXingIdsOfSlot(slot);
    if (ids.empty()) {
        return 0;
    }
    return ids.size() == 1 || r <= 0.5F ? ids[0] : ids[1];
}

// Every row of the slot and grade is applied in turn and the fixed attribute
// is rolled again for each, so the last row decides; the rows of one slot and
// grade therefore share their value columns (the table check holds them to it).
void DiaoLuoZhuangBei::DengJieXiangGuan() {
    ZhuangBeiData& piece = *zhuangBeiData;
    const auto slot = static_cast<int32_t>(piece.zhuangBeiLeiXing);
    const auto grade = static_cast<float>(piece.dengJie);
    for (const auto& row : tables_.zhuangBeiDengJiXiangGuanExcelData) {
        if (row.chuanDaiLeiXing != slot || row.zhuangBeiDengJie != grade) {
            continue;
        }
        piece.zhuangBeiGuDingShuXing.Id = RandGuDingShuXingId(slot);
        piece.imageId = row.imageId;
        // The spread is relative: 0.1 on a base of 200 gives a value between 180 and 220.
        const float m = random_.rangeFloat(1 - row.guDingShuXingFloat, 1 + row.guDingShuXingFloat);
        piece.zhuangBeiGuDingShuXing.value = row.guDingShuXing * m;
        piece.name = row.name;
        piece.jianJie = row.jianJie;
        piece.pingFen = row.pingFen;
        // Grades up to 4 roll their affix ids, while grade 5 takes them from the row in list order
        // and rolls only the amounts. Other grades leave the entries blank.
        if (piece.dengJie <= 4) {
            for (EquiEntry& affix : piece.zhuangBeiCiTiao) {
                affix.Id = GetExtCiTiaoId();
                affix.value = GetExtCiTiaoValue(static_cast<float>(affix.Id), row);
            }
        } else if (piece.dengJie == 5) {
            // A unique row with fewer fixed ids than affix entries leaves the
            // rest empty instead of reading past its list.
            const auto& ids = row.duTeZhuangBeiFuJiaCiTiaoId;
            for (size_t i = 0; i < piece.zhuangBeiCiTiao.size() && i < ids.size(); ++i) {
                EquiEntry& affix = piece.zhuangBeiCiTiao[i];
                affix.Id = ids[i];
                affix.value = GetExtCiTiaoValue(static_cast<float>(affix.Id), row);
            }
        }
    }
}

int32_t DiaoLuoZhuangBei::GetExtCiTiaoId() {
    // Equal thresholds are invalid data (the table check reports them); the
    // first row of a threshold keeps it.
    std::map<float, int32_t> byThreshold;
    for (const auto& row : tables_.fuJiaCiTiaoGaiLvExcelData) {
        byThreshold.emplace(row.gaiLv, row.ciTiaoId);
    }
    const float r = random_.rangeFloat(0, 1);
    // The map sorts the thresholds, so table order does not matter, and lower_bound finds the
    // first one not below the draw. With 0.25, 0.6 and 1, a draw of 0.4 selects the affix at 0.6.
    const auto it = byThreshold.lower_bound(r);
    return it == byThreshold.end() ? -1 : it->second;
}

float DiaoLuoZhuangBei::GetExtCiTiaoValue(float id, const ZhuangBeiDengJieXiangGuanData& row) {
    // Converting a float outside the int32_t range is undefined, so large ids stop here. The
    // negated comparison also catches NaN, which a plain >= test would let through.
    if (!(std::fabs(id) < 2e9F)) {
        return 0;
    }
    switch (static_cast<int32_t>(id)) {
        case 30007:
            return rollRange(random_, row.baoJiLvQiangHuaQuJian);
        case 30008:
            return rollRange(random_, row.baoJiShangHaiQiangHuaQuJian);
        case 30009:
        case 30010:
        case 30011:
        case 30012:
            return rollRange(random_, row.siWeiQiangHuaQuJian);
        default:
            return 0;
    }
}

}  // namespace kelvora
