#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/Fields.h"

namespace kelvora {

// One equipment attribute: the fixed attribute or an affix.
struct EquiEntry {
    int32_t Id = 0;
    float value = 0;
    float extValue = 0;  // added by enhancing; the effective value is value + extValue
    int32_t qiangHuaCnt = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("Id", &EquiEntry::Id), field("value", &EquiEntry::value),
                               field("extValue", &EquiEntry::extValue),
                               field("qiangHuaCnt", &EquiEntry::qiangHuaCnt));
    }
    bool operator==(const EquiEntry&) const = default;
};

// Common base of items. -1 marks a value no generator has filled yet.
struct WuPinData {
    std::string name;
    float pingFen = -1;
    int32_t imageId = -1;
    int32_t waiKuangId = -1;
    std::string jianJie;
    int32_t type = -1;  // 0 equipment, 1 material
    bool isLock = false;
    float money = 0;
    int32_t dengJie = -1;
    int32_t pinZhi = -1;

    static constexpr auto fields() {
        return std::make_tuple(
            field("name", &WuPinData::name), field("pingFen", &WuPinData::pingFen),
            field("imageId", &WuPinData::imageId), field("waiKuangId", &WuPinData::waiKuangId),
            field("jianJie", &WuPinData::jianJie), field("type", &WuPinData::type),
            field("isLock", &WuPinData::isLock), field("money", &WuPinData::money),
            field("dengJie", &WuPinData::dengJie), field("pinZhi", &WuPinData::pinZhi));
    }
    bool operator==(const WuPinData&) const = default;
};

// One piece of equipment. Pieces are shared objects: a piece keeps its
// identity when it moves between the bag and the worn list.
struct ZhuangBeiData : WuPinData {
    bool isChuanDai = false;
    EquiEntry zhuangBeiGuDingShuXing;
    float zhuangBeiQiangHuaLv = 0;
    std::vector<EquiEntry> zhuangBeiCiTiao;
    float zhuangBeiLeiXing = -1;  // wearing slot 0 … 4

    static constexpr auto fields() {
        return std::tuple_cat(
            WuPinData::fields(),
            std::make_tuple(field("isChuanDai", &ZhuangBeiData::isChuanDai),
                            field("zhuangBeiGuDingShuXing", &ZhuangBeiData::zhuangBeiGuDingShuXing),
                            field("zhuangBeiQiangHuaLv", &ZhuangBeiData::zhuangBeiQiangHuaLv),
                            field("zhuangBeiCiTiao", &ZhuangBeiData::zhuangBeiCiTiao),
                            field("zhuangBeiLeiXing", &ZhuangBeiData::zhuangBeiLeiXing)));
    }
    bool operator==(const ZhuangBeiData&) const = default;
};

using ZhuangBeiPtr = std::shared_ptr<ZhuangBeiData>;

// One stack of a material; also a row of the material table.
struct CaiLiaoData : WuPinData {
    int32_t caiLiaoId = 0;
    float caiLiaoNumb = 0;

    static constexpr auto fields() {
        return std::tuple_cat(WuPinData::fields(),
                              std::make_tuple(field("caiLiaoId", &CaiLiaoData::caiLiaoId),
                                              field("caiLiaoNumb", &CaiLiaoData::caiLiaoNumb)));
    }
    bool operator==(const CaiLiaoData&) const = default;
};

}  // namespace kelvora
