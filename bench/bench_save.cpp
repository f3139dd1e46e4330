// Costs of saving the largest record the game reaches, each beside a memcpy of
// the same byte count so the numbers read across machines.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "BenchWorld.h"
#include "core/save/Codec.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveRequest.h"
#include "core/save/Snapshot.h"
// The sample records the save tests use; one definition of "maximal".
#include "support/Records.h"

namespace kelvora {
namespace {

const PlayerSaveData& maximal() {
    static const PlayerSaveData record = testing::MaximalRecord();
    return record;
}

SystemData maximalRoot() {
    SystemData root;
    root.playerSaveDataList.push_back(snapshotPlayer(maximal()));
    return root;
}

size_t msgpackBytes() {
    static const size_t n = encodeMsgpack(maximalRoot()).size();
    return n;
}

size_t fileBytes() {
    static const size_t n = encodeSaveFile(maximalRoot()).size();
    return n;
}

void memcpyOf(benchmark::State& state, size_t n) {
    std::vector<char> from(n, 'x');
    std::vector<char> to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
    state.counters["bytes"] = static_cast<double>(n);
}

// Everything the main thread pays for one save request in the running game:
// the queue, the snapshot and the hand-over to the worker. The worker's own
// time (encode, write, fsync) is left out of the timing.
void BM_SaveRequestMainThread(benchmark::State& state) {
    bench::World world(3);
    world.player() = snapshotPlayer(maximal());
    Scene& scene = world.session.scene();
    for (auto _ : state) {
        RequestSave(scene);
        state.PauseTiming();
        scene.finishBackgroundWork();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(msgpackBytes());
}
BENCHMARK(BM_SaveRequestMainThread)->Unit(benchmark::kMicrosecond);

// Main thread, per served request: the deep copy the worker writes from.
void BM_Snapshot(benchmark::State& state) {
    for (auto _ : state) {
        PlayerSaveData copy = snapshotPlayer(maximal());
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msgpackBytes()));
}
BENCHMARK(BM_Snapshot);

void BM_MemcpyMsgpackBytes(benchmark::State& state) {
    memcpyOf(state, msgpackBytes());
}
BENCHMARK(BM_MemcpyMsgpackBytes);

void BM_EncodeMsgpack(benchmark::State& state) {
    const SystemData root = maximalRoot();
    for (auto _ : state) {
        auto bytes = encodeMsgpack(root, 64 * 1024);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msgpackBytes()));
}
BENCHMARK(BM_EncodeMsgpack);

// MessagePack, zstd and the checksum: everything but the disk.
void BM_EncodeFile(benchmark::State& state) {
    const SystemData root = maximalRoot();
    for (auto _ : state) {
        auto bytes = encodeSaveFile(root);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msgpackBytes()));
}
BENCHMARK(BM_EncodeFile);

void BM_DecodeFile(benchmark::State& state) {
    const std::vector<char> file = encodeSaveFile(maximalRoot());
    for (auto _ : state) {
        SystemData root = decodeSaveFile(file);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msgpackBytes()));
}
BENCHMARK(BM_DecodeFile);

void BM_MemcpyFileBytes(benchmark::State& state) {
    memcpyOf(state, fileBytes());
}
BENCHMARK(BM_MemcpyFileBytes);

// The worker's whole job: encode, write and flush the temporary file, rename.
void BM_FullWrite(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "kelvora-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const SaveFiles files(std::filesystem::path(dir) / "myData.kelvora");
    const SystemData root = maximalRoot();
    for (auto _ : state) {
        files.replace(encodeSaveFile(root));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes()));
    state.counters["fileBytes"] = static_cast<double>(fileBytes());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
