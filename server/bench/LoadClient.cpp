// kelvora-server-load: N kept-alive HTTPS clients (the CA verified) redeem
// one many-use code as distinct characters until M answers came; prints the
// rate and latency percentiles as one JSON line.
#include <httplib.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HttpServer.h"
#include "economy/giftcode/GiftCodeRequest.h"

int main(int argc, char** argv) {
    CLI::App app("kelvora-server-load: measures redemptions per second on loopback");
    int port = 0;
    std::string ca;
    int clients = 64;
    int64_t requests = 10'000;
    std::string clientId;
    std::string nonce;
    std::string code;
    std::string prefix = "load";
    app.add_option("--port", port)->required();
    app.add_option("--ca", ca)->required();
    app.add_option("--clients", clients)->check(CLI::Range(1, 4096));
    app.add_option("--requests", requests)->check(CLI::Range(int64_t{1}, int64_t{100'000'000}));
    app.add_option("--client-id", clientId)->required();
    app.add_option("--nonce", nonce)->required();
    app.add_option("--code", code)->required();
    app.add_option("--prefix", prefix, "Characters are PREFIX-<client>-<n>");
    CLI11_PARSE(app, argc, argv);

    const auto ts = static_cast<int32_t>(std::time(nullptr));
    // The signature takes the time, nonce and client id but neither the code nor the character, so
    // one computed here serves every request; the body changes only in its character name.
    const std::string sign = kelvora::GetSign(ts, nonce, clientId);
    std::atomic<int64_t> next{0};
    std::atomic<int64_t> ok{0};
    std::atomic<int64_t> failed{0};
    // One vector per client, sized before any thread starts. Each thread appends only to its own
    // through a reference, so no lock is needed, but the outer vector must not be resized while
    // they run.
    std::vector<std::vector<float>> latencies(static_cast<size_t>(clients));
    // Every client connects and is answered once before the clock starts:
    // the figure is the rate of redemptions, not of handshakes.
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    std::chrono::steady_clock::time_point start;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::SSLClient client("127.0.0.1", port);
            client.set_ca_cert_path(ca.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            auto& mine = latencies[static_cast<size_t>(c)];
            client.Get("/health");
            ++connected;
            while (!go.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // next hands each number to one thread only, so names never repeat and faster clients
            // take more of the work. Every thread draws one number too many before it stops:
            // 10,000 requests with 64 clients leave next at 10,064.
            for (int64_t n = next++; n < requests; n = next++) {
                const std::string body = kelvora::BuildGiftCodeBody(
                    clientId, code, prefix + "-" + std::to_string(c) + "-" + std::to_string(n),
                    nonce, ts, sign);
                // The body is built before t0, so the latency covers the POST alone.
                const auto t0 = std::chrono::steady_clock::now();
                auto res = client.Post(kelvora::server::kRedeemPath, body, "application/json");
                const auto t1 = std::chrono::steady_clock::now();
                mine.push_back(std::chrono::duration<float, std::milli>(t1 - t0).count());
                (res && res->status == 200 ? ok : failed)++;
            }
        });
    }
    while (connected.load() < clients) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The clock is read before go is set, so no request can start ahead of it; the up to 1 ms a
    // client still sleeps is counted in the run.
    start = std::chrono::steady_clock::now();
    go = true;
    for (auto& t : threads) {
        t.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<float> all;
    // Read without a lock only because the joins above ended every writer.
    for (const auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    // Takes the sample at the rank rounded down, with no interpolation, so the list must already
    // be sorted. With 10,000 samples, p99 is 0.99 * 9999 = 9899.01, index 9899. No samples give 0.
    const auto pct = [&](double p) {
        return all.empty() ? 0.0
                           : static_cast<double>(
                                 all[static_cast<size_t>(p * static_cast<double>(all.size() - 1))]);
    };
    std::cout
        << nlohmann::json{{"clients", clients}, {"requests", requests},
                          {"ok", ok.load()},    {"failed", failed.load()},
                          {"seconds", seconds}, {"rate", static_cast<double>(ok.load()) / seconds},
                          {"p50_ms", pct(0.5)}, {"p99_ms", pct(0.99)}}
               .dump()
        << '\n';
    // One failed request is enough for exit status 1, so a script can tell a clean run without
    // reading the JSON.
    return failed.load() == 0 ? 0 : 1;
}
