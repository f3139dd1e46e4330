/*
 * Plays one player's cloud save story through the real programs: a service process and one
 * kelvora-sim process per step. The phone links first and hands a code to the tablet, both upload,
 * the tablet sees a conflict and then restores the phone's version. Each step builds on what
 * earlier ones left in the device folders and in the service's database, so their order matters.
 * The last part stops the service and checks that the local save is untouched.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Support.h"

namespace kelvora::server {
namespace {

namespace fs = std::filesystem;
using testing::Ran;
using testing::ReadFile;

// Two data folders are two devices of one player, each a kelvora-sim run
// against a running service.
TEST(CloudEndToEnd, TwoDevicesLinkUploadMeetAConflictAndRestore) {
    const fs::path dir = testing::MakeTempDir("kelvora-cloud-e2e");
    testing::MakeLocalCa(dir / "tls");
    const std::string db = "sqlite:" + (dir / "cloud.db").string();
    const fs::path log = dir / "server.log";
    auto server = std::make_unique<testing::Process>(
        std::vector<std::string>{KELVORA_SERVER, "--db", db, "serve", "--host", "127.0.0.1",
                                 "--port", "0", "--cert", (dir / "tls" / "server.pem").string(),
                                 "--key", (dir / "tls" / "server.key").string()},
        dir / "server.out", log);
    const int port = testing::ListeningPort(log, *server);
    ASSERT_GT(port, 0) << ReadFile(log);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a sim run reads it. The port is known only now, which is why the settings are written
    // after the service has started.
    std::ofstream(dir / "build-settings")
        << "cloud.url = https://127.0.0.1:" << port
        << "\ncloud.ca_file = " << (dir / "tls" / "ca.pem").string() << '\n';
    std::ofstream(dir / "rebirths.qa") << "set /zhuanShengData/reincarnationCnt 3\n";
    std::ofstream(dir / "check.qa") << "get /zhuanShengData/reincarnationCnt\n";

    // Each call is a new process, so a device remembers only what is in its data folder. The clock
    // is the same for every run.
    const auto sim = [&](const std::string& device, std::vector<std::string> args) {
        std::vector<std::string> argv = {KELVORA_SIM,
                                         "--data-dir",
                                         (dir / device).string(),
                                         "--build-settings",
                                         (dir / "build-settings").string(),
                                         "--clock",
                                         "2027-01-05T10:00:00"};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing::Run(argv, dir);
    };
    // The view is the last line the operation prints.
    const auto view = [](const Ran& r) {
        // Cutting the final newline lets rfind find the one before the last line. If there is only
        // one line, rfind gives npos, and adding 1 wraps to 0, which takes the whole text. Text
        // that is not JSON gives a discarded value instead of an exception.
        const std::string out = r.out.substr(0, r.out.size() - 1);
        return nlohmann::json::parse(out.substr(out.rfind('\n') + 1), nullptr, false);
    };

    const Ran linked = sim("phone", {"--cloud-link"});
    ASSERT_EQ(linked.status, 0) << linked.err;
    const std::string account = view(linked)["account"];
    ASSERT_TRUE(fs::exists(dir / "phone" / "myData.kelvora"));
    EXPECT_NE(ReadFile(dir / "phone" / "prefs.json").find("cloud.secret"), std::string::npos)
        << "the secret is kept in the preferences";
    const Ran code = sim("phone", {"--cloud-link-code"});
    ASSERT_EQ(code.status, 0) << code.err;
    const Ran joined = sim("tablet", {"--cloud-link", view(code)["link_code"]});
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_EQ(view(joined)["account"], account);
    // The tablet has already used this code, so a third device must be turned away with the same
    // code.
    const Ran reused = sim("laptop", {"--cloud-link", view(code)["link_code"]});
    EXPECT_EQ(reused.status, 1);
    EXPECT_NE(reused.err.find("关联码无效、已用过或已过期"), std::string::npos) << reused.err;

    // The phone gets farther and uploads; the tablet, behind, uploads after.
    ASSERT_EQ(sim("phone", {"--script", (dir / "rebirths.qa").string()}).status, 0);
    const Ran phoneUp = sim("phone", {"--cloud-upload"});
    ASSERT_EQ(phoneUp.status, 0) << phoneUp.err;
    EXPECT_FALSE(view(phoneUp).contains("conflict"));
    // The tablet never ran the rebirths script, so it offers 0 against the phone's 3. A conflict
    // is no failure: the run exits with 0 and its upload is stored too, hence the two versions
    // listed below.
    const Ran tabletUp = sim("tablet", {"--cloud-upload"});
    ASSERT_EQ(tabletUp.status, 0) << tabletUp.err;
    ASSERT_TRUE(view(tabletUp).contains("conflict")) << tabletUp.out;
    EXPECT_EQ(view(tabletUp)["conflict"]["newest"]["rebirths"], 3);
    EXPECT_EQ(view(tabletUp)["conflict"]["uploaded"]["rebirths"], 0);

    const Ran listed = sim("tablet", {"--cloud-list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    ASSERT_EQ(view(listed)["versions"].size(), 2U) << listed.out;
    // The list runs from newest to oldest: the tablet uploaded last and is at index 0, the phone's
    // version at index 1. The check for three rebirths after the restore depends on this order.
    const int64_t phoneVersion = view(listed)["versions"][1]["id"];

    const Ran restored = sim("tablet", {"--cloud-restore", std::to_string(phoneVersion)});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_NE(restored.out.find("转生：3次"), std::string::npos) << restored.out;
    size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(dir / "tablet")) {
        kept +=
            entry.path().filename().string().starts_with("myData.kelvora.before-cloud-") ? 1 : 0;
    }
    EXPECT_EQ(kept, 1U) << "the tablet's own save is kept first";
    const Ran check = sim("tablet", {"--script", (dir / "check.qa").string()});
    EXPECT_EQ(check.out, "3\n") << "the phone's three rebirths are the tablet's now";

    // With the service gone, an upload says so and the save stays as it was.
    server->signal(SIGTERM);
    // The service must have exited before the next run, or that run could still reach it and
    // succeed.
    server->wait(std::chrono::seconds(10));
    const std::string before = ReadFile(dir / "tablet" / "myData.kelvora");
    const Ran offline = sim("tablet", {"--cloud-list"});
    EXPECT_EQ(offline.status, 1);
    EXPECT_NE(offline.err.find("无法连接云存档服务"), std::string::npos) << offline.err;
    EXPECT_EQ(ReadFile(dir / "tablet" / "myData.kelvora"), before);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvora::server
