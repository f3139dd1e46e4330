/*
 * Runs the server and the game simulator as separate processes and judges them by exit status,
 * output, log lines and what later admin commands report. The processes share one SQLite file in
 * the test's directory, which admin commands also open while the service is running. The order
 * matters: client and activities are registered, a code is issued, the service starts on a free
 * port, and only then can a request be aimed at it. The second test sends its own slow request, so
 * that a stop signal arrives halfway through.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Support.h"
#include "economy/giftcode/GiftCodeRequest.h"

namespace kelvora::server {
namespace {

namespace fs = std::filesystem;
using testing::Ran;
using testing::ReadFile;

// The binaries as an operator and a player run them: the service with the
// local CA, codes from the admin commands, the game redeeming over TLS.
class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testing::MakeTempDir("kelvora-e2e");
        testing::MakeLocalCa(dir_ / "tls");
        db_ = "sqlite:" + (dir_ / "codes.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each call is a new process on the fixture's database, so it sees only what earlier commands
    // and the service have committed there.
    Ran admin(std::vector<std::string> args) {
        std::vector<std::string> argv = {KELVORA_SERVER, "--db", db_, "admin"};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing::Run(argv, dir_);
    }
    fs::path dir_;
    std::string db_;
};

TEST_F(EndToEnd, TheGameRedeemsACodeOnceAtARunningService) {
    ASSERT_EQ(admin({"client", "kelvoralocal000001", "ab12c"}).status, 0);
    ASSERT_EQ(admin({"activity", "--all"}).status, 0);
    const Ran issued =
        admin({"issue", "E", "--count", "1", "--uses", "1", "--expires", "2099-01-01"});
    ASSERT_EQ(issued.status, 0) << issued.err;
    // The output's first line is the code. Its 19 characters are four groups of four joined by
    // three hyphens.
    const std::string code = issued.out.substr(0, issued.out.find('\n'));
    ASSERT_EQ(code.size(), 19U) << issued.out;

    const fs::path log = dir_ / "server.log";
    // Port 0 lets the system choose a free port, so runs do not collide. The number is then known
    // only from the log, which is where ListeningPort looks for it.
    testing::Process server(
        {KELVORA_SERVER, "--db", db_, "serve", "--host", "127.0.0.1", "--port", "0", "--cert",
         (dir_ / "tls" / "server.pem").string(), "--key", (dir_ / "tls" / "server.key").string()},
        dir_ / "server.out", log);
    const int port = testing::ListeningPort(log, server);
    ASSERT_GT(port, 0) << ReadFile(log);

    // Has to wait for the service to start, since the URL contains the port. The CA file goes in
    // as well, so that the game accepts the locally signed certificate.
    const Ran settings = admin({"settings", "--url", "https://127.0.0.1:" + std::to_string(port),
                                "--ca", (dir_ / "tls" / "ca.pem").string()});
    ASSERT_EQ(settings.status, 0) << settings.err;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the game reads it. The same goes for the script below.
    std::ofstream(dir_ / "build-settings") << settings.out;
    std::ofstream(dir_ / "check.qa")
        << "get /playerShenMiLiLiangData/gongXianDengJiData/contribute\n";

    // Both runs use the same data directory, account and code, so the second is the same player
    // trying again with the saved game.
    const auto play = [&] {
        return testing::Run(
            {KELVORA_SIM, "--data-dir", (dir_ / "game").string(), "--build-settings",
             (dir_ / "build-settings").string(), "--store-account", "open-1", "--redeem", code,
             "--script", (dir_ / "check.qa").string()},
            dir_);
    };
    const Ran first = play();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("\"tipText\":\"兑换成功\""), std::string::npos) << first.out;
    // The newlines on both sides demand a whole line of output; a longer number that ends in
    // 1000.0 would not match.
    EXPECT_NE(first.out.find("\n1000.0\n"), std::string::npos)
        << "activity E pays 1000: " << first.out;

    const Ran second = play();
    // A refused code is an ordinary outcome for the game: it still exits with 0, shows the player
    // a general message and leaves the HTTP status to stderr. The value stays at 1000.0, where a
    // second payment would have raised it.
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("由于神秘原因兑换失败"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("\n1000.0\n"), std::string::npos) << "paid twice: " << second.out;
    EXPECT_NE(second.err.find("HTTP status 409"), std::string::npos) << second.err;

    const Ran listed = admin({"redemptions", "--code", code});
    // Two lines are a heading and the one redemption. The refused second try must not add a third.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
    EXPECT_NE(listed.out.find(code + ",open-1,"), std::string::npos) << listed.out;

    // The operator's other commands on the same store: a CSV batch, whose
    // codes a batch revocation withdraws, and a code revoked as printed.
    const fs::path csv = dir_ / "batch.csv";
    ASSERT_EQ(
        admin({"issue", "A", "--count", "3", "--expires", "2099-01-01", "--csv", csv.string()})
            .status,
        0);
    const std::string rows = ReadFile(csv);
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(rows.rfind("code,activity,uses,expires\n", 0), 0U) << rows;
    // The heading and three codes.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << rows;
    // Batch 2, because the code issued at the top of the test was batch 1 of a new database.
    EXPECT_EQ(admin({"revoke", "--batch", "2"}).out, "3 code(s) revoked\n");
    EXPECT_EQ(admin({"revoke", "--code", code}).out, "1 code(s) revoked\n");
    // The count is of codes changed by this call, so revoking the same one again reports 0.
    EXPECT_EQ(admin({"revoke", "--code", code}).out, "0 code(s) revoked\n");

    server.signal(SIGTERM);
    // Exit status 0 means the service handled the signal and ended by itself.
    EXPECT_EQ(server.wait(std::chrono::seconds(10)), 0);
    EXPECT_NE(ReadFile(log).find("\"event\":\"stopped\""), std::string::npos);
}

// SIGTERM while a redemption is still arriving: the service stops taking
// connections but answers it, and records it, before it exits.
TEST_F(EndToEnd, StopSignalLetsARequestInFlightFinish) {
    ASSERT_EQ(admin({"client", "kelvoralocal000001", "ab12c"}).status, 0);
    ASSERT_EQ(admin({"activity", "B", "act-b"}).status, 0);
    const Ran issued = admin({"issue", "B", "--expires", "2099-01-01"});
    ASSERT_EQ(issued.status, 0) << issued.err;
    const std::string code = issued.out.substr(0, issued.out.find('\n'));

    const fs::path log = dir_ / "server.log";
    testing::Process server(
        {KELVORA_SERVER, "--db", db_, "serve", "--port", "0", "--cert",
         (dir_ / "tls" / "server.pem").string(), "--key", (dir_ / "tls" / "server.key").string()},
        dir_ / "server.out", log);
    const int port = testing::ListeningPort(log, server);
    ASSERT_GT(port, 0) << ReadFile(log);

    // Real time, because the service runs here on its own clock. The one value goes into both the
    // body and the signature, which must agree.
    const auto ts = static_cast<int32_t>(std::time(nullptr));
    const std::string request =
        testing::PostRequest(BuildGiftCodeBody("kelvoralocal000001", code, "late-hero", "ab12c", ts,
                                               GetSign(ts, "ab12c", "kelvoralocal000001")));
    // The first bytes trickle for some 4 s, each well inside the read timeout,
    // so the signal below lands while the request is being read.
    testing::Exchange answer;
    // 20 bytes at 200 ms each take about 4 s, and the signal after 1.5 s falls among them. The
    // thread writes answer and the test reads it only after the join, so no lock is needed.
    std::thread client([&] {
        answer = testing::Send(port, (dir_ / "tls" / "ca.pem").string(), request,
                               {true, std::chrono::milliseconds(200), 20});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    server.signal(SIGTERM);
    client.join();

    EXPECT_EQ(answer.status, 200) << answer.raw;
    EXPECT_NE(answer.body.find("act-b"), std::string::npos) << answer.body;
    EXPECT_EQ(server.wait(std::chrono::seconds(20)), 0);
    const std::string lines = ReadFile(log);
    const size_t stopping = lines.find("\"event\":\"stopping\"");
    ASSERT_NE(stopping, std::string::npos) << lines;
    // The search begins at the "stopping" line, so a redemption logged before the signal does not
    // count and the test fails instead of passing on bad timing.
    EXPECT_NE(lines.find("\"event\":\"redeemed\"", stopping), std::string::npos)
        << "the redemption was not in flight across the signal:\n"
        << lines;
    // Asked of a new process after the service has exited, so the row must have reached the
    // database file.
    EXPECT_NE(admin({"redemptions", "--code", code}).out.find(",late-hero,act-b,"),
              std::string::npos);
}

}  // namespace
}  // namespace kelvora::server
