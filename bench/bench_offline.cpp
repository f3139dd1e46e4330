// Paying out stored fights at a victory over a group of eight: a full night
// away (10,800, the default six-hour cap), paid roll by roll, and the
// largest stock a record holds, paid by drawing its totals.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchWorld.h"
#include "combat/Fight.h"
#include "economy/offline/OfflinePayout.h"

namespace kelvora {
namespace {

void BM_OfflinePayout(benchmark::State& state) {
    bench::World world(5);
    world.player().diTuData.curNanDu = 8;
    Fight& fight = world.session.scene().get<Fight>();
    while (!fight.fighting) {
        world.session.frame(0.05);
    }
    const std::vector<MonsterPtr> group = fight.monsters;
    const float interval = fight.player->playerData.attackInterval;
    Scene& scene = world.session.scene();
    int64_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.finishBackgroundWork();
        world.player().playerZhuangBeiBeiBaoLanData.clear();
        world.player().playerCaiLiaoBeiBaoLanData.clear();
        world.player().liXianData.fightCnt = static_cast<int32_t>(state.range(0));
        state.ResumeTiming();
        const bool paid = TryOfflinePayout(scene, true, group, interval);
        benchmark::DoNotOptimize(paid);
        pieces += static_cast<int64_t>(world.player().playerZhuangBeiBeiBaoLanData.size());
    }
    state.counters["monsters"] = static_cast<double>(group.size());
    state.counters["pieces"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}
// 6 h at the default rank, and the largest stock a record holds.
BENCHMARK(BM_OfflinePayout)->Arg(10800)->Arg(INT32_MAX)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
