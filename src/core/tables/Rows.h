#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/Fields.h"

namespace kelvora {

// Row types that exist only in the design tables. Every field is authored.

// Which monster is met on a floor of map 1 (cumulative chance per floor).
struct GuaiWuGaiLvData {
    int32_t area = 0;
    int32_t guaiWuId = 0;
    float guaiWuChuXianGaiLv = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("area", &GuaiWuGaiLvData::area),
                               field("guaiWuId", &GuaiWuGaiLvData::guaiWuId),
                               field("guaiWuChuXianGaiLv", &GuaiWuGaiLvData::guaiWuChuXianGaiLv));
    }
};

// Per-floor additions to monster attributes on map 1.
struct CengShuJiaChengData {
    float cengShu = 0;
    float attack = 0;
    float pDef = 0;
    float Def = 0;
    float HP = 0;
    float maxHP = 0;
    float attackInterval = 0;  // subtracted
    float attackTiming = 0;
    float criticalRate = 0;
    float criticalDamage = 0;
    float dodgeRate = 0;
    float hitRate = 0;

    static constexpr auto fields() {
        using C = CengShuJiaChengData;
        return std::make_tuple(
            field("cengShu", &C::cengShu), field("attack", &C::attack), field("pDef", &C::pDef),
            field("Def", &C::Def), field("HP", &C::HP), field("maxHP", &C::maxHP),
            field("attackInterval", &C::attackInterval), field("attackTiming", &C::attackTiming),
            field("criticalRate", &C::criticalRate), field("criticalDamage", &C::criticalDamage),
            field("dodgeRate", &C::dodgeRate), field("hitRate", &C::hitRate));
    }
};

// One row per samsara cycle; row k should have lunHuiCnt = k.
struct LunHuiDiaoLuoPinZhiGaiLvData {
    int32_t lunHuiCnt = 0;
    std::vector<float> pinZhiGaiLv;  // cumulative chances of qualities 0, 1, 2, …
    std::vector<float> needCaiLiao;  // materials 40001 … 40007 the next samsara costs
    float gaiLv = 0;                 // success chance of the next samsara
    float duTeGaiLv = 0;             // a boss's unique-drop threshold

    static constexpr auto fields() {
        using L = LunHuiDiaoLuoPinZhiGaiLvData;
        return std::make_tuple(field("lunHuiCnt", &L::lunHuiCnt),
                               field("pinZhiGaiLv", &L::pinZhiGaiLv),
                               field("needCaiLiao", &L::needCaiLiao), field("gaiLv", &L::gaiLv),
                               field("duTeGaiLv", &L::duTeGaiLv));
    }
};

// Equipment grade chances by rebirth count; rows from the highest need down.
struct ZhuanShengDiaoLuoDengJieGaiLvData {
    float zhuanShengCntNeed = 0;
    std::vector<float> dengJieGaiLv;  // cumulative chances of grades 0, 1, 2, …

    static constexpr auto fields() {
        using Z = ZhuanShengDiaoLuoDengJieGaiLvData;
        return std::make_tuple(field("zhuanShengCntNeed", &Z::zhuanShengCntNeed),
                               field("dengJieGaiLv", &Z::dengJieGaiLv));
    }
};

// Equipment data per wearing slot, grade and fixed attribute.
struct ZhuangBeiDengJieXiangGuanData {
    int32_t chuanDaiLeiXing = 0;
    float zhuangBeiDengJie = 0;
    int32_t imageId = 0;
    float pingFen = 0;
    std::string name;
    std::string jianJie;
    int32_t guDingShuXingId = 0;
    float guDingShuXing = 0;
    float guDingShuXingFloat = 0;
    std::vector<float> siWeiQiangHuaQuJian;          // [min, max]
    std::vector<float> baoJiLvQiangHuaQuJian;        // [min, max]
    std::vector<float> baoJiShangHaiQiangHuaQuJian;  // [min, max]
    std::vector<int32_t> duTeZhuangBeiFuJiaCiTiaoId;

