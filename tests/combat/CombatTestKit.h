#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "attributes/PlayerAllAttribute.h"
#include "buffs/BuffManager.h"
#include "combat/Fight.h"
#include "combat/Maps.h"
#include "core/save/PlayerManager.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "fighters/AllMonsterData.h"

namespace kelvora::testkit {

// Scripted draws that also remember the range each float draw asked for, so
// a test sees both the ±10 % band and the value picked from it.
class RecordingRandom final : public Random {
  public:
    float rangeFloat(float a, float b) override {
        ranges.emplace_back(a, b);
        return script.rangeFloat(a, b);
    }
    int32_t rangeInt(int32_t a, int32_t b) override { return script.rangeInt(a, b); }

    RecordingRandom& then(float value) {
        script.thenFloat(value);
        return *this;
    }

    ScriptedRandom script;
    std::vector<std::pair<float, float>> ranges;
};

inline MonsterData Row(int32_t id, std::string name, int32_t chuXianCengShu = 0,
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

inline GuaiWuGaiLvData Pick(int32_t area, int32_t id, float chance) {
    return {area, id, chance};
}

inline CengShuJiaChengData Floor(float cengShu) {
    CengShuJiaChengData l;
    l.cengShu = cengShu;
    return l;
}

// A main scene in the order the game builds it: the player holder, the
// attribute calculator, the monster generator, the buff registry, the fight
// and the navigator, over the tables given.
class FightScene {
  public:
    explicit FightScene(Tables tables, const char* clock = "2026-03-01T08:09:07",
                        float sleepTime = 0.5F)
        : random_(new RecordingRandom()),
          host_("/tmp", std::unique_ptr<Random>(random_), DateTime::parse(clock).value()),
          scene_(host_) {
        scene_.provide(std::make_shared<const Tables>(std::move(tables)));
        scene_.add<PlayerManager>();
        scene_.add<PlayerAllAttribute>();
        scene_.add<AllMonsterData>();
        scene_.add<BuffManager>();
        scene_.add<Fight>(sleepTime);
        scene_.add<Maps>();
    }

    void start() { scene_.start(); }
    PlayerSaveData& player() { return scene_.get<PlayerManager>().player; }
    Fight& fight() { return scene_.get<Fight>(); }
    Maps& maps() { return scene_.get<Maps>(); }
    PlayerData& hero() { return fight().player->playerData; }
    RecordingRandom& random() { return *random_; }
    ManualHost& host() { return host_; }
    Scene& scene() { return scene_; }

    // Every combat-log line appended since the last call.
    std::vector<std::string> newLines() { return fight().combatLog().linesSince(cursor_); }

  private:
    RecordingRandom* random_;  // owned by the host
    ManualHost host_;
    Scene scene_;
    uint64_t cursor_ = 0;
};

}  // namespace kelvora::testkit
