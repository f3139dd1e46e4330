// kelvora-server-cloud-load: the cloud upload's rate beside a bare insert
// of the same save bytes into the same engine. Each of N kept-alive HTTPS
// clients (the CA verified) links an account of its own, then uploads until
// M answers came; with --bare, N threads insert the bytes into a plain
// table instead, one transaction each. Prints one JSON line.
#include <httplib.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Store.h"
#include "cloud/CloudService.h"
#include "cloud/SqlEngine.h"
#include "core/save/SaveCode.h"
#include "core/save/SaveFile.h"

namespace {

// A save of about `bytes` that zstd cannot shrink much: a bag of pieces
// with seeded random names, the bulk of a long-played save.
std::string BenchSave(size_t bytes) {
    // Grows the save in rounds of 16 pieces and encodes the whole of it after each round, because
    // only the encoded size tells how far compression has got. The result is therefore at least
    // `bytes` long and overshoots by no more than the last round adds.
    kelvora::SystemData root;
    kelvora::PlayerSaveData& p = root.playerSaveDataList.emplace_back();
    // The fixed seed gives the same names on each run, so runs with the same size can be compared.
    std::mt19937 random(7);
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    while (true) {
        for (int i = 0; i < 16; ++i) {
            auto piece = std::make_shared<kelvora::ZhuangBeiData>();
            for (int c = 0; c < 24; ++c) {
                // kLetters holds 64 characters (26 + 26 + 10 + 2), so the index stays in range and
                // each letter is equally likely. That is 6 random bits per character, which leaves
                // compression little to gain.
                piece->name.push_back(kLetters[random() % 64]);
            }
            p.playerZhuangBeiBeiBaoLanData.push_back(piece);
        }
        const std::vector<char> file = kelvora::encodeSaveFile(root);
        if (file.size() >= bytes) {
            return {file.begin(), file.end()};
        }
    }
}

// Merges the per-thread latencies and builds the JSON result. The rate counts successful requests
// only, while the percentiles cover every recorded attempt, failed ones included.
nlohmann::json Report(int clients, int64_t requests, int64_t ok, int64_t failed, double seconds,
                      std::vector<std::vector<float>>& latencies, size_t saveBytes) {
    std::vector<float> all;
    for (const auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    // Takes the sample at the truncated rank q * (n - 1), without interpolation. For 2000 samples,
    // p99 is 0.99 * 1999 = 1979.01, so index 1979, and p50 is index 999. The empty check keeps n -
    // 1 from wrapping around.
    const auto pct = [&](double q) {
        return all.empty() ? 0.0
                           : static_cast<double>(
                                 all[static_cast<size_t>(q * static_cast<double>(all.size() - 1))]);
    };
    return {
        {"clients", clients}, {"requests", requests}, {"ok", ok},
        {"failed", failed},   {"seconds", seconds},   {"rate", static_cast<double>(ok) / seconds},
        {"p50_ms", pct(0.5)}, {"p99_ms", pct(0.99)},  {"save_bytes", saveBytes}};
}

}  // namespace

// Runs in one of two modes, chosen by --bare: a set `engine` means direct inserts, a null one
// means HTTPS uploads. Setup, linking and encoding happen before the clock starts, and the worker
// threads then share a single budget of requests.
int main(int argc, char** argv) {
    CLI::App app("kelvora-server-cloud-load: cloud uploads per second on loopback");
    int port = 0;
    std::string ca;
    std::string bare;
    int clients = 64;
    int64_t requests = 2'000;
    size_t saveBytes = 34 * 1024;
    app.add_option("--port", port);
    app.add_option("--ca", ca);
    app.add_option("--bare", bare, "Insert into this store (sqlite:FILE or postgresql://…)");
    app.add_option("--clients", clients)->check(CLI::Range(1, 4096));
    app.add_option("--requests", requests)->check(CLI::Range(int64_t{1}, int64_t{10'000'000}));
    app.add_option("--save-bytes", saveBytes)->check(CLI::Range(size_t{1024}, size_t{1} << 20));
    CLI11_PARSE(app, argc, argv);
    // Port 0 stands for "not given", so upload mode needs both options; --bare needs neither.
    if (bare.empty() && (port == 0 || ca.empty())) {
        std::cerr << "give --port and --ca, or --bare STORE\n";
        return 1;
    }

    const std::string save = BenchSave(saveBytes);
    // Encoded once and shared read-only by the threads, so this cost stays out of the measured
    // time. Bare mode inserts the unencoded bytes in `save` instead.
    const std::string code = kelvora::EncodeSaveCode(std::span(save.data(), save.size()));
    std::unique_ptr<kelvora::server::Store> schema;
    std::unique_ptr<kelvora::server::SqlEngine> engine;
    if (!bare.empty()) {
        schema = kelvora::server::OpenStore(bare);  // the same file settings as the service
        engine = bare.rfind("sqlite:", 0) == 0 ? kelvora::server::OpenSqliteEngine(bare.substr(7))
                                               : kelvora::server::OpenPostgresEngine(bare);
        engine->transact([](kelvora::server::SqlTx& tx) {
            // IF NOT EXISTS lets a later run use the same store again; rows from earlier runs stay
            // in the table.
            tx.query("CREATE TABLE IF NOT EXISTS bench_bare (bytes BYTEA NOT NULL)");
        });
    }

    std::atomic<int64_t> next{0};
    std::atomic<int64_t> ok{0};
    std::atomic<int64_t> failed{0};
    // Sized before any thread starts, so the outer vector never reallocates and each thread can
    // append to its own element without a lock.
    std::vector<std::vector<float>> latencies(static_cast<size_t>(clients));
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // `c` is copied because the loop changes it while threads run. The rest is captured by
        // reference and stays valid, since main joins the threads before these locals go away.
        threads.emplace_back([&, c] {
            auto& mine = latencies[static_cast<size_t>(c)];
            std::unique_ptr<httplib::SSLClient> client;
            std::string secret;
            int64_t base = 0;
            if (!engine) {
                client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
                client->set_ca_cert_path(ca.c_str());
                client->enable_server_certificate_verification(true);
                client->set_keep_alive(true);
                client->set_tcp_nodelay(true);
                client->set_read_timeout(60, 0);
                // Linking is not measured: the clock starts after it.
                auto res = client->Post("/cloud/v1/link/new", "{}", "application/json");
                // With exceptions turned off, a body that is not JSON parses to a discarded value,
                // which fails the is_object() test below.
                const auto answer =
                    res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
                if (res && res->status == 200 && answer.is_object()) {
                    secret = answer.value("secret", "");
                }
            }
            // Counted even when linking failed; otherwise main would wait forever for this thread.
            // Its secret then stays empty, and the requests it takes are counted as failed without
            // being sent.
            ++ready;
            while (!go.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The shared counter hands each number to one thread, so exactly `requests` attempts
            // are made, with faster threads taking more of them. Each thread stops at its first
            // number past the end: with 2000 requests and 64 clients, `next` finishes at 2064.
            for (int64_t n = next++; n < requests; n = next++) {
                const auto t0 = std::chrono::steady_clock::now();
                bool done = false;
                if (engine) {
                    engine->transact([&](kelvora::server::SqlTx& tx) {
                        tx.query("INSERT INTO bench_bare (bytes) VALUES ($1)",
                                 {kelvora::server::Blob{save}});
                    });
                    done = true;
                } else if (!secret.empty()) {
                    // `base` is the version id from this thread's last accepted upload, 0 before
                    // the first. It is kept unchanged after a refused upload, so uploads on one
                    // account must run one after another, as they do here.
                    const nlohmann::json body = {
                        {"secret", secret}, {"base", base}, {"save", code}};
                    auto res = client->Post("/cloud/v1/upload", body.dump(), "application/json");
                    const auto answer =
                        res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
                    if (res && res->status == 200 && answer.is_object()) {
                        base = answer["version"].value("id", int64_t{0});
                        done = true;
                    }
                }
                const auto t1 = std::chrono::steady_clock::now();
                mine.push_back(std::chrono::duration<float, std::milli>(t1 - t0).count());
                (done ? ok : failed)++;
            }
        });
    }
    // Holds the start until all threads are connected or have given up, so that they begin
    // together.
    while (ready.load() < clients) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read before `go` is set, so no request can run outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (auto& t : threads) {
        t.join();
    }
    // Taken after the last join, so it covers the slowest thread too.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << Report(clients, requests, ok.load(), failed.load(), seconds, latencies,
                        save.size())
                     .dump()
              << '\n';
    // A single failed request makes the exit status 1, though the report is still printed.
    return failed.load() == 0 ? 0 : 1;
}
