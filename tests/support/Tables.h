#pragma once

// Design tables for tests: rows built in code, small tables for one feature,
// and the shipped tables loaded once.

#include <memory>
#include <string>
#include <utility>

#include "core/tables/Loader.h"
#include "core/tables/Tables.h"

namespace kelvora::testing {

inline std::shared_ptr<const Tables> ShippedTables() {
    static const std::shared_ptr<const Tables> tables = loadTables(KELVORA_TABLES_DIR);
    return tables;
}

// A material row: id, price, and art, border, text and quality from the id.
inline CaiLiaoData MaterialRow(int32_t id, float money = 10) {
    CaiLiaoData row;
    row.type = 1;
    row.caiLiaoId = id;
    row.name = "材料" + std::to_string(id);
    row.imageId = id;
    row.waiKuangId = 1000 + id % 10;
    row.jianJie = "说明" + std::to_string(id);
    row.money = money;
    row.pinZhi = id % 8;
    return row;
}

// A stack the player holds.
inline CaiLiaoData Stack(int32_t id, float count, float money = 10) {
    CaiLiaoData stack = MaterialRow(id, money);
    stack.caiLiaoNumb = count;
    return stack;
}

// A piece for slot `slot` with its fixed attribute.
inline ZhuangBeiPtr Piece(int32_t slot, int32_t dengJie, int32_t pinZhi) {
    auto piece = std::make_shared<ZhuangBeiData>();
    piece->type = 0;
    piece->zhuangBeiLeiXing = static_cast<float>(slot);
    piece->dengJie = dengJie;
    piece->pinZhi = pinZhi;
    piece->imageId = 7;
    piece->waiKuangId = 1001;
    piece->name = "件" + std::to_string(slot);
    piece->zhuangBeiGuDingShuXing.Id = 30001;
    return piece;
}

// A piece that only has a grade, a quality and a score.
inline ZhuangBeiPtr ScoredPiece(int32_t dengJie, int32_t pinZhi = 0, float pingFen = 0) {
    auto piece = std::make_shared<ZhuangBeiData>();
    piece->type = 0;
    piece->dengJie = dengJie;
    piece->pinZhi = pinZhi;
    piece->pingFen = pingFen;
    return piece;
}

// A grade row: slot, grade, fixed attribute and its base value with a ±10 %
// spread, affix ranges of [0.01, 0.02] (STR…CON), [0.03, 0.04] (critical
// rate) and [0.05, 0.06] (critical damage).
inline ZhuangBeiDengJieXiangGuanData GradeRow(int32_t slot, float grade, int32_t fixedId,
                                              float guDingShuXing) {
    ZhuangBeiDengJieXiangGuanData row;
    row.chuanDaiLeiXing = slot;
    row.zhuangBeiDengJie = grade;
    row.imageId = (slot + 1) * 1000000 + static_cast<int32_t>(grade) + 1;
    row.pingFen = grade * 10;
    row.name = "装备" + std::to_string(slot) + "-" + std::to_string(static_cast<int>(grade));
    row.jianJie = "简介" + std::to_string(slot);
    row.guDingShuXingId = fixedId;
    row.guDingShuXing = guDingShuXing;
    row.guDingShuXingFloat = 0.1F;
    row.siWeiQiangHuaQuJian = {0.01F, 0.02F};
    row.baoJiLvQiangHuaQuJian = {0.03F, 0.04F};
    row.baoJiShangHaiQiangHuaQuJian = {0.05F, 0.06F};
    return row;
}

// Small design tables: grade rows for every slot at grades 0 … 5 (base value
// 10 × (grade + 1)), qualities 0 … 7 with pinZhi affixes up to 4 and 5 above,
// three affixes, the twelve materials, a drop table, 15 cost rows and one
// samsara row per count 0 … 2.
inline Tables ItemTables() {
    Tables t;
    for (int32_t slot = 0; slot < 5; ++slot) {
        for (int32_t grade = 0; grade <= 5; ++grade) {
            const float base = 10.0F * static_cast<float>(grade + 1);
            static const int32_t kIds[5][2] = {
                {30001, 0}, {30002, 0}, {30003, 30004}, {30007, 30008}, {30006, 30005}};
            for (int32_t id : kIds[slot]) {
                if (id == 0) {
                    continue;
                }
                auto row = GradeRow(slot, static_cast<float>(grade), id, base);
                if (grade == 5) {
                    row.duTeZhuangBeiFuJiaCiTiaoId = {30012, 30011, 30010, 30009, 30007};
                }
                t.zhuangBeiDengJiXiangGuanExcelData.push_back(row);
            }
        }
    }
    for (int32_t q = 0; q <= 7; ++q) {
        t.zhuangBeiPinZhiXiangGuanExcelData.push_back({q, q <= 4 ? q : 5, 1001 + q});
    }
    t.fuJiaCiTiaoGaiLvExcelData = {{30009, 0.5F}, {30007, 0.8F}, {30008, 1.0F}};
    for (int32_t id = 40001; id <= 40012; ++id) {
        t.caiLiaoExcelData.push_back(MaterialRow(id));
    }
    t.caiLiaoDiaoLvExcelData = {{40001, 0.5F}, {40008, 0.2F}, {40002, 0.05F}};
    for (int i = 0; i < 15; ++i) {
        t.qiangHuaCaiLiaoXiaoHaoExcelData.push_back(
            {static_cast<float>(10 + i), i >= 5 ? 5.0F : 0.0F, 0, 0, i == 14 ? 1.0F : 0.0F});
    }
    t.zhuanShengDiaoLuoDengJieGaiLvExcelData = {{10, {0.1F, 0.2F, 0.4F, 0.7F, 1.0F}},
                                                {0, {0.5F, 0.8F, 1.0F}}};
    for (int32_t k = 0; k <= 2; ++k) {
        LunHuiDiaoLuoPinZhiGaiLvData row;
        row.lunHuiCnt = k;
        row.pinZhiGaiLv = {0.3F, 0.6F, 0.8F, 0.9F, 0.97F, 1.0F};
        row.duTeGaiLv = 0.1F * static_cast<float>(k + 1);
        t.lunHuiDiaoLuoPinZhiGaiLvExcelData.push_back(row);
    }
    return t;
}

// A monster that fights: it hits for 10 every 100 s and never misses.
inline MonsterData MonsterRow(int32_t id, std::string name, int32_t chuXianCengShu = 0,
                              int32_t pinZhi = 0) {
    MonsterData m;
    m.Id = id;
    m.name = std::move(name);
    m.chuXianCengShu = chuXianCengShu;
    m.pinZhi = pinZhi;
    m.attack = 10;
    m.maxHP = 30;
    m.HP = 30;
    m.attackInterval = 100;
    m.hitRate = 1;
    m.criticalDamage = 1.5F;
    m.Exp = 100;
    return m;
}

// Small design tables for the economy: two dungeons, three bosses, the shop
// goods, three artifacts and the materials.
inline std::shared_ptr<Tables> EconomyTables() {
    auto t = std::make_shared<Tables>();
    auto boss = [](int32_t id, std::string name, float attack, float hp, float interval) {
        MonsterData m = MonsterRow(id, std::move(name), 0, 3);
        m.talent = {7001};
        m.talentLv = 1;
        m.level = 10;
        m.attack = attack;
        m.pDef = 3;
        m.Def = 4;
        m.HP = hp;
        m.maxHP = hp;
        m.attackInterval = interval;
        m.criticalRate = 0.1F;
        m.criticalDamage = 2;
        m.dodgeRate = 0.05F;
        m.waiKuangId = 1003;
        return m;
    };
    t->monsterExcelData = {boss(9000001, "银甲卫", 10, 100, 1),
                           boss(9000002, "银甲统领", 20, 200, 1),
                           boss(9000003, "神器守卫", 30, 300, 2)};
    t->fuBenExcelData = {{6001, {9000001, 9000002}, {10000}}, {6002, {9000003}, {100}}};
    auto good = [](int32_t id, std::string name, float price) {
        return ShangPinData{id, 1, std::move(name), "说明", price};
    };
    t->shangPinExcelData = {good(50101, "银币宝箱", 10000), good(50102, "材料宝箱", 5000),
                            good(50201, "黄金宝箱", 300),   good(50202, "月卡", 680),
                            good(50203, "背包扩容", 100),   good(50204, "神器宝箱", 1000),
                            good(50301, "随机装备", 100),   good(50302, "传说装备", 500),
                            good(50303, "独特装备", 1000),  good(50304, "重塑石", 200),
                            good(50305, "晋升石", 300)};
    for (int32_t i = 1; i <= 3; ++i) {
        ShenQiData s;
        s.shenQiId = 5000 + i;
        s.shenQiName = "神器" + std::to_string(i);
        t->shenQiExcelData.push_back(s);
    }
    for (int32_t id = 40001; id <= 40012; ++id) {
        CaiLiaoData c;
        c.caiLiaoId = id;
        c.name = "材料" + std::to_string(id);
        c.type = 1;
        t->caiLiaoExcelData.push_back(c);
    }
    t->caiLiaoDiaoLvExcelData = {{40001, 0.5F}, {40002, 0.2F}};
    return t;
}

// The chance of monster `id` appearing in area `area`.
inline GuaiWuGaiLvData Pick(int32_t area, int32_t id, float chance) {
    return {area, id, chance};
}

// A floor-bonus row with no bonus.
inline CengShuJiaChengData Floor(float cengShu) {
    CengShuJiaChengData l;
    l.cengShu = cengShu;
    return l;
}

// A monster as the codex and the save file hold it.
inline MonsterData CodexMonsterRow(int32_t id, int32_t pinZhi) {
    MonsterData m;
    m.Id = id;
    m.name = "怪物" + std::to_string(id);
    m.type = id % 2;
    m.talent = {7001, 7003};
    m.level = 3;
    m.Exp = 40;
    m.attack = 12.5F;
    m.HP = 80;
    m.maxHP = 80;
    m.attackInterval = 1.2F;
    m.pinZhi = pinZhi;
    m.shuLianDuZengFuId = 2001 + id % 9;
    m.meiJiZengFuValue = 0.01F;
    m.maxShuLianDuLv = 10;
    m.waiKuangId = 2000 + pinZhi;
    m.meiJiShuLianDuNeedKillCnt = 50;
    m.chuXianCengShu = 1 + id % 100;
    return m;
}

// An achievement row with a kill goal and a coin reward.
inline ChengJiuData AchievementRow(int32_t id) {
    ChengJiuData c;
    c.chengJiuId = id;
    c.chengJiuName = "成就" + std::to_string(id);
    c.chengJiuPinZhi = id % 4;
    c.wanChengTiaoJian = "击杀" + std::to_string(id) + "只怪物";
    c.wanChengJiangLi = "金币*" + std::to_string(id);
    return c;
}

// Monster and achievement tables of the given sizes; the rest stays empty.
inline std::shared_ptr<Tables> SaveTables(int monsters, int achievements) {
    auto t = std::make_shared<Tables>();
    for (int i = 0; i < monsters; ++i) {
        t->monsterExcelData.push_back(CodexMonsterRow(1000101 + i, i % 4));
    }
    for (int i = 0; i < achievements; ++i) {
        t->chengJiuExcelData.push_back(AchievementRow(1 + i));
    }
    return t;
}

}  // namespace kelvora::testing