    static constexpr auto fields() {
        using Z = ZhuangBeiDengJieXiangGuanData;
        return std::make_tuple(
            field("chuanDaiLeiXing", &Z::chuanDaiLeiXing),
            field("zhuangBeiDengJie", &Z::zhuangBeiDengJie), field("imageId", &Z::imageId),
            field("pingFen", &Z::pingFen), field("name", &Z::name), field("jianJie", &Z::jianJie),
            field("guDingShuXingId", &Z::guDingShuXingId),
            field("guDingShuXing", &Z::guDingShuXing),
            field("guDingShuXingFloat", &Z::guDingShuXingFloat),
            field("siWeiQiangHuaQuJian", &Z::siWeiQiangHuaQuJian),
            field("baoJiLvQiangHuaQuJian", &Z::baoJiLvQiangHuaQuJian),
            field("baoJiShangHaiQiangHuaQuJian", &Z::baoJiShangHaiQiangHuaQuJian),
            field("duTeZhuangBeiFuJiaCiTiaoId", &Z::duTeZhuangBeiFuJiaCiTiaoId));
    }
};

struct ZhuangBeiPinZhiXiangGuanData {
    int32_t zhuangBeiPinZhi = 0;
    int32_t zhuangBeiCiTiaoCnt = 0;
    int32_t waiKuangId = 0;

    static constexpr auto fields() {
        using Z = ZhuangBeiPinZhiXiangGuanData;
        return std::make_tuple(field("zhuangBeiPinZhi", &Z::zhuangBeiPinZhi),
                               field("zhuangBeiCiTiaoCnt", &Z::zhuangBeiCiTiaoCnt),
                               field("waiKuangId", &Z::waiKuangId));
    }
};

// Affix chances (cumulative, distinct across the table).
struct FuJiaCiTiaoGaiLvData {
    int32_t ciTiaoId = 0;
    float gaiLv = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("ciTiaoId", &FuJiaCiTiaoGaiLvData::ciTiaoId),
                               field("gaiLv", &FuJiaCiTiaoGaiLvData::gaiLv));
    }
};

// Material drops; each row is tested on its own.
struct CaiLiaoDiaoLvData {
    int32_t caiLiaoId = 0;
    float gaiLv = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("caiLiaoId", &CaiLiaoDiaoLvData::caiLiaoId),
                               field("gaiLv", &CaiLiaoDiaoLvData::gaiLv));
    }
};

// Enhancement stones of grades 1 … 5 (40008 … 40012); row index = level enhanced from.
struct QiangHuaCaiLiaoXiaoHaoData {
    float yiJieCaiLiao = 0;
    float erJieCaiLiao = 0;
    float sanJieCaiLiao = 0;
    float siJieCaiLiao = 0;
    float wuJieCaiLiao = 0;

    static constexpr auto fields() {
        using Q = QiangHuaCaiLiaoXiaoHaoData;
        return std::make_tuple(
            field("yiJieCaiLiao", &Q::yiJieCaiLiao), field("erJieCaiLiao", &Q::erJieCaiLiao),
            field("sanJieCaiLiao", &Q::sanJieCaiLiao), field("siJieCaiLiao", &Q::siJieCaiLiao),
            field("wuJieCaiLiao", &Q::wuJieCaiLiao));
    }
};

struct ShangPinData {
    int32_t shangPinId = 0;
    int32_t shangPinWaiKuangId = 0;
    std::string shangPinName;
    std::string shangPinJianJie;
    float shangPinMoney = 0;

    static constexpr auto fields() {
        using S = ShangPinData;
        return std::make_tuple(field("shangPinId", &S::shangPinId),
                               field("shangPinWaiKuangId", &S::shangPinWaiKuangId),
                               field("shangPinName", &S::shangPinName),
                               field("shangPinJianJie", &S::shangPinJianJie),
                               field("shangPinMoney", &S::shangPinMoney));
    }
};

// 6001 the silver-coin dungeon, 6002 the artifact dungeon.
struct FuBenBiaoData {
    int32_t fuBenId = 0;
    std::vector<int32_t> fuBenBossId;  // in fight order
    std::vector<int32_t> fuBenAward;

    static constexpr auto fields() {
        return std::make_tuple(field("fuBenId", &FuBenBiaoData::fuBenId),
                               field("fuBenBossId", &FuBenBiaoData::fuBenBossId),
                               field("fuBenAward", &FuBenBiaoData::fuBenAward));
    }
};

}  // namespace kelvora
