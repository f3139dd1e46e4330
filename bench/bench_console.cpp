// The QA console's get on the largest record: one line of three pointers, as a
// bot samples it, against the whole record as JSON that get used to build.

#include <benchmark/benchmark.h>

#include <sstream>

#include "BenchWorld.h"
#include "core/json/PlayerJson.h"
#include "core/save/Snapshot.h"
#include "shell/console/QaConsole.h"
#include "support/Records.h"

namespace kelvora {
namespace {

constexpr const char* kLine = "get /playerData/level /diTuData/curArea /yongJiuZiYuanData/yinBi";

void BM_ConsoleGetThreePointers(benchmark::State& state) {
    bench::World world(3);
    world.player() = snapshotPlayer(testing::MaximalRecord());
    std::ostringstream out;
    QaConsole console(world.session, out);
    for (auto _ : state) {
        console.runLine(kLine, 1);
        out.str("");
    }
    state.counters["bagPieces"] =
        static_cast<double>(world.player().playerZhuangBeiBeiBaoLanData.size());
}
BENCHMARK(BM_ConsoleGetThreePointers)->Unit(benchmark::kMicrosecond);

// The old way, once per pointer: the whole record as JSON.
void BM_WholeRecordJson(benchmark::State& state) {
    const PlayerSaveData record = testing::MaximalRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(playerToJson(record));
    }
}
BENCHMARK(BM_WholeRecordJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
