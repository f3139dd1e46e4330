// The main-line fight at its busiest: the hero against eight monsters with
// talents, beside a bare loop that makes the same draws and does the same
// float arithmetic with nothing else around it (the physical limit).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "BenchWorld.h"
#include "combat/Damage.h"
#include "combat/Fight.h"
#include "core/save/PlayerManager.h"

namespace kelvora {
namespace {

// Far more than a benchmark's hits take, with HP texts of a real length.
constexpr float kAlive = 1e9F;

// A main scene in the middle of a fight at difficulty 8 of floor 5.
struct Arena {
    bench::World world{11};
    Fight& fight = world.session.scene().get<Fight>();

    Arena() {
        world.player().diTuData.curNanDu = 8;
        world.player().diTuData.curArea = 5;
        rearm();
    }

    // Plays until a group is out, then makes it one that never ends.
    void rearm() {
        while (!fight.fighting) {
            world.session.frame(0.05);
        }
        PlayerData& hero = fight.player->playerData;
        hero.maxHP = kAlive;
        hero.HP = kAlive;
        for (const MonsterPtr& m : fight.monsters) {
            if (m->monsterData.talent.empty()) {
                m->monsterData.talent = {7001, 7006};
            }
            m->monsterData.type = m->monsterData.type == 3 ? 0 : m->monsterData.type;
            m->monsterData.maxHP = kAlive;
            m->monsterData.HP = kAlive;
        }
    }
};

// One logic step: the hero's turn, eight monsters' turns with their talent
// debuffs, the judgement; the combat log and floating texts included.
void BM_LogicStep(benchmark::State& state) {
    Arena arena;
    CombatLog& log = arena.fight.combatLog();
    for (auto _ : state) {
        arena.fight.UpdateFightLogic();
        // The panel's refresh clears the log at this length; nothing else
        // here refreshes it.
        if (log.length() > 15000) {
            log.clear();
        }
        if (!arena.fight.fighting) {
            state.PauseTiming();
            arena.rearm();
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = static_cast<double>(arena.fight.monsters.size());
}
BENCHMARK(BM_LogicStep);

// A whole frame of 0.05 s in the same fight: the logic step plus the buff
// registry's passes, the scheduler, the panel refresh and every controller.
void BM_FightFrame(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.world.session.frame(0.05);
        if (!arena.fight.fighting) {
            state.PauseTiming();
            arena.rearm();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FightFrame);

struct BareFighter {
    float timer = 0;
    float interval = 1;
    float hp = kAlive;
    float attack = 0;
    float criticalRate = 0;
    float criticalDamage = 0;
    float hitRate = 0;
    float dodgeRate = 0;
    float def = 0;
    float pDef = 0;
    int type = 0;
    int talents = 0;
};

// The same nine fighters as the arena's, in a plain array: timers, the hit,
// critical and damage draws, the defence curve, one multiply per talent (the
// debuff's attribute change) and the judgement's sum.
void BM_BareStep(benchmark::State& state) {
    Arena arena;
    BareFighter hero;
    const PlayerData& h = arena.fight.player->playerData;
    hero = {0,
            h.attackInterval,
            kAlive,
            h.attack,
            h.criticalRate,
            h.criticalDamage,
            h.hitRate,
            h.dodgeRate,
            h.Def,
            h.pDef,
            0,
            0};
    std::array<BareFighter, 8> monsters{};
    for (size_t i = 0; i < monsters.size() && i < arena.fight.monsters.size(); ++i) {
        const MonsterData& m = arena.fight.monsters[i]->monsterData;
        monsters[i] = {0,         m.attackInterval, kAlive,
                       m.attack,  m.criticalRate,   m.criticalDamage,
                       m.hitRate, m.dodgeRate,      0,
                       0,         m.type,           static_cast<int>(m.talent.size())};
    }
    Pcg32Random random(11);
    float slowdown = 1;
    for (auto _ : state) {
        hero.timer += 0.05F;
        if (hero.timer >= hero.interval) {
            BareFighter& target = monsters[0];
            if (random.rangeFloat(0, 1) <= hero.hitRate - target.dodgeRate) {
                const bool critical = random.rangeFloat(0, 1) <= hero.criticalRate;
                const float base = critical ? hero.attack * hero.criticalDamage : hero.attack;
                target.hp -= random.rangeFloat(base * 0.9F, base * 1.1F);
            }
            hero.timer = 0;
        }
        for (BareFighter& m : monsters) {
            m.timer += 0.05F;
            if (m.timer < m.interval) {
                continue;
            }
            if (random.rangeFloat(0, 1) <= m.hitRate - hero.dodgeRate) {
                const bool critical = random.rangeFloat(0, 1) <= m.criticalRate;
                const float reduction = DefenceReduction(m.type == 1 ? hero.pDef : hero.def);
                float base = m.attack * (1 - reduction);
                if (critical) {
                    base = base * m.criticalDamage;
                }
                hero.hp -= random.rangeFloat(base * 0.9F, base * 1.1F);
                for (int t = 0; t < m.talents; ++t) {
                    slowdown = slowdown * 1.0000001F;
                }
            }
            m.timer = 0;
        }
        double sum = 0;
        for (const BareFighter& m : monsters) {
            sum += static_cast<double>(m.hp);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(hero.hp);
        benchmark::DoNotOptimize(slowdown);
    }
}
BENCHMARK(BM_BareStep);

}  // namespace
}  // namespace kelvora
