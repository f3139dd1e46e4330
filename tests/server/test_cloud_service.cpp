/*
 * Sends JSON requests through CloudService::handle and checks the status, error word and body of
 * each reply, with a real SQLite file underneath. The fixture opens two handles on that one file,
 * a Store and a CloudStore, and builds the service on the second with a clock that tests move by
 * hand. A request usually starts from link/new, whose secret then opens upload, list, download,
 * restore and account/delete. Where a refusal must leave nothing behind, the test also asks the
 * CloudStore directly. The conflict-order test at the end needs no service: it compares summaries
 * taken from made saves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CloudFixtures.h"
#include "Store.h"
#include "Support.h"
#include "cloud/CloudService.h"
#include "core/save/SaveCode.h"
#include "support/Records.h"

namespace kelvora::server {
namespace {

using nlohmann::json;
using testing::MakeSave;
using testing::SaveShape;

// Encodes whatever bytes it is given without judging them, which is what lets the refusal table
// send damaged, newer and oversize saves in the same text form as good ones.
std::string Code(const std::string& bytes) {
    return EncodeSaveCode(std::span(bytes.data(), bytes.size()));
}

class CloudServiceTest : public ::testing::Test {
  protected:
    // The Store is opened on the database before the CloudStore and stays open for the whole test,
    // though no test calls it directly.
    void SetUp() override {
        dir_ = testing::MakeTempDir("kelvora-cloud");
        const std::string db = "sqlite:" + (dir_ / "cloud.db").string();
        schema_ = OpenStore(db);
        store_ = OpenCloudStore(db);
        CloudOptions options;
        // 65,536 bytes. RefusedRequestsStoreNothing sends 65,537 to land just past it.
        options.maxSaveBytes = 64 * 1024;
        // High enough that the refusal table, which comes from a single address, gets each row's
        // own error and not a 429. The throttle has its own test with a limit of 3.
        options.throttle.failures = 1000;
        // The clock lambda captures the fixture and reads now_ whenever the service asks, so
        // assigning to now_ moves time for a service that is already built.
        service_ = std::make_unique<CloudService>(
            *store_, log_, [this] { return now_; }, options);
    }
    // The service goes first because it was built on *store_. Both database handles are closed
    // before the directory holding their file is removed.
    void TearDown() override {
        service_.reset();
        store_.reset();
        schema_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Dumps the body to text so that the service's own parsing is exercised too. The address is
    // fixed; a test that needs another address, or text that is not valid JSON, calls handle
    // itself.
    Reply call(const std::string& endpoint, const json& body) {
        return service_->handle(endpoint, body.dump(), "127.0.0.1");
    }
    // Opens a new account and returns its first device's reply, with "account" and "secret". The
    // check is EXPECT and not ASSERT because GoogleTest's fatal assertions return without a value,
    // so they cannot be used in a function that returns one.
    json link() {
        const Reply r = call("link/new", json::object());
        EXPECT_EQ(r.status, 200);
        return r.body;
    }
    std::filesystem::path dir_;
    Log log_{[](const std::string&) {}};
    // Unix time in seconds. It moves only when a test changes it, so nothing expires through a
    // slow run.
    int64_t now_ = 1'800'000'000;
    std::unique_ptr<Store> schema_;
    std::unique_ptr<CloudStore> store_;
    // Declared after store_ because members are destroyed in reverse order: the service would
    // still go before its store if TearDown had not run.
    std::unique_ptr<CloudService> service_;
};

TEST_F(CloudServiceTest, SecondDeviceLinksByCodeAndSeesTheSameHistory) {
    const json phone = link();
    const std::string secret = phone["secret"];
    EXPECT_GE(secret.size(), 32U) << "at least 128 bits, as hex";
    // Asking for a code takes a linked device's secret, while joining takes the code alone, so the
    // code is all the second device has to prove itself with.
    const Reply code = call("link/code", {{"secret", secret}});
    ASSERT_EQ(code.status, 200) << code.body;
    const Reply tablet = call("link/join", {{"code", code.body["code"]}});
    ASSERT_EQ(tablet.status, 200) << tablet.body;
    EXPECT_EQ(tablet.body["account"], phone["account"]);
    EXPECT_NE(tablet.body["secret"], phone["secret"]) << "a secret per device";

    const std::string save = MakeSave({.rebirths = 4, .level = 77, .name = "甲"});
    // Base 0 says the upload builds on no earlier version, which is true for the first one.
    const Reply up = call("upload", {{"secret", secret}, {"base", 0}, {"save", Code(save)}});
    ASSERT_EQ(up.status, 200) << up.body;
    EXPECT_EQ(up.body["version"]["summary"]["rebirths"], 4);
    // Listed with the tablet's secret though the phone uploaded: history belongs to the account,
    // not to the device.
    const Reply list = call("list", {{"secret", tablet.body["secret"]}});
    ASSERT_EQ(list.body["versions"].size(), 1U);
    const Reply down = call(
        "download", {{"secret", tablet.body["secret"]}, {"version", up.body["version"]["id"]}});
    ASSERT_EQ(down.status, 200);
    // Compares the decoded file and not the code text, so what must survive the round trip is the
    // save's bytes, however the text was encoded.
    EXPECT_EQ(DecodeSaveCode(down.body["save"].get<std::string>()).file,
              std::vector<char>(save.begin(), save.end()));

    // A restore makes an old version the newest; the one it covers stays.
    call("upload",
         {{"secret", secret}, {"base", up.body["version"]["id"]}, {"save", Code(MakeSave({}))}});
    // By now a second, default save is the newest, so this restore reaches back past it to the
    // first upload.
    const Reply restored =
        call("restore", {{"secret", secret}, {"version", up.body["version"]["id"]}});
    ASSERT_EQ(restored.status, 200) << restored.body;
    EXPECT_EQ(restored.body["version"]["restored_from"], up.body["version"]["id"]);
    // Three: the first upload, the one that covered it, and the restored copy. Had the restore
    // moved or replaced a version there would be two or fewer.
    EXPECT_EQ(call("list", {{"secret", secret}}).body["versions"].size(), 3U);

    // Deleting wants the account typed back, then takes every device along.
    EXPECT_EQ(call("account/delete", {{"secret", secret}, {"confirm", "yes"}}).status, 400);
    EXPECT_EQ(call("account/delete", {{"secret", secret}, {"confirm", phone["account"]}}).status,
              200);
    // 401 and not an empty list: the tablet's secret stopped working although the phone did the
    // deleting.
    EXPECT_EQ(call("list", {{"secret", tablet.body["secret"]}}).status, 401);
}

// Every refusal leaves the store as it was: no version, device or account.
TEST_F(CloudServiceTest, RefusedRequestsStoreNothing) {
    // Two accounts, so that cross-account requests aim at something that really exists. At the end
    // mine must still have no versions and theirs exactly the one uploaded below.
    const json mine = link();
    const json theirs = link();
    const std::string secret = mine["secret"];
    const std::string good = Code(MakeSave({}));
    const Reply theirUpload =
        call("upload", {{"secret", theirs["secret"]}, {"base", 0}, {"save", good}});
    const int64_t theirVersion = theirUpload.body["version"]["id"];
    const std::string usedCode = call("link/code", {{"secret", secret}}).body["code"];
    ASSERT_EQ(call("link/join", {{"code", usedCode}}).status, 200);
    const std::string expiredCode = call("link/code", {{"secret", secret}}).body["code"];

    std::string damaged = MakeSave({});
    // XOR with a non-zero value changes the byte whatever it was and keeps the length, so the
    // damage lies in the content alone.
    damaged[damaged.size() / 2] ^= 0x5a;
    std::vector<char> newerFile;
    {
        const std::string bytes = MakeSave({});
        newerFile.assign(bytes.begin(), bytes.end());
        newerFile[8] = 9;  // the format version, behind an intact checksum
        // Without this the changed byte would no longer agree with the checksum, and the save
        // could be refused as damaged_save before its version counted.
        kelvora::testing::resealHeader(newerFile);
    }
    const std::string newer(newerFile.begin(), newerFile.end());
    // One byte over the cap, and not a save either. The expected 413, where a bad save gets 422,
    // shows that size is judged before content.
    std::string oversize(64 * 1024 + 1, 'x');
    std::string wrongSecret = secret;
    // Swaps one hex digit for a different one ('a' becomes 'b', anything else becomes 'a'), so the
    // secret surely differs yet keeps its length and form.
    wrongSecret[0] = wrongSecret[0] == 'a' ? 'b' : 'a';

    struct Case {
        const char* what;
        const char* endpoint;
        json body;
        int status;
        const char* error;
    };
    // Another account's version is answered no_such_version, the words for an id that does not
    // exist, so the reply does not reveal that the id is real.
    const Case cases[] = {
        {"a wrong secret",
         "upload",
         {{"secret", wrongSecret}, {"base", 0}, {"save", good}},
         401,
         "not_linked"},
        {"no account at all has it", "list", {{"secret", std::string(64, 'f')}}, 401, "not_linked"},
        {"a secret that is not hex", "list", {{"secret", "../../etc/passwd"}}, 401, "not_linked"},
        {"a reused link code", "link/join", {{"code", usedCode}}, 404, "bad_link_code"},
        {"an expired link code", "link/join", {{"code", expiredCode}}, 404, "bad_link_code"},
        {"a made-up link code", "link/join", {{"code", "2345-6789"}}, 404, "bad_link_code"},
        {"a damaged save",
         "upload",
         {{"secret", secret}, {"base", 0}, {"save", Code(damaged)}},
         422,
         "damaged_save"},
        {"a newer build's save",
         "upload",
         {{"secret", secret}, {"base", 0}, {"save", Code(newer)}},
         422,
         "newer_format"},
        {"not a save code",
         "upload",
         {{"secret", secret}, {"base", 0}, {"save", "hello"}},
         422,
         "damaged_save"},
        {"a save over the cap",
         "upload",
         {{"secret", secret}, {"base", 0}, {"save", Code(oversize)}},
         413,
         "too_large"},
        {"another account's version",
         "download",
         {{"secret", secret}, {"version", theirVersion}},
         404,
         "no_such_version"},
        {"restoring another account's version",
         "restore",
         {{"secret", secret}, {"version", theirVersion}},
         404,
         "no_such_version"},
        {"a path for a version",
         "download",
         {{"secret", secret}, {"version", "../1"}},
         400,
         "malformed"},
        {"a negative base",
         "upload",
         {{"secret", secret}, {"base", -1}, {"save", good}},
         400,
         "malformed"},
        {"deleting another account",
         "account/delete",
         {{"secret", secret}, {"confirm", theirs["account"]}},
         400,
         "not_confirmed"},
    };
    // Moved only after the codes were issued, so they carry the old time: 601 seconds against a
    // life of 600. The devices' secrets outlast this, since later rows with a good secret get 422
    // or 404, not 401.
    now_ += 601;  // the second code is past its 10 minutes now
    for (const Case& c : cases) {
        const Reply r = call(c.endpoint, c.body);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        // The fallback "" makes a reply with no error field, such as an unexpected success, show
        // up as a plain mismatch on that row.
        EXPECT_EQ(r.body.value("error", ""), c.error) << c.what;
    }
    // Cut-off JSON cannot come from call, which dumps a value that is already well formed.
    EXPECT_EQ(service_->handle("list", "[1, 2", "127.0.0.1").status, 400);
    EXPECT_TRUE(store_->versions(mine["account"]).empty());
    EXPECT_EQ(store_->versions(theirs["account"]).size(), 1U);
    // The wrong secret's answer is the same as no account's: nothing tells them apart.
    EXPECT_EQ(call("list", {{"secret", wrongSecret}}).body,
              call("list", {{"secret", std::string(64, 'e')}}).body);
}

TEST_F(CloudServiceTest, RefusedSecretsAndCodesAreThrottledPerAddress) {
    CloudOptions options;
    options.throttle.failures = 3;
    // A second service on the same store and clock, because the fixture's limit of 1000 would not
    // be reached here.
    CloudService strict(
        *store_, log_, [this] { return now_; }, options);
    // The three failures that fill the limit still get their ordinary 404. The fourth request is
    // identical, so only the count can turn it into a 429.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strict.handle("link/join", R"({"code": "2345-6789"})", "127.0.0.2").status, 404);
    }
    const Reply r = strict.handle("link/join", R"({"code": "2345-6789"})", "127.0.0.2");
    EXPECT_EQ(r.status, 429);
    EXPECT_GT(r.retryAfter, 0);
    EXPECT_EQ(strict.handle("link/new", "{}", "127.0.0.3").status, 200) << "per address";
}

// The order a conflict is judged by: each row's left save is farther.
TEST(CloudConflictOrder, RebirthsThenSamsaraThenStepThenLevelThenTime) {
    // In each row that has lower-ranked fields to set, they favour the save behind, so the row
    // passes only if the higher field decides. In the first, 3 rebirths at level 1 must beat 2
    // rebirths with samsara 9, level 900 and floor 50.
    struct Case {
        const char* what;
        SaveShape farther;
        SaveShape behind;
    };
    const Case cases[] = {
        {"rebirths before all",
         {.rebirths = 3, .level = 1},
         {.rebirths = 2, .samsara = 9, .level = 900, .clearedFloor = 50}},
        {"samsara before the step",
         {.rebirths = 2, .samsara = 1},
         {.rebirths = 2, .level = 900, .clearedFloor = 50}},
        {"the step before level",
         {.level = 1, .clearedFloor = 5},
         {.level = 900, .clearedFloor = 4}},
        {"level before time", {.level = 2, .savedAtUtc = 100}, {.level = 1, .savedAtUtc = 200}},
        {"the time last", {.savedAtUtc = 201}, {.savedAtUtc = 200}},
    };
    // The summaries are read from the save bytes, so a field that SummariseSave missed would fail
    // here as well as a wrong order.
    for (const Case& c : cases) {
        const std::string a = MakeSave(c.farther);
        const std::string b = MakeSave(c.behind);
        const SaveSummary sa = SummariseSave(std::span(a.data(), a.size()));
        const SaveSummary sb = SummariseSave(std::span(b.data(), b.size()));
        EXPECT_EQ(CompareProgress(sa, sb), 1) << c.what;
        // Checked in both directions: a comparison that answered 1 for any pair would pass the
        // line above and fail this one.
        EXPECT_EQ(CompareProgress(sb, sa), -1) << c.what;
    }
    const std::string same = MakeSave({.rebirths = 1});
    const SaveSummary s = SummariseSave(std::span(same.data(), same.size()));
    EXPECT_EQ(CompareProgress(s, s), 0);
}

}  // namespace
}  // namespace kelvora::server
