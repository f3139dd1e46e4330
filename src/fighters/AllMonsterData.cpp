/*
 * Builds the monster for a place in two stages: a random draw picks a table row, then CopyData
 * scales that row into a fresh record. Map 1 draws against thresholds stored in its own table,
 * while maps from 2 up draw against weights worked out from each row's floor number. CopyData then
 * makes a second draw to vary the attack interval, so the order of draws matters to a seeded
 * sequence. When no row can be chosen, Fallback supplies the record and logs a warning.
 */
#include "fighters/AllMonsterData.h"

#include <algorithm>

#include "engine/Scene.h"

namespace kelvora {
namespace {

const MonsterData* FirstRow(const Tables& tables, int32_t id) {
    for (const MonsterData& row : tables.monsterExcelData) {
        if (row.Id == id) {
            return &row;
        }
    }
    return nullptr;
}

const CengShuJiaChengData* FloorBonus(const Tables& tables, float area) {
    for (const CengShuJiaChengData& row : tables.cengShuJiaChengExcelData) {
        // The comparison is exact, without tolerance; GetMonster passes a whole floor number
        // converted to float.
        if (row.cengShu == area) {
            return &row;
        }
    }
    return nullptr;
}

// Weight of a row of map 2 … 10 on this floor; 0 when it is no candidate.
float Weight(const MonsterData& row, int area) {
    // Rows numbered up to 100 appear on that one floor only. On an ordinary floor three such rows
    // add up to 0.99, and one rare row from the branch below would bring the sum to 1.
    if (row.chuXianCengShu <= 100) {
        if (row.chuXianCengShu != area) {
            return 0;
        }
        if (area % 5 != 0) {
            return 0.33F;
        }
        // On floors divisible by five, three rows of pinZhi 0 give 0.9 and one scarce row adds
        // 0.09. Rows of any other pinZhi are left out there.
        if (row.pinZhi == 0) {
            return 0.3F;
        }
        const int scarce = area % 10 == 0 ? 3 : 2;  // boss on tens, elite on fives
        return row.pinZhi == scarce ? 0.09F : 0;
    }
    // Rare rows cover a block of ten floors: 101 leaves remainder 0 and fits floors 1 to 10, 102
    // fits 11 to 20, and 110 fits 91 to 100.
    if (row.chuXianCengShu >= 101 && row.chuXianCengShu % 101 == (area - 1) / 10) {
        return 0.01F;
    }
    return 0;
}

}  // namespace

void AllMonsterData::SetUnknown(MonsterData& m) {
    m.name = "未知??";
    m.maxHP = 1e13F;
    m.HP = 1e13F;
    m.attackInterval = 0.1F;
    m.attack = 1e12F;
    m.Def = 1e12F;
    m.pDef = 1e12F;
    m.hitRate = 1e9F;
    m.dodgeRate = 1e9F;
}

MonsterData AllMonsterData::Fallback() {
    MonsterData m;
    SetUnknown(m);
    scene().log(LogLevel::Warning, "未找到怪物数据");
    return m;
}

MonsterWeights AllMonsterData::Candidates(const Tables& tables, int map, int area) {
    MonsterWeights kv;
    // The map number is encoded in the id: map 2 covers 1020001 to 1029999.
    const int32_t first = 1000001 + 10000 * map;
    const int32_t last = 1009999 + 10000 * map;
    for (const MonsterData& row : tables.monsterExcelData) {
        if (row.Id < first || row.Id > last) {
            continue;
        }
        const float weight = Weight(row, area);
        if (weight > 0) {
            kv.emplace_back(row.Id, weight);
        }
    }
    return kv;
}

int32_t AllMonsterData::GenerateMonster(const MonsterWeights& kv) {
    // With weights 0.33, 0.33 and 0.33, a draw of 0.7 passes the running sum 0.66 and returns the
    // third key, while a draw of 0.995 finds none.
    const float r = scene().random().rangeFloat(0, 1);
    float sum = 0;
    for (const auto& [key, weight] : kv) {
        sum += weight;
        if (r <= sum) {
            return key;
        }
    }
    return -1;
}

MonsterData AllMonsterData::GetMonster(int map, int area, int nanDu) {
    const Tables& tables = scene().get<const Tables>();
    MonsterData m1;
    if (map == 1) {
        std::vector<std::pair<float, int32_t>> chances;
        for (const GuaiWuGaiLvData& row : tables.guaiWuGaiLvExcelData) {
            if (row.area == area) {
                chances.emplace_back(row.guaiWuChuXianGaiLv, row.guaiWuId);
            }
        }
        // The stored chances act as cumulative thresholds, so they must be ascending for the first
        // one not below the draw to win. With thresholds 0.5 and 1, a draw of 0.3 takes the first
        // and 0.8 the second. Equal thresholds keep their table order.
        std::stable_sort(chances.begin(), chances.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const float r = scene().random().rangeFloat(0, 1);
        for (const auto& [chance, id] : chances) {
            if (r > chance) {
                continue;
            }
            // An id without a monster row does not end the search; the next higher threshold is
            // tried with the same draw.
            if (const MonsterData* row = FirstRow(tables, id)) {
                return CopyData(m1, *row, static_cast<float>(area), 1, static_cast<float>(nanDu));
            }
        }
        return Fallback();
    }
    if (map >= 2) {
        const int32_t id = GenerateMonster(Candidates(tables, map, area));
        const MonsterData* row = id == -1 ? nullptr : FirstRow(tables, id);
        if (row == nullptr) {
            return Fallback();
        }
        return CopyData(m1, *row, static_cast<float>(area), static_cast<float>(map),
                        static_cast<float>(nanDu));
    }
    return Fallback();
}

MonsterData& AllMonsterData::CopyData(MonsterData& m1, const MonsterData& m2, float area, float map,
                                      float NanDu) {
    float f = 1;
    float c = 0;
    float h = 0;
    const bool harder = NanDu > 1;
    if (harder) {
        // At floor 20, map 2 and difficulty 3, f is 2 + 1.4 + 3 = 6.4, c is 0.2 and h is 0.1. At
        // difficulty 1 the neutral values above leave the row unscaled.
        f = area * 0.1F + (map * 0.7F + NanDu);
        c = (NanDu - 1) * 0.1F;
        h = (NanDu - 1) * 0.05F;
    }
    bool floorFound = true;
    if (map == 1) {
        const CengShuJiaChengData* l = FloorBonus(scene().get<const Tables>(), area);
        floorFound = l != nullptr;
        if (l != nullptr) {
            if (harder) {
                // Above difficulty 1 both defences drop to zero, and attack and health carry the
                // whole increase.
                m1.attack = f * (m2.attack + l->attack) * 2.5F;
                m1.pDef = 0;
                m1.Def = 0;
                m1.maxHP = f * (m2.maxHP + l->maxHP) * 3;
            } else {
                m1.attack = m2.attack + l->attack;
                m1.pDef = m2.pDef + l->pDef;
                m1.Def = m2.Def + l->Def;
                m1.maxHP = m2.maxHP + l->maxHP;
            }
            m1.HP = m1.maxHP;
            // The floor's interval is subtracted, unlike the other bonuses, so a larger value
            // makes the monster strike more often.
            m1.attackInterval = m2.attackInterval - l->attackInterval;
            m1.attackTiming = m2.attackTiming + l->attackTiming;
            m1.criticalRate = c + (m2.criticalRate + l->criticalRate);
            m1.criticalDamage = c + (m2.criticalDamage + l->criticalDamage);
            m1.dodgeRate = h + (m2.dodgeRate + l->dodgeRate);
            m1.hitRate = h + (m2.hitRate + l->hitRate);
        }
    } else {
        if (harder) {
            m1.attack = f * m2.attack * 2.5F;
            m1.pDef = 0;
            m1.Def = 0;
            // Health takes f twice here but once on map 1: with f at 6.4 the row's maxHP grows
            // about 123 times.
            m1.maxHP = f * f * m2.maxHP * 3;
        } else {
            m1.attack = m2.attack;
            m1.pDef = m2.pDef;
            m1.Def = m2.Def;
            m1.maxHP = m2.maxHP;
        }
        m1.HP = m1.maxHP;
        m1.attackInterval = m2.attackInterval;
        m1.attackTiming = m2.attackTiming;
        m1.criticalRate = c + m2.criticalRate;
        m1.criticalDamage = c + m2.criticalDamage;
        m1.dodgeRate = h + m2.dodgeRate;
        m1.hitRate = h + m2.hitRate;
    }
    m1.Id = m2.Id;
    m1.name = m2.name;
    m1.type = m2.type;
    m1.talent = m2.talent;
    m1.talentLv = m2.talentLv;
    m1.level = m2.level;
    m1.Exp = m2.Exp;
    m1.pinZhi = m2.pinZhi;
    // Spreads the interval by a fifth either way, so 2 becomes something between 1.6 and 2.4.
    m1.attackInterval =
        scene().random().rangeFloat(m1.attackInterval * 0.8F, m1.attackInterval * 1.2F);
    // Must come after the copying and the draw above, because SetUnknown has to overwrite the name
    // and attack interval they wrote. The Id and the other copied fields remain those of the row.
    if (!floorFound) {
        SetUnknown(m1);
        scene().log(LogLevel::Warning, "未找到层数数据");
    }
    return m1;
}

}  // namespace kelvora
