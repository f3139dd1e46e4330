/*
 * Holds plain value records for monsters, achievements and artifacts, each pairing its data
 * members with a fields() tuple of names and member pointers. Generic code such as forEachField
 * and the JSON writer sees a record only through that tuple. A member added to a struct but not to
 * fields() would still be compared by operator== yet be missing from the JSON. Strings and vectors
 * are held by value, so a copied record is independent of its source.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/Fields.h"

namespace kelvora {

// One monster: a monster-table row, a live monster of a fight (a scaled copy
// of a row) and a codex entry (identity and codex fields only).
struct MonsterData {
    // The initialisers here and below are what a record holds for any field its source leaves out.
    int32_t Id = 0;
    std::string name;
    int32_t type = 0;  // 0 physical, 1 magic, 3 share of the hero's current HP
    std::vector<int32_t> talent;
    int32_t talentLv = 0;
    float level = 0;
    float Exp = 0;
    float attack = 0;
    float pDef = 0;
    float Def = 0;
    float HP = 0;
    float maxHP = 0;
    float attackInterval = 0;
    float attackTiming = 0;
    float criticalRate = 0;
    float criticalDamage = 0;
    float dodgeRate = 0;
    float hitRate = 0;
    int32_t pinZhi = 0;  // 0 ordinary, 1 rare, 2 elite, 3 boss
    // Being a float, it is written to JSON with a decimal point: 12 kills print as 12.0.
    float killCnt = 0;
    int32_t shuLianDuLv = 0;
    float shuLianDuExp = 0;
    int32_t shuLianDuZengFuId = 0;
    float meiJiZengFuValue = 0;
    float maxShuLianDuLv = 0;
    int32_t waiKuangId = 0;
    float meiJiShuLianDuNeedKillCnt = 0;
    int32_t chuXianCengShu = 0;

    // This static function is what satisfies HasFields; without it, write() would stop at its
    // static_assert.
    static constexpr auto fields() {
        using M = MonsterData;
        // The quoted names become the JSON keys and are matched exactly, so Id and Exp keep their
        // capitals. Renaming one changes the JSON form even if the C++ member keeps its name.
        return std::make_tuple(
            field("Id", &M::Id), field("name", &M::name), field("type", &M::type),
            field("talent", &M::talent), field("talentLv", &M::talentLv), field("level", &M::level),
            field("Exp", &M::Exp), field("attack", &M::attack), field("pDef", &M::pDef),
            field("Def", &M::Def), field("HP", &M::HP), field("maxHP", &M::maxHP),
            field("attackInterval", &M::attackInterval), field("attackTiming", &M::attackTiming),
            field("criticalRate", &M::criticalRate), field("criticalDamage", &M::criticalDamage),
            field("dodgeRate", &M::dodgeRate), field("hitRate", &M::hitRate),
            field("pinZhi", &M::pinZhi), field("killCnt", &M::killCnt),
            field("shuLianDuLv", &M::shuLianDuLv), field("shuLianDuExp", &M::shuLianDuExp),
            field("shuLianDuZengFuId", &M::shuLianDuZengFuId),
            field("meiJiZengFuValue", &M::meiJiZengFuValue),
            field("maxShuLianDuLv", &M::maxShuLianDuLv), field("waiKuangId", &M::waiKuangId),
            field("meiJiShuLianDuNeedKillCnt", &M::meiJiShuLianDuNeedKillCnt),
            field("chuXianCengShu", &M::chuXianCengShu));
    }
    // Compares every member, floats exactly, so two monsters that differ only by a rounding step
    // in HP are unequal.
    bool operator==(const MonsterData&) const = default;
};

// One achievement; also a row of the achievement table.
struct ChengJiuData {
    bool isWanCheng = false;
    int32_t chengJiuId = 0;
    std::string chengJiuName;
    int32_t chengJiuPinZhi = 0;
    std::string wanChengTiaoJian;
    std::string wanChengJiangLi;

    static constexpr auto fields() {
        using C = ChengJiuData;
        // The tuple's order sets the key order in the JSON, since the writer inserts fields as it
        // meets them and the object keeps insertion order.
        return std::make_tuple(
            field("isWanCheng", &C::isWanCheng), field("chengJiuId", &C::chengJiuId),
            field("chengJiuName", &C::chengJiuName), field("chengJiuPinZhi", &C::chengJiuPinZhi),
            field("wanChengTiaoJian", &C::wanChengTiaoJian),
            field("wanChengJiangLi", &C::wanChengJiangLi));
    }
    bool operator==(const ChengJiuData&) const = default;
};

// One artifact; also a row of the artifact table.
struct ShenQiData {
    int32_t shenQiId = 0;
    std::string shenQiName;
    int32_t shenQiwaiKuangId = 0;
    std::string shenQiJianJie;
    int32_t shenQiShuXinJiaChengId = 0;
    float shenQiMeiJiShuXinJiaChengValue = 0;
    int32_t shenQiLv = 0;
    int32_t shenQiMaxLv = 0;
    int32_t shenQiTuPoCnt = 0;
    // Its length is not fixed by the type, so check the size before indexing.
    std::vector<float> shenQiShengJiNeedCaiLiao;

    static constexpr auto fields() {
        using S = ShenQiData;
        // The lowercase w in shenQiwaiKuangId is part of the key, and a lookup spelled
        // shenQiWaiKuangId finds nothing.
        return std::make_tuple(
            field("shenQiId", &S::shenQiId), field("shenQiName", &S::shenQiName),
            field("shenQiwaiKuangId", &S::shenQiwaiKuangId),
            field("shenQiJianJie", &S::shenQiJianJie),
            field("shenQiShuXinJiaChengId", &S::shenQiShuXinJiaChengId),
            field("shenQiMeiJiShuXinJiaChengValue", &S::shenQiMeiJiShuXinJiaChengValue),
            field("shenQiLv", &S::shenQiLv), field("shenQiMaxLv", &S::shenQiMaxLv),
            field("shenQiTuPoCnt", &S::shenQiTuPoCnt),
            field("shenQiShengJiNeedCaiLiao", &S::shenQiShengJiNeedCaiLiao));
    }
    bool operator==(const ShenQiData&) const = default;
};

}  // namespace kelvora
