/*
 * Folds parts of the saved player record into two kinds of result: amplification rates, and totals
 * over the worn equipment. For equipment, SumWorn picks the pieces by grade and passes them to
 * AddEqui, which finds the field to raise through EquiField. RefreshContributeAdd works the other
 * way and writes to the record: it stores the values of the matching table row, and
 * GetZengFuJiaCheng later reads the experience rate from there. It therefore has to run after the
 * contribution changes, or the old rate is used. The overloads that take a Scene look up the saved
 * record and forward.
 */
#include "attributes/BonusSources.h"

#include "attributes/SavedPlayer.h"

namespace kelvora {
namespace {

// The sum field an equipment attribute id feeds, or nullptr.
float* EquiField(ZhuangBeiShuXingJiaChengData& s, int32_t id) {
    // AddEqui dereferences the result without a null test, so widening one of its id ranges needs
    // a matching case here.
    switch (id) {
        case 30001:
            return &s.maxHP;
        case 30002:
            return &s.attack;
        case 30003:
            return &s.Def;
        case 30004:
            return &s.pDef;
        case 30005:
            return &s.dodgeRate;
        case 30006:
            return &s.hitRate;
        case 30007:
            return &s.criticalRate;
        case 30008:
            return &s.criticalDamage;
        case 30009:
            return &s.STR;
        case 30010:
            return &s.INT;
        case 30011:
            return &s.AGI;
        case 30012:
            return &s.CON;
        default:
            return nullptr;
    }
}

// Flat attributes count only as the fixed attribute, primary attributes only
// as affixes; the rates count as either.
void AddEqui(ZhuangBeiShuXingJiaChengData& s, const ZhuangBeiData& piece) {
    const EquiEntry& fixed = piece.zhuangBeiGuDingShuXing;
    // Ids 30005 to 30008 lie in both ranges: a fixed 30007 of 0.1 and an affix 30007 of 0.05 add
    // 0.15 to criticalRate. A fixed 30010 or an affix 30002 adds nothing.
    if (fixed.Id >= 30001 && fixed.Id <= 30008) {
        *EquiField(s, fixed.Id) += fixed.value + fixed.extValue;
    }
    for (const EquiEntry& affix : piece.zhuangBeiCiTiao) {
        if (affix.Id >= 30005 && affix.Id <= 30012) {
            *EquiField(s, affix.Id) += affix.value + affix.extValue;
        }
    }
}

ZhuangBeiShuXingJiaChengData SumWorn(const PlayerSaveData& player, int32_t minDengJie) {
    ZhuangBeiShuXingJiaChengData s;
    for (const ZhuangBeiPtr& piece : player.playerZhuangBeiLanData) {
        if (piece && piece->dengJie >= minDengJie) {
            AddEqui(s, *piece);
        }
    }
    return s;
}

}  // namespace

ZengFuJiaChengData GetZengFuJiaCheng(const PlayerSaveData& player, const Scene& scene) {
    ZengFuJiaChengData z;
    z.yiJieExpZengFu = 0 + player.zhuanShengData.zhuanShengExpRate;
    for (const auto& [id, entry] : player.playerTuJianData) {
        // This test comes before the id is looked at, so an unknown id is logged only once its
        // entry has a positive level.
        if (entry.shuLianDuLv <= 0) {
            continue;
        }
        // Linear in the level, and entries with the same id add up: 0.02 per level at level 5
        // gives 0.1, and a second entry worth 0.03 makes it 0.13.
        const float add = entry.meiJiZengFuValue * static_cast<float>(entry.shuLianDuLv);
        switch (entry.shuLianDuZengFuId) {
            case 2001:
                z.yiJieSTRZengFu += add;
                break;
            case 2002:
                z.yiJieINTZengFu += add;
                break;
            case 2003:
                z.yiJieCONZengFu += add;
                break;
            case 2004:
                z.yiJieAGIZengFu += add;
                break;
            default:
                scene.log(LogLevel::Warning, "未知图鉴增幅ID");
                break;
        }
    }
    for (const ShenQiData& shenQi : player.playerShenQiData) {
        if (shenQi.shenQiLv <= 0) {
            continue;
        }
        const float add =
            shenQi.shenQiMeiJiShuXinJiaChengValue * static_cast<float>(shenQi.shenQiLv);
        // Artifacts have sums of their own because the two tiers multiply later: 0.1 from the
        // codex and 0.1 here give a factor of 1.21, not 1.2.
        switch (shenQi.shenQiShuXinJiaChengId) {
            case 2005:
                z.erJieSTRZengFu += add;
                break;
            case 2006:
                z.erJieINTZengFu += add;
                break;
            case 2007:
                z.erJieCONZengFu += add;
                break;
            case 2008:
                z.erJieAGIZengFu += add;
                break;
            case 2009:
                z.erJieExpZengFu += add;
                break;
            default:
                scene.log(LogLevel::Warning, "未知二级增幅ID");
                break;
        }
    }
    z.finalExpRate = 0 + player.playerShenMiLiLiangData.gongXianDengJiData.contributeFlnalExpRate;
    return z;
}

ZengFuJiaChengData GetZengFuJiaCheng(const Scene& scene) {
    return GetZengFuJiaCheng(SavedPlayer(scene), scene);
}

ZhuangBeiShuXingJiaChengData GetChuanDaiRenYiZhuangBeiShuXing(const PlayerSaveData& player) {
    // The lowest int32 as the bound switches the grade test off.
    return SumWorn(player, INT32_MIN);
}

ZhuangBeiShuXingJiaChengData GetChuanDaiYongJiuZhuangBeiShuXing(const PlayerSaveData& player) {
    return SumWorn(player, 6);
}

void RefreshContributeAdd(PlayerSaveData& player, const Tables& tables) {
    GongXianDengJiData& mine = player.playerShenMiLiLiangData.gongXianDengJiData;
    const auto& rows = tables.gongXianDengJiExcelData;
    const float c = mine.contribute;
    const GongXianDengJiData* rank = nullptr;
    // Needs rows in ascending order of contribute. Writing i + 1 < size keeps an empty table from
    // wrapping the unsigned size. With thresholds 0, 100 and 500, a contribution of 99 picks the
    // first row and 100 the second.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].contribute <= c && c < rows[i + 1].contribute) {
            rank = &rows[i];
            break;
        }
    }
    // The last row has no upper bound, so the loop cannot choose it; 500 or more in that example
    // ends here.
    if (!rows.empty() && c >= rows.back().contribute) {
        rank = &rows.back();
    }
    if (rank != nullptr) {
        // Copied field by field, since assigning the whole row would replace the player's own
        // contribute with the row's threshold. An empty table also leaves these values as they
        // were.
        mine.contributeFlnalExpRate = rank->contributeFlnalExpRate;
        mine.contributeIntervalRate = rank->contributeIntervalRate;
        mine.contributeOfflineTime = rank->contributeOfflineTime;
        mine.contributeOfflineShouYiRate = rank->contributeOfflineShouYiRate;
    }
}

void RefreshContributeAdd(Scene& scene) {
    RefreshContributeAdd(SavedPlayer(scene), scene.get<const Tables>());
}

}  // namespace kelvora
