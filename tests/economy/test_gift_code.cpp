/*
 * Checks gift code redemption from the signed request body down to the rewards in the save, over
 * TLS connections to a local test server. The fixture starts a scene whose clock, nonce and client
 * id reproduce one fixed signature; pressing redeem posts the code, and frames are played until
 * LiBao is no longer busy. Service answers by the code it receives, so a code string selects the
 * server's behaviour. One test drives the curl transport directly, with a FIFO in place of the CA
 * file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "TlsTestServer.h"
#include "economy/giftcode/GiftCodeRequest.h"
#include "economy/giftcode/HttpTransport.h"
#include "economy/giftcode/LiBao.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::At;
using testing::TestRequest;
using testing::TestResponse;
using testing::TlsTestServer;
using testing::World;

// The client id, nonce, timestamp and signature belong together: a change to one of the first
// three invalidates kSign, and Service would then answer 400 whatever the code.
constexpr const char* kClientId = "testclientid000000";
constexpr const char* kNonce = "n0nc3";
// 2026-03-10T04:00:00 UTC and its signature with the nonce and client id.
constexpr int32_t kTimestamp = 1773115200;
constexpr const char* kSign = "6e060e46baed4a66d34161eba67b5d3dd8b824ad";

TEST(GiftCodeRequestTest, SignatureIsSha1OfTimestampNonceAndClient) {
    // A vector with its own inputs, so the function is also checked apart from the values the
    // fixture uses.
    EXPECT_EQ(GetSign(1700000000, "abcde", "clientid"), "99d52d35c5443db891e02ddff97bc928089c625c");
    EXPECT_EQ(GetSign(kTimestamp, kNonce, kClientId), kSign);
}

TEST(GiftCodeRequestTest, BodyByteForByte) {
    // The expected text is in raw strings, so its backslashes are bytes of the body: the typed
    // AB"C\D has to arrive with both the quote and the backslash escaped.
    EXPECT_EQ(BuildGiftCodeBody(kClientId, "AB\"C\\D", "open-1", kNonce, kTimestamp, kSign),
              std::string(R"({"client_id":"testclientid000000","gift_code":"AB\"C\\D",)") +
                  R"("character_id":"open-1","nonce_str":"n0nc3","timestamp":1773115200,)" +
                  R"("sign":"6e060e46baed4a66d34161eba67b5d3dd8b824ad"})");
    // An empty code is still sent as a member, and a negative timestamp stays a plain number.
    EXPECT_EQ(
        BuildGiftCodeBody("c", "", "o", "n", -5, "s"),
        R"({"client_id":"c","gift_code":"","character_id":"o","nonce_str":"n","timestamp":-5,"sign":"s"})");
    // Typed bytes that are not UTF-8 cannot break the request.
    EXPECT_NE(BuildGiftCodeBody("c", "\xff\xfe", "o", "n", 1, "s").find("gift_code"),
              std::string::npos);
}

// The service: checks the members, their order and the signature, and
// answers by the code.
TestResponse Service(const TestRequest& request) {
    // ordered_json keeps the members as they were sent; the plain json type sorts its keys and
    // would hide a wrong order. With exceptions off, a malformed body parses to a discarded value,
    // which is no object, so keys stays empty and the request gets a 400.
    const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    std::vector<std::string> keys;
    if (body.is_object()) {
        for (const auto& [key, value] : body.items()) {
            keys.push_back(key);
        }
    }
    const std::vector<std::string> expected{"client_id", "gift_code", "character_id",
                                            "nonce_str", "timestamp", "sign"};
    // The key comparison has to come first: it short-circuits for anything but an object with
    // exactly these members, so the lookups after it always find what they index.
    if (keys != expected || body["sign"] != kSign || body["timestamp"] != kTimestamp ||
        body["client_id"] != kClientId || body["character_id"] != "open-1" ||
        request.headers.find("Content-Type: application/json") == std::string::npos ||
        request.requestLine.rfind("POST /api/v1.0/cdk/game/submit-simple ", 0) != 0) {
        return {400, R"({"error":"bad request"})"};
    }
    const std::string code = body["gift_code"];
    if (code == "GOLD") {
        return {200, R"({"activity_id":"act-A"})"};
    }
    if (code == "VIP") {
        return {200, R"({"activity_id":"act-B","extra":1})"};
    }
    // The parser has already undone the escaping, so this compares with the three characters the
    // player typed: K, a quote and a backslash.
    if (code == R"(K"\)") {
        return {200, R"({"activity_id":"act-K"})"};
    }
    if (code == "OTHER" || code.empty()) {
        return {200, R"({"activity_id":"act-Z"})"};
    }
    if (code == "LIST") {
        return {200, "[1,2]"};
    }
    if (code == "NOID") {
        return {200, R"({"code":0})"};
    }
    // Held back for 3 s, well past the fixture's total limit of 1000 ms, so the client gives up
    // first.
    if (code == "SLOW") {
        return {200, R"({"activity_id":"act-A"})", std::chrono::milliseconds(3000)};
    }
    // Well-formed JSON of about 100 kB, so only its size can be the reason for refusing it.
    if (code == "HUGE") {
        return {200, R"({"activity_id":")" + std::string(100000, 'x') + "\"}"};
    }
    // Any other code ends here; the failure test uses DOWN for it.
    return {500, R"({"error":"down"})"};
}

// A running scene with an account, settings that point at the given server, and LiBao. The server
// is only read during construction, for its address and its CA file.
struct Gift : World {
    // Noon local time at the +8 h offset set below is 04:00 UTC, the moment kTimestamp stands for.
    // A different time or offset would change the signature and make Service refuse the request.
    explicit Gift(const TlsTestServer& server) : World(At("2026-03-10T12:00:00")) {
        host.setUtcOffset(8 * 3600);
        BuildSettings s;
        s.storeClientId = kClientId;
        s.giftCodeNonce = kNonce;
        s.giftCodeUrl = server.url();
        s.giftCodeCaFile = server.caFile();
        s.giftCodeConnectTimeoutMs = 2000;
        s.giftCodeTotalTimeoutMs = 1000;
        // Activity ids follow the index: 0 gives act-A, 1 gives act-B and 10 gives act-K.
        for (size_t i = 0; i < kGiftActivityCount; ++i) {
            s.giftActivityIds[i] = std::string("act-") + static_cast<char>('A' + i);
        }
        // The scene receives a pointer to const, but to this same object, so a test can still
        // change a setting through the fixture after the scene has started.
        settings = std::make_shared<BuildSettings>(s);
        scene.provide<const BuildSettings>(settings);
        scene.provide<const LoggedInAccount>(std::make_shared<const LoggedInAccount>(
            LoggedInAccount{StoreAccount{"union-1", "open-1", "星河"}}));
        liBao = &scene.add<LiBao>();
        scene.start();
    }
    // Presses redeem and plays frames until the answer is in (at most 5 s).
    void redeem(const std::string& code) {
        scene.actions().press("LiBao.DuiHuan", {code});
        // The deadline runs on real time because the answer comes over a real socket; the frame
        // step of 0.02 s only moves the game's clock. Five seconds leave room for the 1 s timeout.
        // A press that is refused at once leaves busy false and skips the loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (liBao->view().busy && std::chrono::steady_clock::now() < deadline) {
            scene.frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion needs a function returning void, and it leaves only redeem, not the
        // test that called it.
        ASSERT_FALSE(liBao->view().busy);
    }
    std::shared_ptr<BuildSettings> settings;
    LiBao* liBao = nullptr;
};

// Only composes a path and creates nothing. The process id keeps test processes that run side by
// side apart.
std::filesystem::path TempDir(const char* name) {
    return std::filesystem::temp_directory_path() / ("kelvora-gift-" + std::to_string(::getpid())) /
           name;
}

TEST(LiBaoTest, ActivitiesPayTheirRewards) {
    TlsTestServer server(TempDir("rewards"), Service, 4);
    Gift g(server);
    PlayerSaveData& p = g.player();

    g.redeem("GOLD");
    EXPECT_EQ(g.liBao->view().tipText, "兑换成功");
    EXPECT_FLOAT_EQ(p.yongJiuZiYuanData.jinBi, 1000000);
    EXPECT_TRUE(g.host.logged("API request succeeded"));
    EXPECT_TRUE(g.host.logged(R"({"activity_id":"act-A"})"));

    // The card has 10 days left: it ends 40 days from now, and today's
    // counters rise at once.
    const DateTime now = g.host.localNow();
    // The extension counts from the stored end and not from the moment of redeeming: 10 days left
    // plus 30 make 40, where counting from now would give 30.
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = now.addDays(10);
    g.redeem("VIP");
    const KaLeiData& card = p.playerShenMiLiLiangData.KaLeiData;
    EXPECT_TRUE(card.isNoAds);
    EXPECT_EQ(card.monthEndTime, now.addDays(40));
    EXPECT_TRUE(card.isMonth);
    EXPECT_EQ(p.meiRiRenWuData.guangGaoCnt, 15);
    EXPECT_EQ(p.meiRiRenWuData.yinBiFuBenAwardCnt, 4);
    EXPECT_EQ(p.meiRiRenWuData.shenQiFuBenAwardCnt, 4);

    // Quotes and a backslash travel escaped; only the contribution changes.
    const float rate = p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime;
    g.redeem(R"(K"\)");
    EXPECT_FLOAT_EQ(p.playerShenMiLiLiangData.gongXianDengJiData.contribute, 35840);
    EXPECT_FLOAT_EQ(p.playerShenMiLiLiangData.gongXianDengJiData.contributeOfflineTime, rate);
    EXPECT_NE(server.requests().back().body.find(R"("gift_code":"K\"\\")"), std::string::npos);

    // An activity the game does not know: success, nothing granted.
    g.redeem("OTHER");
    EXPECT_EQ(g.liBao->view().tipText, "兑换成功");
    // Still the amount from GOLD, so the unknown activity added nothing to it.
    EXPECT_FLOAT_EQ(p.yongJiuZiYuanData.jinBi, 1000000);
}

TEST(LiBaoTest, FailuresGrantNothing) {
    TlsTestServer server(TempDir("failures"), Service, 5);
    Gift g(server);
    // A copy, because player() refers to the live data that a wrongly granted reward would change.
    const PlayerSaveData before = g.player();
    // In turn: an array instead of an object, an object without activity_id, status 500, a body
    // over the size limit, and an answer after the timeout.
    for (const char* code : {"LIST", "NOID", "DOWN", "HUGE", "SLOW"}) {
        SCOPED_TRACE(code);
        // Clears the tip, so the failure text of the previous code cannot pass for this one's.
        g.liBao->RefreshPanel();
        g.redeem(code);
        EXPECT_EQ(g.liBao->view().tipText, "由于神秘原因兑换失败");
        EXPECT_FLOAT_EQ(g.player().yongJiuZiYuanData.jinBi, 0);
    }
    EXPECT_TRUE(g.host.logged("API request failed: HTTP status 500"));
    EXPECT_TRUE(g.host.logged("API request failed: Timeout"));
    EXPECT_TRUE(g.host.logged("API request failed: response larger than"));
    EXPECT_EQ(g.player().meiRiRenWuData, before.meiRiRenWuData);
    EXPECT_EQ(g.player().playerShenMiLiLiangData, before.playerShenMiLiLiangData);
}

TEST(LiBaoTest, AnUntrustedServiceIsRefused) {
    TlsTestServer server(TempDir("untrusted"), Service, 1);
    Gift g(server);
    // Has to happen before redeem; it takes effect because the scene shares this settings object.
    g.settings->giftCodeCaFile.clear();  // the system's store knows no such CA
    g.redeem("GOLD");
    EXPECT_EQ(g.liBao->view().tipText, "由于神秘原因兑换失败");
    EXPECT_FLOAT_EQ(g.player().yongJiuZiYuanData.jinBi, 0);
}

// Reading the trust anchors once took a frame of the main thread. A FIFO
// as the CA file shows who reads it: opening it waits for a writer, so on the
// main thread poll() would hang until one came.
TEST(CurlTransportTest, TheCaBundleIsReadOffTheMainThread) {
    TlsTestServer server(TempDir("fifo-ca"), Service, 1);
    // Placed in the server's own directory, so the server has to be constructed first.
    const std::filesystem::path fifo = TempDir("fifo-ca") / "ca.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto transport = MakeCurlTransport();
    HttpPost post;
    post.url = server.url();
    post.contentType = "application/json";
    post.body = "{}";
    post.caFile = fifo.string();

    // Feeds every reader that opens the FIFO a bundle that trusts nothing;
    // it starts only once the frames below are done, or after 10 s should
    // poll() hang on the FIFO, and then says so.
    std::mutex mutex;
    std::condition_variable go;
    bool framesDone = false;
    std::atomic<bool> finished{false};
    std::atomic<bool> rescued{false};
    std::thread writer([&] {
        {
            std::unique_lock lock(mutex);
            // wait_for returns the predicate's value, so rescued becomes true only when ten
            // seconds pass without framesDone. The predicate also covers a notification sent
            // before this thread began to wait.
            rescued = !go.wait_for(lock, std::chrono::seconds(10), [&] { return framesDone; });
        }
        while (!finished) {
            // Without O_NONBLOCK this open would wait for a reader, and the thread could miss
            // finished and never be joined. With it, open fails while nobody reads, and the loop
            // tries again a millisecond later.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                // The size less one keeps the terminating zero out of the FIFO.
                const char text[] = "not a certificate\n";
                (void)!::write(fd, text, sizeof text - 1);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_TRUE(transport->start(post));
    // Twenty polls over about 100 ms, while the writer is still held back: the bundle cannot have
    // been read, so no result may appear yet.
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_FALSE(transport->poll());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard lock(mutex);
        framesDone = true;
    }
    go.notify_all();
    std::optional<HttpResult> result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result && std::chrono::steady_clock::now() < deadline) {
        result = transport->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The writer is stopped and joined before the fatal assertion below, since leaving the test
    // with a joinable thread would terminate the process.
    finished = true;
    writer.join();
    EXPECT_FALSE(rescued.load()) << "poll() waited for the CA file on the main thread";
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);  // verification stays on: nothing trusted, nothing accepted
    EXPECT_FALSE(transport->busy());
    std::filesystem::remove(fifo);
}

TEST(LiBaoTest, WithoutAnAccountOrSettingsNothingIsSent) {
    World w;
    LiBao& liBao = w.scene.add<LiBao>();
    w.scene.start();
    // No frame is played after the press: the refusal has to be visible at once, with busy false.
    w.scene.actions().press("LiBao.DuiHuan", {"GOLD"});
    EXPECT_EQ(liBao.view().tipText, "由于神秘原因兑换失败");
    EXPECT_FALSE(liBao.view().busy);

    // With an account in place, the second refusal can only come from the settings.
    w.scene.provide<const LoggedInAccount>(
        std::make_shared<const LoggedInAccount>(LoggedInAccount{StoreAccount{"u", "o", "n"}}));
    BuildSettings unset;
    // The client id is set, so the log names just the two settings that are still empty.
    unset.storeClientId = kClientId;
    w.scene.provide<const BuildSettings>(std::make_shared<const BuildSettings>(unset));
    liBao.RefreshPanel();
    EXPECT_EQ(liBao.view().tipText, "");
    w.scene.actions().press("LiBao.DuiHuan", {"GOLD"});
    EXPECT_EQ(liBao.view().tipText, "由于神秘原因兑换失败");
    EXPECT_TRUE(w.host.logged("unset giftcode.url, giftcode.nonce"));
}

}  // namespace
}  // namespace kelvora
