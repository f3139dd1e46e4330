/*
 * Sends raw HTTPS requests to a running HttpServer with a RedeemService behind it, and compares
 * the answers with what the store then holds. start builds the chain from the bottom up:
 * certificates, store, client, activity and codes, service, server, and last the thread that
 * serves; TearDown takes it apart in reverse. Tests move the clock through now_, which the
 * server's threads read. The HTTPS tests run on SQLite and PostgreSQL, while the last test calls
 * the service directly so that it can choose the client's address.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "Engines.h"
#include "HttpServer.h"
#include "Redeem.h"
#include "economy/giftcode/GiftCodeRequest.h"

namespace kelvora::server {
namespace {

using testing::Exchange;
using testing::PostRequest;
using testing::Send;
using testing::SendOptions;

constexpr const char* kClient = "client0000000000ab";
constexpr const char* kNonce = "n0nce";
// The service's clock starts at this value and Body uses it by default, so a request is current
// unless a test says otherwise.
constexpr int64_t kNow = 1'800'000'000;
// Codes of the fixture's batches (already in the stored form).
constexpr const char* kCode = "ABCDEFGHJKLMNPQR";
// The code with a single use, kept for the race.
constexpr const char* kSingle = "SSSSSSSSSSSSSSS2";
constexpr const char* kSpare = "2345678923456789";

// The body exactly as the game builds it.
std::string Body(const std::string& code, const std::string& character, int64_t ts = kNow,
                 const std::string& client = kClient, const std::string& nonce = kNonce) {
    // The signature and the body need the same 32-bit value. 1,800,000,000 plus the offsets used
    // here stays below the limit of 2,147,483,647.
    const auto t = static_cast<int32_t>(ts);
    return BuildGiftCodeBody(client, code, character, nonce, t, GetSign(t, nonce, client));
}

class RedeemOverHttps : public ::testing::TestWithParam<std::string> {
  protected:
    // Called by each test and not by SetUp, because tests pass their own options. A skip in here
    // returns only from this method, which is why each test checks IsSkipped before it touches the
    // server.
    void start(RedeemOptions redeem = {}) {
        dir_ = testing::MakeTempDir("kelvora-redeem");
        testing::MakeLocalCa(dir_ / "tls");
        address_ = testing::FreshStoreAddress(GetParam(), dir_);
        KELVORA_SKIP_WITHOUT(address_);
        store_ = OpenStore(address_);
        store_->putClient({kClient, kNonce});
        store_->putActivity({"C", "act-c"}, 1);
        // 1000 uses leave room to read payments off the counter: each one paid lowers usesLeft by
        // one.
        store_->addBatch({"C", 1000, kNow + 3600}, {kCode, kSpare}, 1);
        store_->addBatch({"C", 1, kNow + 3600}, {kSingle}, 1);
        service_ = std::make_unique<RedeemService>(
            *store_, log_, [this] { return now_.load(); }, redeem);
        HttpOptions http;
        http.port = 0;
        http.certFile = (dir_ / "tls" / "server.pem").string();
        http.keyFile = (dir_ / "tls" / "server.key").string();
        // Shorter than the one-second pause between bytes in the slow-client row, so that client
        // runs into it.
        http.readTimeout = std::chrono::milliseconds(300);
        // More than the 48 clients of the race, so none has to wait for a free thread and they can
        // meet at the store.
        http.threads = 72;
        server_ = std::make_unique<HttpServer>(http, log_, [] {
            return nlohmann::json{{"status", "ok"}};
        });
        // The endpoint is added before the server runs, and bind comes before the thread so that
        // port_ is set by the time a test posts.
        AddRedeemEndpoint(*server_, *service_);
        port_ = server_->bind();
        thread_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        // server_ is null when start skipped, and then there is no thread to join. Otherwise stop
        // makes run return; joining first would wait for ever, and destroying a thread that was
        // not joined ends the program.
        if (server_) {
            server_->stop();
            thread_.join();
        }
        // The server's endpoint uses the service, and the service uses the store, so they go in
        // that order and the files last.
        server_.reset();
        service_.reset();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    Exchange post(const std::string& body, SendOptions options = {}) {
        return Send(port_, ca(), PostRequest(body), options);
    }
    std::string ca() const { return (dir_ / "tls" / "ca.pem").string(); }
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
    // parse error thrown in the middle of a check.
    static nlohmann::json json(const Exchange& e) {
        return nlohmann::json::parse(e.body, nullptr, false);
    }

    std::filesystem::path dir_;
    std::string address_;
    // Atomic because a test may move it while the server's threads are reading it.
    std::atomic<int64_t> now_{kNow};
    Log log_{[](const std::string&) {}};
    std::unique_ptr<Store> store_;
    std::unique_ptr<RedeemService> service_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_P(RedeemOverHttps, BadRequestsAreRefusedClearlyAndStoreNothing) {
    RedeemOptions lenient;
    lenient.throttle.failures = 1'000'000;  // the table is not about the throttle
    start(lenient);
    if (IsSkipped()) {
        return;
    }
    std::string manyHeaders = "POST /api/v1.0/cdk/game/submit-simple HTTP/1.1\r\nHost: x\r\n";
    // The body and its length below are those of a good request, so the number of headers is all
    // there is to refuse.
    for (int i = 0; i < 10'000; ++i) {
        manyHeaders += "X-" + std::to_string(i) + ": y\r\n";
    }
    const std::string good = Body(kCode, "c1");
    manyHeaders += "Content-Length: " + std::to_string(good.size()) + "\r\n\r\n" + good;
    std::string withNul = good;
    // A zero byte inside the JSON text itself, where JSON allows control characters only in
    // escaped form. The rows with an escaped NUL go through Body instead and are valid JSON with a
    // bad value.
    withNul.insert(withNul.find("c1"), 1, '\0');
    const auto t = static_cast<int32_t>(kNow);

    // A null error goes with status 0, where there is no body to read. By default a request goes
    // over TLS and without pauses.
    struct Case {
        const char* what;
        std::string request;
        int status;  // 0: no HTTP answer at all
        const char* error;
        SendOptions options = {};
    };
    // Rows mostly spoil one thing in a good request. A timestamp 601 seconds off is just past the
    // 600 that the next test shows accepted. SQL in a code is simply an unknown code, and the
    // counts after the loop show that the table of codes is still intact.
    const Case cases[] = {
        {"a sign over another timestamp",
         PostRequest(
             BuildGiftCodeBody(kClient, kCode, "c1", kNonce, t, GetSign(t + 1, kNonce, kClient))),
         401, "bad_sign"},
        {"signed with another nonce", PostRequest(Body(kCode, "c1", kNow, kClient, "other")), 401,
         "bad_sign"},
        {"stale timestamp", PostRequest(Body(kCode, "c1", kNow - 601)), 401, "stale_timestamp"},
        {"future timestamp", PostRequest(Body(kCode, "c1", kNow + 601)), 401, "stale_timestamp"},
        {"unknown client id", PostRequest(Body(kCode, "c1", kNow, "someoneelse0000000")), 403,
         "unknown_client"},
        {"malformed JSON", PostRequest("{\"client_id\":"), 400, "malformed"},
        {"a JSON array", PostRequest("[]"), 400, "malformed"},
        {"deeply nested JSON", PostRequest(std::string(1500, '[') + std::string(1500, ']')), 400,
         "malformed"},
        {"no sign",
         PostRequest(nlohmann::json{{"client_id", kClient},
                                    {"gift_code", kCode},
                                    {"character_id", "c1"},
                                    {"nonce_str", kNonce},
                                    {"timestamp", kNow}}
                         .dump()),
         400, "malformed"},
        {"timestamp as text",
         PostRequest(nlohmann::json{{"client_id", kClient},
                                    {"gift_code", kCode},
                                    {"character_id", "c1"},
                                    {"nonce_str", kNonce},
                                    {"timestamp", std::to_string(kNow)},
                                    {"sign", GetSign(t, kNonce, kClient)}}
                         .dump()),
         400, "malformed"},
        {"a body over the cap", PostRequest(good + std::string(5000, ' ')), 413, "too_large"},
        {"SQL in the code", PostRequest(Body("' OR '1'='1'; --", "c1")), 404, "unknown_code"},
        {"an escaped NUL in the code", PostRequest(Body(std::string(kCode) + '\0', "c1")), 400,
         "malformed"},
        {"SQL in the character, no such code",
         PostRequest(Body("ZZZZZZZZZZZZZZZZ", "x'); DELETE FROM codes; --")), 404, "unknown_code"},
        {"an escaped NUL in the character", PostRequest(Body(kCode, std::string("c1\0b", 4))), 400,
         "malformed"},
        {"a raw NUL in the body", PostRequest(withNul), 400, "malformed"},
        {"10,000 headers", manyHeaders, 431, "too_many_headers"},
        {"another path",
         "POST /api/v1.0/other HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
         "Content-Length: 2\r\n\r\n{}",
         404, "no_such_endpoint"},
        {"a byte a second", PostRequest(good), 0, nullptr,
         SendOptions{true, std::chrono::milliseconds(1000), 5}},
        {"plain HTTP on the TLS port", PostRequest(good), 0, nullptr, SendOptions{false}},
    };
    for (const Case& c : cases) {
        const Exchange e = Send(port_, ca(), c.request, c.options);
        EXPECT_EQ(e.status, c.status) << c.what << "\n" << e.raw.substr(0, 300);
        if (c.error != nullptr) {
            EXPECT_EQ(json(e).value("error", ""), c.error) << c.what << ": " << e.body;
        } else {
            // Status 0 alone could also mean that nobody was listening. A connection that was made
            // shows the server was there and chose not to answer.
            EXPECT_TRUE(e.connected) << c.what;
        }
        // True only for the row that sends a byte a second: the server has to close the connection
        // before the request is complete.
        if (c.options.pausedBytes > 0) {
            EXPECT_TRUE(e.closedEarly) << c.what << ": the slow client was not cut off";
        }
    }
    EXPECT_TRUE(store_->redemptionsByCode(kCode).empty());
    EXPECT_TRUE(store_->redemptionsByCharacter("c1").empty());
    // Still the full 1000: none of the refusals used up a payment, not even those that named this
    // code.
    EXPECT_EQ(store_->usesLeft(kCode), 1000);
    // Still serving after all of that.
    EXPECT_EQ(post(good).status, 200);
}

TEST_P(RedeemOverHttps, AGoodCodeAnswersItsActivityOnceACharacter) {
    start();
    if (IsSkipped()) {
        return;
    }
    // As a player might type it, at the edge of the clock's window.
    const Exchange first = post(Body("abcd-efgh-jklm-npqr", "c1", kNow - 600));
    // Lower case with hyphens finds the code stored as kCode, so the typed form is normalised
    // before the lookup.
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(json(first), (nlohmann::json{{"activity_id", "act-c"}}));
    EXPECT_NE(first.headers.find("Content-Type: application/json"), std::string::npos);
    const Exchange again = post(Body(kCode, "c1", kNow + 600));
    // The same character with the code in its stored form: both spellings are one code. The
    // timestamp is at the window's other edge, 600 seconds ahead, so the 409 is not about time.
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(json(again).value("error", ""), "already_redeemed");
    EXPECT_EQ(post(Body(kCode, "c2")).status, 200);
    EXPECT_EQ(store_->redemptionsByCode(kCode).size(), 2U);
    // 1000 less the payments to c1 and c2. The 409 in between took no use.
    EXPECT_EQ(store_->usesLeft(kCode), 998);
    EXPECT_EQ(
        Send(port_, ca(), "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").status,
        200);
}

TEST_P(RedeemOverHttps, ManyRedeemingASingleUseCodeAtOnceGiveOneSuccess) {
    RedeemOptions lenient;
    // 47 of the 48 racers are refused, which at a low limit would turn some of their answers into
    // 429.
    lenient.throttle.failures = 1'000'000;  // every racer comes from 127.0.0.1
    start(lenient);
    if (IsSkipped()) {
        return;
    }
    constexpr int kClients = 48;
    std::vector<int> status(kClients, 0);
    std::vector<std::thread> clients;
    std::atomic<bool> go{false};
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            // Threads start one after another, so each waits for the flag; released together,
            // their requests overlap far more.
            while (!go.load()) {
                std::this_thread::yield();
            }
            // Each thread writes its own element of a vector that is never resized, so no lock is
            // needed. The joins come before the counts are read.
            status[static_cast<size_t>(i)] =
                post(Body(kSingle, "racer" + std::to_string(i))).status;
        });
    }
    go = true;
    for (auto& c : clients) {
        c.join();
    }
    // Exactly one: if the store checked the uses left and lowered them in two separate steps, two
    // racers could both see 1 and both be paid.
    EXPECT_EQ(std::count(status.begin(), status.end(), 200), 1);
    // 410 and not 404: the code exists, but its uses are gone.
    EXPECT_EQ(std::count(status.begin(), status.end(), 410), kClients - 1);
    EXPECT_EQ(store_->redemptionsByCode(kSingle).size(), 1U);
    EXPECT_EQ(store_->usesLeft(kSingle), 0);
}

TEST_P(RedeemOverHttps, RefusalsFromOneAddressAreThrottledUntilTheWindowEnds) {
    RedeemOptions strict;
    // Three refusals within 60 seconds block an address.
    strict.throttle = {3, 60, 1000};
    start(strict);
    if (IsSkipped()) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Fifteen Zs and a digit from 2 to 4 make three different codes of full length, none of
        // them issued. The guesses use a character other than c1, so the block that follows can
        // only come from the address.
        EXPECT_EQ(post(Body("ZZZZZZZZZZZZZZZ" + std::to_string(2 + i), "guesser")).status, 404);
    }
    // 59 of the 60 seconds have passed, so the answer must name the 1 that is left. One second
    // more and the same request is paid.
    now_ += 59;
    const Exchange blocked = post(Body(kCode, "c1", now_));
    EXPECT_EQ(blocked.status, 429);
    EXPECT_NE(blocked.headers.find("Retry-After: 1"), std::string::npos) << blocked.headers;
    EXPECT_TRUE(store_->redemptionsByCode(kCode).empty()) << "a throttled request was paid";
    now_ += 1;
    EXPECT_EQ(post(Body(kCode, "c1", now_)).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Engines, RedeemOverHttps, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& param) { return param.param; });

// The throttle per character holds whatever address the guesses come from.
TEST(RedeemThrottle, ACharacterIsThrottledAcrossAddresses) {
    const auto dir = testing::MakeTempDir("kelvora-throttle");
    auto store = OpenStore("sqlite:" + (dir / "codes.db").string());
    store->putClient({kClient, kNonce});
    store->putActivity({"C", "act-c"}, 1);
    store->addBatch({"C", 10, kNow + 60}, {kCode}, 1);
    Log log([](const std::string&) {});
    RedeemOptions options;
    options.throttle = {3, 60, 1000};
    // The clock stands still in this test, so the window cannot end by itself.
    RedeemService service(
        *store, log, [] { return kNow; }, options);
    for (int i = 0; i < 3; ++i) {
        // Each guess comes from a new address, so no address has more than one refusal while the
        // character c1 collects all three.
        EXPECT_EQ(
            service.redeem(Body("ZZZZZZZZZZZZZZZZ", "c1"), "10.0.0." + std::to_string(i)).status,
            404);
    }
    // A valid code from an address not seen before, and still 429: only the character can be the
    // reason.
    const Reply blocked = service.redeem(Body(kCode, "c1"), "10.0.0.9");
    EXPECT_EQ(blocked.status, 429);
    // No time has passed since the guesses, so the whole window is still to wait.
    EXPECT_EQ(blocked.retryAfter, 60);
    // The same address and code work for another character, so the block holds c1 alone.
    EXPECT_EQ(service.redeem(Body(kCode, "c2"), "10.0.0.9").status, 200);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvora::server
