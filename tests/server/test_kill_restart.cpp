/*
 * Kills the server 200 times while six clients are redeeming, then compares the database with what
 * the clients were told. In each round the clients note the code and character of every 200
 * answer, and the pairs are gathered into one set across rounds. At the end the test opens the
 * database itself: each noted pair must have its row, no character may appear twice on a code, and
 * the uses left must match the rows. A payment stored just before a kill may have lost its answer,
 * so there may be more rows than noted pairs, never fewer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Codes.h"
#include "Store.h"
#include "Support.h"
#include "economy/giftcode/GiftCodeRequest.h"

namespace kelvora::server {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClient = "kelvoralocal000001";
constexpr const char* kNonce = "ab12c";
// The kill thresholds of 1 to 4 paid answers add up to 500 over the 200 rounds, while 300 codes
// with 3 uses allow 900 payments, so the codes should not run out early.
constexpr int kRounds = 200;
constexpr int kClients = 6;
constexpr int kCodes = 300;
constexpr int kUses = 3;

// The service is killed without warning in the middle of bursts of
// redemptions, again and again: whatever it answered 200 must be on disk
// after the restarts, once, and no code beyond its uses.
TEST(ServerCrashSafety, KilledDuringRedemptionsEveryPaidAnswerIsKeptOnce) {
    const fs::path dir = testing::MakeTempDir("kelvora-kill");
    testing::MakeLocalCa(dir / "tls");
    const std::string db = "sqlite:" + (dir / "codes.db").string();
    std::vector<std::string> codes;
    {
        // The block closes the test's own handle on the database before the first server opens it.
        auto store = OpenStore(db);
        store->putClient({kClient, kNonce});
        store->putActivity({"C", "act-c"}, 1);
        // Fixed codes: the draws below are scripted by round and client.
        for (int i = 0; i < kCodes; ++i) {
            // Writes i in base 32 into the last four characters, lowest digit last: for i = 299
            // the digits are 9 and 11, since 9 * 32 + 11 = 299. Four digits cover over a million
            // values, so all codes differ.
            std::string code(kCodeLength, '2');
            for (size_t at = 0, n = static_cast<size_t>(i); at < 4; ++at, n /= 32) {
                code[kCodeLength - 1 - at] = kCodeAlphabet[n % 32];
            }
            codes.push_back(code);
        }
        // The servers run on real time, so the expiry has to be far in the future.
        store->addBatch({"C", kUses, 4'000'000'000}, codes, 1);
    }

    std::set<std::pair<std::string, std::string>> paid;
    int duplicatesAnswered = 0;
    int killedWithRequestsInFlight = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string ca = (dir / "tls" / "ca.pem").string();
        std::mutex mutex;
        std::vector<std::pair<std::string, std::string>> answered;
        // Killed after a few paid answers, a different number each round.
        const bool inFlight = testing::KillRound(
            dir, db, kClients, 1 + round % 4, [&](int c, int port, std::atomic<int>& successes) {
                // Neighbouring clients start 7 codes apart but walk up to 40, so they meet on the
                // same codes. In round 1, client 0 at i = 7 and client 1 at i = 0 both take code
                // 20, as characters p13 and p7.
                for (int i = 0; i < 40; ++i) {
                    const auto& code =
                        codes[static_cast<size_t>((round * 13 + c * 7 + i) % kCodes)];
                    const std::string character =
                        "p" + std::to_string((round * kClients + c + i) % 40);
                    const auto ts = static_cast<int32_t>(std::time(nullptr));
                    const testing::Exchange e = testing::Send(
                        port, ca,
                        testing::PostRequest(BuildGiftCodeBody(kClient, code, character, kNonce, ts,
                                                               GetSign(ts, kNonce, kClient))));
                    // Status 0 means no answer came. The payment may have been stored all the
                    // same, so the pair is not noted and nothing is claimed about it.
                    if (e.status == 0) {
                        break;  // killed
                    }
                    // Other answers, such as a refusal for a used-up code, are expected here and
                    // the client simply moves on.
                    if (e.status == 200) {
                        // All clients of the round append to the same vector.
                        std::lock_guard lock(mutex);
                        answered.emplace_back(code, character);
                        ++successes;
                    }
                }
            });
        killedWithRequestsInFlight += inFlight ? 1 : 0;
        for (const auto& a : answered) {
            // An insert that finds the pair already there means one character was told twice,
            // perhaps rounds apart, that the same code paid.
            duplicatesAnswered += paid.insert(a).second ? 0 : 1;
        }
    }

    auto store = OpenStore(db);
    std::map<std::string, int> perCode;
    size_t stored = 0;
    for (const std::string& code : codes) {
        const auto rows = store->redemptionsByCode(code);
        stored += rows.size();
        std::set<std::string> characters;
        for (const RedemptionRow& r : rows) {
            EXPECT_TRUE(characters.insert(r.redemption.characterId).second)
                << code << " paid twice to " << r.redemption.characterId;
        }
        EXPECT_LE(rows.size(), static_cast<size_t>(kUses)) << code;
        // The counter and the rows must have changed together: two rows leave 1 of 3 uses. A kill
        // that kept only one of the two changes would show up here.
        EXPECT_EQ(store->usesLeft(code), kUses - static_cast<int>(rows.size())) << code;
        for (const auto& r : rows) {
            perCode[code + "/" + r.redemption.characterId] = 1;
        }
    }
    for (const auto& [code, character] : paid) {
        // The central promise: an answer of 200 was sent only for a payment that survived the
        // kill.
        EXPECT_EQ(perCode.count(code + "/" + character), 1U)
            << "answered 200 but lost: " << code << " for " << character;
    }
    EXPECT_EQ(duplicatesAnswered, 0);
    EXPECT_GE(stored, paid.size());
    // The run means something only if kills landed among requests.
    EXPECT_GT(killedWithRequestsInFlight, kRounds / 2);
    EXPECT_GT(paid.size(), static_cast<size_t>(kRounds));
    std::cout << "kills: " << kRounds << ", with requests in flight: " << killedWithRequestsInFlight
              << ", answered 200: " << paid.size() << ", stored: " << stored << '\n';
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvora::server
