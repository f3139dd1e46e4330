#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora::server {

// A game build that may redeem codes: its store client id and the fixed
// nonce its requests are signed with.
struct Client {
    std::string clientId;
    std::string nonce;
};

// A gift activity (A to K) and the id the game maps to its reward.
struct Activity {
    std::string letter;
    std::string activityId;
};

struct BatchTerms {
    std::string letter;
    int32_t usesPerCode = 1;
    int64_t expiresAt = 0;  // unix seconds; the code is refused from then on
};

// One redemption as it is asked for and, once granted, as it is kept.
struct Redemption {
    std::string code;
    std::string characterId;
    std::string clientId;
    std::string address;
    int64_t at = 0;  // unix seconds
};

struct RedemptionRow {
    Redemption redemption;
    int64_t batchId = 0;
    std::string activityId;
};

enum class RedeemOutcome { Granted, UnknownCode, Revoked, Expired, AlreadyRedeemed, UsedUp };

struct RedeemResult {
    RedeemOutcome outcome = RedeemOutcome::UnknownCode;
    std::string activityId;  // set when granted
};

// A request the store cannot carry out (an unknown activity, a duplicate);
// the message is for the operator.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one persistence seam: every engine keeps the same schema and the same
// answers, and every method that changes state does so in one transaction.
// Implementations are safe to call from many threads.
class Store {
  public:
    virtual ~Store() = default;

    // The highest numbered migration applied (applied at open).
    virtual int32_t schemaVersion() = 0;

    virtual void putClient(const Client& client) = 0;
    virtual std::optional<std::string> clientNonce(const std::string& clientId) = 0;
    virtual std::vector<Client> clients() = 0;

    // Creates an activity; an existing letter or id is a StoreError.
    virtual void putActivity(const Activity& activity, int64_t now) = 0;
    virtual std::vector<Activity> activities() = 0;

    // Adds a batch with these codes, all or nothing; returns its id. A code
    // that already exists is a StoreError (the caller draws new ones).
    virtual int64_t addBatch(const BatchTerms& terms, const std::vector<std::string>& codes,
                             int64_t now) = 0;

    // Checks and records one redemption in one transaction.
    virtual RedeemResult redeem(const Redemption& request) = 0;

    virtual std::vector<RedemptionRow> redemptionsByCode(const std::string& code) = 0;
    virtual std::vector<RedemptionRow> redemptionsByCharacter(const std::string& characterId) = 0;
    // Uses left of a code (none when it does not exist).
    virtual std::optional<int32_t> usesLeft(const std::string& code) = 0;

    // How many codes the revocation reached (0: none, or already revoked).
    virtual int64_t revokeCode(const std::string& code, int64_t now) = 0;
    virtual int64_t revokeBatch(int64_t batchId, int64_t now) = 0;
};

// "sqlite:FILE" or "postgresql://…"; throws StoreError naming what is wrong
// with the address (never its password).
std::unique_ptr<Store> OpenStore(const std::string& address);

}  // namespace kelvora::server
