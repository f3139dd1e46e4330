#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buffs/BuffManager.h"
#include "engine/ManualHost.h"
#include "engine/Scene.h"
#include "fighters/Fighters.h"

namespace kelvora::testing {

// A scene holding only the buff registry. The fixed step is 0.05 s and
// frames last 0.1 s: two exact fixed steps and exactly one buff tick per
// frame, so every count below is exact.
struct BuffTestScene {
    explicit BuffTestScene(double fixedStep = 0.05)
        : host("/tmp", std::make_unique<ScriptedRandom>(),
               DateTime::parse("2026-03-01T08:00:00").value()),
          scene(host, SceneSettings{fixedStep, 1.0}),
          buffs(scene.add<BuffManager>()) {}

    void start() { scene.start(); }
    void frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) {
            scene.frame(dt);
        }
    }

    ManualHost host;
    Scene scene;
    BuffManager& buffs;
};

inline PlayerPtr makeHero(float maxHP = 1000) {
    auto hero = std::make_shared<Player>("勇者");
    PlayerData data;
    data.HP = maxHP;
    data.maxHP = maxHP;
    data.attack = 100;
    data.Def = 50;
    data.pDef = 40;
    data.attackInterval = 1;
    data.hitRate = 1;
    data.dodgeRate = 0.5F;
    hero->rebuild(data);
    return hero;
}

inline MonsterPtr makeMonster(std::string name, std::vector<int32_t> talents = {}) {
    auto monster = std::make_shared<Monster>(std::move(name));
    monster->monsterData.name = monster->name();
    monster->monsterData.maxHP = 500;
    monster->monsterData.HP = 500;
    monster->monsterData.attack = 30;
    monster->monsterData.talent = std::move(talents);
    return monster;
}

}  // namespace kelvora::testing
