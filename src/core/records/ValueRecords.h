#pragma once

#include <tuple>

#include "core/Fields.h"

namespace kelvora {

// Amplification sums (codex, artifacts, rebirth, contribution); computed on
// every call, never stored.
struct ZengFuJiaChengData {
    float yiJieExpZengFu = 0;
    float yiJieSTRZengFu = 0;
    float yiJieAGIZengFu = 0;
    float yiJieCONZengFu = 0;
    float yiJieINTZengFu = 0;
    float erJieExpZengFu = 0;
    float erJieSTRZengFu = 0;
    float erJieAGIZengFu = 0;
    float erJieCONZengFu = 0;
    float erJieINTZengFu = 0;
    float finalExpRate = 0;
    bool operator==(const ZengFuJiaChengData&) const = default;
};

// Summed attributes of worn equipment.
struct ZhuangBeiShuXingJiaChengData {
    float attack = 0;
    float pDef = 0;
    float Def = 0;
    float maxHP = 0;
    float attackInterval = 0;
    float attackTiming = 0;
    float criticalRate = 0;
    float criticalDamage = 0;
    float dodgeRate = 0;
    float hitRate = 0;
    float STR = 0;
    float AGI = 0;
    float CON = 0;
    float INT = 0;
    bool operator==(const ZhuangBeiShuXingJiaChengData&) const = default;
};

// Counts of the seven common materials 40001 … 40007 in the bag.
struct TongYongCaiLiaoXiaoHaoData {
    float yiJieCaiLiao = 0;
    float erJieCaiLiao = 0;
    float sanJieCaiLiao = 0;
    float siJieCaiLiao = 0;
    float wuJieCaiLiao = 0;
    float liuJieCaiLiao = 0;
    float qiJieCaiLiao = 0;
    bool operator==(const TongYongCaiLiaoXiaoHaoData&) const = default;
};

}  // namespace kelvora
