/*
 * Builds a small economy in memory and a scene to run it in, so a test needs neither shipped data
 * nor the real clock. EconomyTablesFixture fills the tables, and World hands them to its scene
 * beside a PlayerManager, with a scripted random source and a fixed start time. Tests derive from
 * World or add controllers to its scene, call scene.start() themselves, queue draws through
 * random, and read results through player() and tips().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/save/PlayerManager.h"
#include "core/tables/Tables.h"
#include "engine/ManualHost.h"
#include "engine/Scene.h"

namespace kelvora::testing {

inline DateTime At(const char* text) {
    return DateTime::parse(text).value();
}

// Small design tables for the economy: two dungeons, three bosses, the shop
// goods, three artifacts and the materials.
inline std::shared_ptr<Tables> EconomyTablesFixture() {
    auto t = std::make_shared<Tables>();
    // Bosses differ in id, name, attack, HP and interval; the other stats are shared, so a test
    // can tell a scaled field from an untouched one.
    auto boss = [](int32_t id, std::string name, float attack, float hp, float interval) {
        MonsterData m;
        m.Id = id;
        m.name = std::move(name);
        m.type = 0;
        m.talent = {7001};
        m.talentLv = 1;
        m.level = 10;
        m.Exp = 100;
        m.attack = attack;
        m.pDef = 3;
        m.Def = 4;
        m.HP = hp;
        m.maxHP = hp;
        m.attackInterval = interval;
        m.criticalRate = 0.1F;
        m.criticalDamage = 2;
        m.dodgeRate = 0.05F;
        m.hitRate = 1;
        m.pinZhi = 3;
        m.waiKuangId = 1003;
        return m;
    };
    t->monsterExcelData = {boss(9000001, "银甲卫", 10, 100, 1),
                           boss(9000002, "银甲统领", 20, 200, 1),
                           boss(9000003, "神器守卫", 30, 300, 2)};
    // The boss ids must match rows of monsterExcelData above. Dungeon 6001 lists two bosses in the
    // order they are fought, 6002 one. Ids such as 6003 and 7000 have no row, which the dungeon
    // tests rely on.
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
    // Two of the twelve materials have a row here.
    t->caiLiaoDiaoLvExcelData = {{40001, 0.5F}, {40002, 0.2F}};
    return t;
}

// A scene on a scripted clock and scripted draws, with the player holder
// and the tables; each test adds the controllers it needs.
struct World {
    explicit World(DateTime now = At("2026-03-10T12:00:00"),
                   std::shared_ptr<Tables> t = EconomyTablesFixture())
        : random(new ScriptedRandom()),
          host("/tmp", std::unique_ptr<Random>(random), now),
          tables(std::move(t)),
          scene(host) {
        scene.add<PlayerManager>();
        scene.provide<const Tables>(tables);
    }
    PlayerSaveData& player() { return scene.get<PlayerManager>().player; }
    // Takes the tips out, so a second call returns just those shown since the first.
    std::vector<std::string> tips() { return scene.presentation().takeTips(); }

    // The order of these members matters: random must exist before host wraps it in a unique_ptr,
    // and host before scene refers to it. Destruction runs the other way, so the scene goes before
    // the host.
    ScriptedRandom* random;  // owned by the host
    ManualHost host;
    std::shared_ptr<Tables> tables;
    Scene scene;
};

}  // namespace kelvora::testing
