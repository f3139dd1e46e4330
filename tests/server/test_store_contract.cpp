/*
 * Runs one set of tests against two storage engines, so both must give the same answers through
 * the Store interface. SetUp opens a fresh store and seeds one client and two activities; the
 * tests then add batches of codes, redeem or revoke them and read the results back. Redemption
 * times are integers passed in by the tests, so expiry does not depend on the clock. One test
 * reopens the store at the same address, and the last redeems from many threads at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Engines.h"
#include "Store.h"

namespace kelvora::server {
namespace {

using testing::FreshStoreAddress;
using testing::MakeTempDir;

// Expiry is exclusive: a redemption at 1999 can be granted, one at 2000 is Expired.
constexpr int64_t kExpiry = 2000;

class StoreContract : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        dir_ = MakeTempDir("kelvora-store");
        address_ = FreshStoreAddress(GetParam(), dir_);
        KELVORA_SKIP_WITHOUT(address_);
        store_ = OpenStore(address_);
        store_->putClient({"client0000000000ab", "nonce"});
        store_->putActivity({"A", "act-a"}, 1);
        store_->putActivity({"C", "act-c"}, 1);
    }
    void TearDown() override {
        // The store goes first, so that whatever it holds open under dir_ is released before the
        // directory is removed. googletest runs TearDown even after a skip in SetUp; resetting an
        // empty pointer then does nothing.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string address_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreContract, RedemptionsFollowTheCodesUsesExpiryAndRevocation) {
    store_->addBatch({"C", 2, kExpiry}, {"TWOUSES", "SECOND"}, 10);
    store_->addBatch({"A", 1, kExpiry}, {"ONCE"}, 10);
    const int64_t withdrawn = store_->addBatch({"A", 5, kExpiry}, {"BATCH1", "BATCH2"}, 10);
    store_->addBatch({"A", 5, kExpiry}, {"SINGLE"}, 10);
    EXPECT_EQ(store_->revokeCode("SINGLE", 20), 1);
    EXPECT_EQ(store_->revokeCode("SINGLE", 21), 0) << "a second revocation reaches nothing";
    // The result counts the codes newly revoked: two here, then zero because both already are.
    EXPECT_EQ(store_->revokeBatch(withdrawn, 20), 2);
    EXPECT_EQ(store_->revokeBatch(withdrawn, 21), 0);

    using O = RedeemOutcome;
    struct Step {
        const char* what;
        const char* code;
        const char* character;
        int64_t at;
        O expect;
    };
    // The steps share one store, so their order matters. TWOUSES starts with 2: c1 leaves 1, the
    // repeat by c1 takes nothing, c2 leaves 0 and c3 finds none. c2 still gets AlreadyRedeemed
    // afterwards, so a character's own redemption outranks the empty count. SECOND is tried at
    // 2000 and then at 1999, which works because the store judges by the time passed in.
    const Step steps[] = {
        {"first use", "TWOUSES", "c1", 1000, O::Granted},
        {"the same character again", "TWOUSES", "c1", 1001, O::AlreadyRedeemed},
        {"a second character", "TWOUSES", "c2", 1002, O::Granted},
        {"a third: no uses left", "TWOUSES", "c3", 1003, O::UsedUp},
        {"the character that used it, once used up", "TWOUSES", "c2", 1004, O::AlreadyRedeemed},
        {"at the expiry second", "SECOND", "c1", kExpiry, O::Expired},
        {"the second before", "SECOND", "c1", kExpiry - 1, O::Granted},
        {"unknown", "NOSUCHCODE", "c1", 1000, O::UnknownCode},
        {"SQL in the code", "' OR '1'='1", "c1", 1000, O::UnknownCode},
        {"SQL in the character", "ONCE", "x'); DELETE FROM codes; --", 1000, O::Granted},
        {"single use, second character", "ONCE", "c2", 1000, O::UsedUp},
        {"revoked code", "SINGLE", "c1", 1000, O::Revoked},
        {"revoked batch", "BATCH2", "c1", 1000, O::Revoked},
    };
    for (const Step& s : steps) {
        const RedeemResult r =
            store_->redeem({s.code, s.character, "client0000000000ab", "::1", s.at});
        EXPECT_EQ(static_cast<int>(r.outcome), static_cast<int>(s.expect)) << s.what;
        if (s.expect == O::Granted) {
            EXPECT_EQ(r.activityId, std::string(s.code) == "ONCE" ? "act-a" : "act-c") << s.what;
        }
    }

    // Five attempts on TWOUSES leave two rows, since a refusal is not recorded as a redemption.
    const auto byCode = store_->redemptionsByCode("TWOUSES");
    ASSERT_EQ(byCode.size(), 2U);
    EXPECT_EQ(byCode[0].redemption.characterId, "c1");
    EXPECT_EQ(byCode[0].redemption.at, 1000);
    EXPECT_EQ(byCode[1].redemption.characterId, "c2");
    EXPECT_EQ(byCode[1].activityId, "act-c");
    EXPECT_EQ(byCode[1].redemption.address, "::1");
    const auto byCharacter = store_->redemptionsByCharacter("c1");
    ASSERT_EQ(byCharacter.size(), 2U);
    EXPECT_EQ(byCharacter[1].redemption.code, "SECOND");
    EXPECT_EQ(store_->redemptionsByCharacter("x'); DELETE FROM codes; --").size(), 1U);
    EXPECT_EQ(store_->usesLeft("TWOUSES"), 0);
    EXPECT_EQ(store_->usesLeft("SECOND"), 1);
    // BATCH1 was revoked with its batch and still has its 5, so revocation does not touch the
    // count. An unknown code gives nullopt, distinct from the 0 of a used-up one.
    EXPECT_EQ(store_->usesLeft("BATCH1"), 5) << "a refusal uses nothing";
    EXPECT_EQ(store_->usesLeft("NOSUCHCODE"), std::nullopt);
}

TEST_P(StoreContract, ABatchIsAllOrNothingAndNamesAreUnique) {
    store_->addBatch({"C", 1, kExpiry}, {"TAKEN"}, 10);
    // FRESH stands before the clashing TAKEN, so inserting code by code without a rollback would
    // leave it behind.
    EXPECT_THROW(store_->addBatch({"C", 1, kExpiry}, {"FRESH", "TAKEN"}, 10), StoreError);
    EXPECT_EQ(store_->usesLeft("FRESH"), std::nullopt) << "the failed batch left a code behind";
    EXPECT_THROW(store_->addBatch({"K", 1, kExpiry}, {"NOACTIVITY"}, 10), StoreError)
        << "a batch of an activity that does not exist";
    // Uniqueness holds both ways: C cannot get a second id, and D cannot take the id of A.
    EXPECT_THROW(store_->putActivity({"C", "other"}, 2), StoreError);
    EXPECT_THROW(store_->putActivity({"D", "act-a"}, 2), StoreError) << "an id names one activity";
    store_->putClient({"client0000000000ab", "newer"});
    EXPECT_EQ(store_->clientNonce("client0000000000ab"), "newer");
    EXPECT_EQ(store_->clientNonce("nobody"), std::nullopt);
    ASSERT_EQ(store_->activities().size(), 2U);
    EXPECT_EQ(store_->activities()[1].activityId, "act-c");
}

TEST_P(StoreContract, ReopeningKeepsEverythingAndMigratesOnce) {
    store_->addBatch({"C", 3, kExpiry}, {"KEPT"}, 10);
    ASSERT_EQ(store_->redeem({"KEPT", "c1", "client0000000000ab", "::1", 100}).outcome,
              RedeemOutcome::Granted);
    EXPECT_EQ(store_->schemaVersion(), 2);
    // Closes the old store before the new one opens. The assignment alone would run OpenStore
    // first and have two stores open at once.
    store_.reset();
    store_ = OpenStore(address_);
    EXPECT_EQ(store_->schemaVersion(), 2);
    EXPECT_EQ(store_->usesLeft("KEPT"), 2);
    EXPECT_EQ(store_->redeem({"KEPT", "c1", "client0000000000ab", "::1", 101}).outcome,
              RedeemOutcome::AlreadyRedeemed);
    EXPECT_EQ(store_->clients().size(), 1U);
}

// Redemptions that meet in one transaction (many at once, the same character
// several times, two codes, one running out) count as they do one by one.
TEST_P(StoreContract, ConcurrentRedemptionsPayEachCharacterOnceAndNeverPastTheUses) {
    store_->addBatch({"C", 5, kExpiry}, {"FIVE"}, 10);
    store_->addBatch({"A", 100, kExpiry}, {"HUNDRED"}, 10);
    constexpr int kThreads = 24;
    // Threads t and t + 12 use the same character, so a character competes with itself too. 24
    // threads with 4 tries make 96 redemptions, 48 for each code.
    constexpr int kCharacters = 12;
    std::mutex mutex;
    std::map<std::string, std::map<RedeemOutcome, int>> outcomes;  // by code
    // A multiset keeps a second grant to the same character, which a set would hide.
    std::map<std::string, std::multiset<std::string>> granted;     // characters, by code
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string character = "c" + std::to_string(t % kCharacters);
            for (int i = 0; i < 4; ++i) {
                const std::string code = (i + t) % 2 == 0 ? "FIVE" : "HUNDRED";
                const RedeemResult r =
                    store_->redeem({code, character, "client0000000000ab", "::1", 1000});
                // Locked after redeem returns: the mutex guards the two maps, and the store calls
                // stay free to overlap.
                std::lock_guard lock(mutex);
                ++outcomes[code][r.outcome];
                if (r.outcome == RedeemOutcome::Granted) {
                    granted[code].insert(character);
                    EXPECT_EQ(r.activityId, code == "FIVE" ? "act-c" : "act-a");
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    using O = RedeemOutcome;
    EXPECT_EQ(outcomes["FIVE"][O::Granted], 5);
    EXPECT_EQ(outcomes["HUNDRED"][O::Granted], kCharacters) << "each character once";
    EXPECT_EQ(outcomes["HUNDRED"][O::UsedUp], 0);
    for (auto& [code, characters] : granted) {
        EXPECT_EQ(std::set<std::string>(characters.begin(), characters.end()).size(),
                  characters.size())
            << code << " paid a character twice";
        EXPECT_EQ(store_->redemptionsByCode(code).size(), characters.size()) << code;
    }
    // Of the 48 tries on FIVE, 5 are granted, so the other 43 must be one of these two refusals.
    EXPECT_EQ(outcomes["FIVE"][O::Granted] + outcomes["FIVE"][O::AlreadyRedeemed] +
                  outcomes["FIVE"][O::UsedUp],
              kThreads * 2);
    EXPECT_EQ(store_->usesLeft("FIVE"), 0);
    EXPECT_EQ(store_->usesLeft("HUNDRED"), 100 - kCharacters);
}

// The engine name also becomes the test name's suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engines, StoreContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace kelvora::server
