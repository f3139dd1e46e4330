/*
 * Tests that uploads survive a SIGKILL of the service. Accounts are created directly in the
 * database, then KillRound starts and kills the service once per round while client threads
 * upload, and each upload answered with 200 is noted with its bytes. After the last round the
 * database is opened directly and compared with those notes. All rounds share one database and one
 * set of notes, so damage from an early kill still shows at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "CloudFixtures.h"
#include "Store.h"
#include "Support.h"
#include "cloud/CloudService.h"
#include "core/save/SaveCode.h"

namespace kelvora::server {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;
constexpr int kClients = 4;

std::string CloudPost(const std::string& endpoint, const std::string& body) {
    return "POST " + std::string(kCloudPrefix) + endpoint +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Connection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The service is killed without warning during bursts of uploads, again and
// again: every upload it answered as stored must come back byte for byte,
// and every version it kept must be a whole save.
TEST(CloudCrashSafety, KilledDuringUploadsEveryStoredVersionComesBackWhole) {
    const fs::path dir = testing::MakeTempDir("kelvora-cloud-kill");
    testing::MakeLocalCa(dir / "tls");
    const std::string db = "sqlite:" + (dir / "cloud.db").string();
    std::vector<std::string> secrets;
    {
        // Both stores live only in this block, so they are closed before the first service process
        // opens the same file.
        auto schema = OpenStore(db);
        auto store = OpenCloudStore(db);
        for (int c = 0; c < kClients; ++c) {
            // 63 letters and one digit make 64 characters, different for each client. The digit
            // comes from adding c to '0', so this works for up to ten clients. The store gets only
            // the hash, while the clients send the secret itself.
            secrets.push_back(std::string(63, 'a') + static_cast<char>('0' + c));
            store->createAccount("acct" + std::to_string(c), "dev" + std::to_string(c),
                                 HashSecret(secrets.back()), 1);
        }
    }

    // (account, version) → the bytes answered as stored.
    std::map<std::pair<int, int64_t>, std::string> answered;
    int killedWithRequestsInFlight = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string ca = (dir / "tls" / "ca.pem").string();
        std::mutex mutex;
        // The kill comes after 1, 2, 3 or 4 successes in turn: round 0 waits for 1, round 3 for 4,
        // round 4 for 1 again.
        const bool inFlight = testing::KillRound(
            dir, db, kClients, 1 + round % 4, [&](int c, int port, std::atomic<int>& successes) {
                for (int i = 0; i < 30; ++i) {
                    // A different save each time, so a mix-up would show.
                    const std::string save =
                        testing::MakeSave({.level = static_cast<float>(round * 100 + i),
                                           .name = "p" + std::to_string(c)});
                    const nlohmann::json body = {
                        {"secret", secrets[static_cast<size_t>(c)]},
                        {"base", 0},
                        {"save", EncodeSaveCode(std::span(save.data(), save.size()))}};
                    const testing::Exchange e =
                        testing::Send(port, ca, CloudPost("upload", body.dump()));
                    const auto answer = nlohmann::json::parse(e.body, nullptr, false);
                    // An answer cut off in the middle fails to parse and is not an object. Such an
                    // upload is not noted, because the client was never fully told that it was
                    // stored, though the service may have kept it.
                    if (e.status == 0 || (e.status == 200 && !answer.is_object())) {
                        break;  // killed, before or during the answer
                    }
                    if (e.status != 200) {
                        ADD_FAILURE() << "refused: " << e.body;
                        break;
                    }
                    // The client threads share the map, so writes to it take the lock. KillRound
                    // joins them before it returns, so the checks after the rounds read it without
                    // one.
                    std::lock_guard lock(mutex);
                    answered[{c, answer["version"]["id"].get<int64_t>()}] = save;
                    ++successes;
                }
            });
        killedWithRequestsInFlight += inFlight ? 1 : 0;
    }

    auto schema = OpenStore(db);
    auto store = OpenCloudStore(db);
    size_t kept = 0;
    for (int c = 0; c < kClients; ++c) {
        const std::string account = "acct" + std::to_string(c);
        for (const CloudVersion& v : store->versions(account)) {
            const auto down = store->download(account, v.id);
            ASSERT_TRUE(down);
            EXPECT_EQ(static_cast<int64_t>(down->second.size()), v.size) << "half-stored " << v.id;
            EXPECT_NO_THROW(SummariseSave(std::span(down->second.data(), down->second.size())))
                << "version " << v.id << " is not a whole save";
            ++kept;
        }
    }
    // Within the week every version stays, so every answer must be there.
    for (const auto& [key, bytes] : answered) {
        const auto down = store->download("acct" + std::to_string(key.first), key.second);
        ASSERT_TRUE(down) << "answered as stored but lost: version " << key.second;
        EXPECT_EQ(down->second, bytes) << "version " << key.second << " differs";
    }
    // Kept may be larger: an upload can be stored and its answer lost in the kill.
    EXPECT_GE(kept, answered.size());
    // Guards the test itself: more than 100 of the 200 kills must hit while clients are still at
    // work, and more than 200 uploads must have been confirmed, or the checks above would prove
    // little.
    EXPECT_GT(killedWithRequestsInFlight, kRounds / 2);
    EXPECT_GT(answered.size(), static_cast<size_t>(kRounds));
    std::cout << "kills: " << kRounds << ", with requests in flight: " << killedWithRequestsInFlight
              << ", answered stored: " << answered.size() << ", kept: " << kept << '\n';
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvora::server
