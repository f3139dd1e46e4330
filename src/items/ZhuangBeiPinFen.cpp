/*
 * Scores a piece of equipment from the growth table and the piece's own values. GetZhuangBeiPinFen
 * turns the grade into a band index k, and that one index picks the base weight, floor, cap and
 * affix weights from the parallel arrays, so they must keep the same length and order. It asks
 * FindDengJieRow for the base value of the fixed attribute; FindGrowthRow is a separate lookup
 * that prefers a matching attribute.
 */
#include "items/ZhuangBeiPinFen.h"

#include <array>
#include <cmath>

namespace kelvora {

namespace {

constexpr std::array<int32_t, 5> jiChuJiangLiZhi = {1, 1, 2, 2, 4};
constexpr std::array<int32_t, 5> quJianZuiXiaoZhi = {0, 10, 20, 40, 60};
constexpr std::array<int32_t, 5> quJianZuiDaZhi = {10, 20, 40, 60, 100};
constexpr std::array<float, 5> siWeiQuanZhong = {1.0F, 0.6F, 0.4F, 0.3F, 0.5F};
constexpr std::array<float, 5> baoShangQuanZhong = {1.0F, 0.5F, 0.3F, 0.2F, 0.4F};
constexpr std::array<float, 5> baoJiQuanZhong = {1.0F, 0.4F, 0.2F, 0.2F, 0.3F};

}  // namespace

// The scan has no break, so a later match replaces an earlier one. The result points into the
// tables and holds only while that row list is left alone.
const ZhuangBeiDengJieXiangGuanData* FindDengJieRow(const Tables& tables, int32_t slot,
                                                    float dengJie) {
    const ZhuangBeiDengJieXiangGuanData* found = nullptr;
    for (const auto& row : tables.zhuangBeiDengJiXiangGuanExcelData) {
        if (row.chuanDaiLeiXing == slot && row.zhuangBeiDengJie == dengJie) {
            found = &row;
        }
    }
    return found;
}

const ZhuangBeiDengJieXiangGuanData* FindGrowthRow(const Tables& tables, int32_t slot,
                                                   float dengJie, int32_t guDingShuXingId) {
    const ZhuangBeiDengJieXiangGuanData* ofSlot = nullptr;
    const ZhuangBeiDengJieXiangGuanData* ofAttribute = nullptr;
    for (const auto& row : tables.zhuangBeiDengJiXiangGuanExcelData) {
        if (row.chuanDaiLeiXing != slot || row.zhuangBeiDengJie != dengJie) {
            continue;
        }
        ofSlot = &row;
        if (row.guDingShuXingId == guDingShuXingId) {
            ofAttribute = &row;
        }
    }
    return ofAttribute != nullptr ? ofAttribute : ofSlot;
}

// The band of a piece is fixed by its grade; the fixed attribute counts up
// to twice the base weight, at 15 times the row's base value per unit.
float GetZhuangBeiPinFen(const Tables& tables, const ZhuangBeiData& data) {
    // Grade 6 reads the table row of grade 4; its band below is 4 as well, shared by grades 4 and
    // up.
    const int32_t lookupGrade = data.dengJie == 6 ? 4 : data.dengJie;
    static const ZhuangBeiDengJieXiangGuanData kEmptyRow{};
    const ZhuangBeiDengJieXiangGuanData* found = FindDengJieRow(
        tables, static_cast<int32_t>(data.zhuangBeiLeiXing), static_cast<float>(lookupGrade));
    const ZhuangBeiDengJieXiangGuanData& row = found != nullptr ? *found : kEmptyRow;

    // Grades below 0 are outside the data model; they score in band 0.
    const size_t k =
        data.dengJie <= 3 ? static_cast<size_t>(data.dengJie < 0 ? 0 : data.dengJie) : size_t{4};
    const auto b = static_cast<float>(jiChuJiangLiZhi[k]);
    const EquiEntry& fixed = data.zhuangBeiGuDingShuXing;
    const float q = (fixed.value + fixed.extValue) / (row.guDingShuXing * 15.0F);
    // Grade 3 has b = 2: with a base value of 10 and a fixed value of 225, q is 225 / 150 = 1.5, f
    // is 3 and the score starts at 43.
    const float f = b * q < 2.0F * b ? b * q : 2.0F * b;
    float s = f + static_cast<float>(quJianZuiXiaoZhi[k]);
    float affixes = 0;
    for (const EquiEntry& affix : data.zhuangBeiCiTiao) {
        const float v = affix.value + affix.extValue;
        // Other Ids add nothing. In band 3 a value of 0.2 on Id 30007 adds 0.2 * 0.2 * 100 = 4.
        if (affix.Id >= 30009 && affix.Id <= 30012) {
            affixes += siWeiQuanZhong[k] * v * 100.0F;
        } else if (affix.Id == 30007) {
            affixes += baoJiQuanZhong[k] * v * 100.0F;
        } else if (affix.Id == 30008) {
            affixes += baoShangQuanZhong[k] * v * 100.0F;
        }
    }
    s = s + affixes;
    const auto cap = static_cast<float>(quJianZuiDaZhi[k]);
    if (s > cap) {
        s = cap;
    }
    return s;
}

}  // namespace kelvora
