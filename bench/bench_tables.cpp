// Binding the sixteen design tables at scene load, beside only reading the
// same files' bytes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/tables/Loader.h"

namespace kelvora {
namespace {

void BM_LoadTables(benchmark::State& state) {
    for (auto _ : state) {
        // The result goes out of scope inside the loop, so letting go of it is timed along with
        // the load.
        auto tables = loadTables(KELVORA_TABLES_DIR);
        benchmark::DoNotOptimize(tables.get());
    }
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

// Listing the directory, opening each file and growing the string are timed too, so this is a
// floor for file handling as well as for raw reading.
void BM_ReadTableBytes(benchmark::State& state) {
    size_t total = 0;
    for (auto _ : state) {
        // Reset on each pass so the counter reports one reading of the files: three passes over
        // 100 bytes report 100, not 300.
        total = 0;
        for (const auto& entry : std::filesystem::directory_iterator(KELVORA_TABLES_DIR)) {
            if (entry.path().extension() != ".csv") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            total += bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(total);
}
BENCHMARK(BM_ReadTableBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
