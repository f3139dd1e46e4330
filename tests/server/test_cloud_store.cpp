/*
 * Checks what a CloudStore keeps, hands back and drops, running the same assertions on SQLite and
 * PostgreSQL. The test parameter names the engine; SetUp turns it into a fresh address, may skip
 * there, and seeds two accounts so that tests can look for leaks from one into the other. Times
 * are passed in as plain numbers, so expiry and history are tested without a clock. Uploads go
 * through the version helper, which pairs the save bytes with a summary read from them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CloudFixtures.h"
#include "Engines.h"
#include "Store.h"
#include "cloud/CloudStore.h"

namespace kelvora::server {
namespace {

using testing::MakeSave;

constexpr int64_t kDay = 86'400;

class CloudStoreContract : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        dir_ = testing::MakeTempDir("kelvora-cloud-store");
        address_ = testing::FreshStoreAddress(GetParam(), dir_);
        // On a skip the pointers below are still null. TearDown copes with that, since resetting
        // an empty unique_ptr does nothing.
        KELVORA_SKIP_WITHOUT(address_);
        schema_ = OpenStore(address_);
        store_ = OpenCloudStore(address_);
        store_->createAccount("acct1", "dev1", "hash1", 100);
        store_->createAccount("acct2", "dev2", "hash2", 100);
    }
    void TearDown() override {
        store_.reset();
        schema_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The store takes bytes and summary side by side, so the summary is computed here from those
    // same bytes; conflicts are then judged on what was really uploaded.
    NewVersion version(int64_t base, const testing::SaveShape& shape) {
        NewVersion v;
        v.base = base;
        v.bytes = MakeSave(shape);
        v.summary = SummariseSave(std::span(v.bytes.data(), v.bytes.size()));
        return v;
    }
    std::filesystem::path dir_;
    std::string address_;
    std::unique_ptr<Store> schema_;
    std::unique_ptr<CloudStore> store_;
};

TEST_P(CloudStoreContract, DevicesAndSingleUseLinkCodes) {
    // Fatal, because the next line dereferences the result, which must not be done when it is
    // empty.
    ASSERT_TRUE(store_->device("hash1"));
    EXPECT_EQ(store_->device("hash1")->accountId, "acct1");
    EXPECT_FALSE(store_->device("nohash"));

    // Expiry is exclusive: a code that ends at 1600 is refused at 1600, and the one added below
    // with the same end still works at 1599.
    store_->addLinkCode("acct1", "code1", 1000, 1600);
    EXPECT_FALSE(store_->useLinkCode("code1", "late", "hlate", 1600)) << "expired at 10 minutes";
    store_->addLinkCode("acct1", "code2", 1000, 1600);
    EXPECT_EQ(store_->useLinkCode("code2", "dev3", "hash3", 1599), "acct1");
    EXPECT_FALSE(store_->useLinkCode("code2", "dev4", "hash4", 1599)) << "used once only";
    // Using up the code and adding the device stand or fall together: the second try must not
    // leave hash4 behind.
    EXPECT_FALSE(store_->device("hash4")) << "a refused code adds no device";
    ASSERT_TRUE(store_->device("hash3"));
    EXPECT_EQ(store_->device("hash3")->accountId, "acct1");

    EXPECT_TRUE(store_->removeDevice("dev3"));
    EXPECT_FALSE(store_->device("hash3"));
    EXPECT_FALSE(store_->removeDevice("dev3"));
}

TEST_P(CloudStoreContract, UploadsKeepBytesSummariesAndReportAFartherNewest) {
    const CloudDevice phone{"acct1", "dev1"};
    const CloudDevice tablet{"acct1", "dev3"};
    // dev3 exists only once this code is used, so the tablet has to join before it uploads.
    store_->addLinkCode("acct1", "c", 0, 100);
    ASSERT_TRUE(store_->useLinkCode("c", "dev3", "hash3", 1));

    const NewVersion first = version(0, {.rebirths = 2, .level = 40});
    const UploadOutcome a = store_->upload(phone, first, 1000, {});
    ASSERT_TRUE(a.stored);
    EXPECT_FALSE(a.fartherNewest) << "nothing was there before";
    // The tablet has not synced and is behind: a conflict, stored anyway.
    const UploadOutcome b =
        store_->upload(tablet, version(0, {.rebirths = 1, .level = 90, .name = "平板"}), 1001, {});
    // The tablet's base is 0 while the newest version is the phone's, and 1 rebirth at level 90 is
    // behind 2 rebirths at level 40. Both conditions are needed for a report, which names the
    // version that is farther along. The upload itself still goes in.
    ASSERT_TRUE(b.stored);
    ASSERT_TRUE(b.fartherNewest);
    EXPECT_EQ(b.fartherNewest->id, a.version.id);
    EXPECT_EQ(b.fartherNewest->summary.rebirths, 2);
    // Based on the newest: no conflict whatever the progress.
    const UploadOutcome c = store_->upload(phone, version(b.version.id, {.level = 1}), 1002, {});
    // Level 1 with no rebirths is behind the tablet's save, but its base is that very version, so
    // the player went there knowingly.
    EXPECT_FALSE(c.fartherNewest);
    // Not based on the newest but farther along: no conflict either.
    const UploadOutcome d = store_->upload(phone, version(a.version.id, {.rebirths = 3}), 1003, {});
    // The base is two versions old, yet 3 rebirths beat the newest save's none, so nothing farther
    // along is being covered.
    EXPECT_FALSE(d.fartherNewest);

    const auto list = store_->versions("acct1");
    ASSERT_EQ(list.size(), 4U);
    // The order is d, c, b, a, which puts the tablet's upload at index 2.
    EXPECT_EQ(list[0].id, d.version.id) << "newest first";
    EXPECT_EQ(list[2].summary.name, "平板");
    EXPECT_EQ(list[2].deviceId, "dev3");
    const auto down = store_->download("acct1", a.version.id);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->second, first.bytes) << "byte for byte";
    EXPECT_EQ(down->first.summary.level, 40);
    // The id is real, but a download is bound to the account that asks.
    EXPECT_FALSE(store_->download("acct2", a.version.id)) << "another account's version";
    EXPECT_TRUE(store_->versions("acct2").empty());
    EXPECT_EQ(store_->usedBytes("acct1"),
              list[0].size + list[1].size + list[2].size + list[3].size);
}

TEST_P(CloudStoreContract, HistoryKeepsAWeekThenOneADayThenTheNewestTwenty) {
    const CloudDevice phone{"acct1", "dev1"};
    // Day 200 keeps the oldest upload, about 100 days back, at a positive time.
    const int64_t now = 200 * kDay;
    // Three a day, 100 days back to today: uploaded oldest first.
    for (int64_t day = 100; day >= 0; --day) {
        for (int64_t h = 0; h < 3; ++h) {
            // The 12-hour shift puts each day's three uploads at 12:00, 13:00 and 14:00 UTC, well
            // away from midnight, so they share a calendar day. For day 0 they are 12, 11 and 10
            // hours before now.
            const int64_t at = now - day * kDay + h * 3600 - 12 * 3600;
            ASSERT_TRUE(store_->upload(phone, version(0, {}), at, {}).stored);
        }
    }
    const auto kept = store_->versions("acct1");
    size_t week = 0;
    size_t daily = 0;
    for (const CloudVersion& v : kept) {
        const int64_t age = now - v.uploadedAt;
        EXPECT_LT(age, 90 * kDay) << "past 90 days only the newest 20 stay";
        (age < 7 * kDay ? week : daily) += 1;
    }
    // Days 0 to 6, the oldest 6 days and 12 hours back, keep all three uploads: 21. Days 7 to 89
    // keep one each: 83. Day 90 is already too old. With 104 kept, the newest-twenty rule adds
    // nothing here.
    EXPECT_EQ(week, 7U * 3) << "every version of the last week";
    EXPECT_EQ(daily, 83U) << "the newest of each day from the 8th to the 90th";

    // A fresh account of old uploads keeps its newest twenty whatever their age.
    const CloudDevice other{"acct2", "dev2"};
    // Thirty uploads within thirty seconds are all in one another's last week, so age drops none
    // of them yet. The upload at now makes them 200 days old, and what stays is that one plus the
    // newest 19.
    for (int64_t i = 0; i < 30; ++i) {
        store_->upload(other, version(0, {}), i, {});
    }
    store_->upload(other, version(0, {}), now, {});
    EXPECT_EQ(store_->versions("acct2").size(), 20U);
}

TEST_P(CloudStoreContract, OverTheQuotaNothingIsStoredAndDeletingTakesEverything) {
    const CloudDevice phone{"acct1", "dev1"};
    const NewVersion v = version(0, {});
    CloudLimits limits;
    // Room for exactly two copies, so the second upload may fill the quota to the last byte.
    // Identical bytes count again each time.
    limits.quotaBytes = static_cast<int64_t>(v.bytes.size()) * 2;
    ASSERT_TRUE(store_->upload(phone, v, 1, limits).stored);
    ASSERT_TRUE(store_->upload(phone, v, 2, limits).stored);
    EXPECT_FALSE(store_->upload(phone, v, 3, limits).stored);
    // The third upload is refused outright; older versions are not dropped to make room for it.
    EXPECT_EQ(store_->versions("acct1").size(), 2U);
    EXPECT_EQ(store_->usedBytes("acct1"), limits.quotaBytes);

    store_->addLinkCode("acct1", "c", 0, 100);
    EXPECT_TRUE(store_->deleteAccount("acct1"));
    EXPECT_FALSE(store_->device("hash1"));
    EXPECT_TRUE(store_->versions("acct1").empty());
    // Time 5 is well before the code's end at 100, so only the deletion can explain the refusal.
    EXPECT_FALSE(store_->useLinkCode("c", "d", "h", 5)) << "its link codes went too";
    EXPECT_FALSE(store_->deleteAccount("acct1"));
    EXPECT_TRUE(store_->device("hash2")) << "another account is untouched";
}

// The engine name is both the input to FreshStoreAddress and the suffix of the test's name.
// GoogleTest allows only letters, digits and underscores there, so a new entry must keep to them.
INSTANTIATE_TEST_SUITE_P(Engines, CloudStoreContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace kelvora::server
