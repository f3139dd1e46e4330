/*
 * Keeps a store account on the device: login makes one from random digits, saves it in the
 * preference store and reuses it on later logins. A separate flag marks the session, so logout
 * hides the account from currentAccount without erasing it. init must run before currentAccount or
 * login, which otherwise throw. The compliance half holds a prepared answer and hands it to its
 * callback during startup.
 */
#include "economy/platform/StoreAccount.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Preferences.h"
#include "engine/Random.h"

namespace kelvora {
namespace {

constexpr const char* kUnionIdKey = "store.account.unionId";
constexpr const char* kOpenIdKey = "store.account.openId";
constexpr const char* kNameKey = "store.account.name";
constexpr const char* kLoggedInKey = "store.account.loggedIn";

// Joins eight draws, each padded to at least four hex digits, so a draw of 0x2f adds 002f.
std::string hexId(Random& random) {
    std::string id;
    for (int i = 0; i < 8; ++i) {
        id += fmt::format("{:04x}", random.rangeInt(0, 0x10000));
    }
    return id;
}

}  // namespace

LocalStoreAccountProvider::LocalStoreAccountProvider(Preferences& store, Random& random)
    : store_(store), random_(random) {}

void LocalStoreAccountProvider::init(const StoreSdkSettings& /*settings*/) {
    initialized_ = true;
}

// All three strings must be present and both ids non-empty, but an empty name passes. On none,
// login makes a new account and overwrites all three keys.
std::optional<StoreAccount> LocalStoreAccountProvider::stored() const {
    auto unionId = store_.getString(kUnionIdKey);
    auto openId = store_.getString(kOpenIdKey);
    auto name = store_.getString(kNameKey);
    if (!unionId || !openId || !name || unionId->empty() || openId->empty()) {
        return std::nullopt;
    }
    return StoreAccount{std::move(*unionId), std::move(*openId), std::move(*name)};
}

void LocalStoreAccountProvider::currentAccount(
    std::function<void(std::optional<StoreAccount>)> done) {
    if (!initialized_) {
        throw std::logic_error("store SDK used before init");
    }
    done(store_.getInt(kLoggedInKey, 0) == 1 ? stored() : std::nullopt);
}

void LocalStoreAccountProvider::login(const std::vector<std::string>& /*scopes*/,
                                      std::function<void(LoginResult)> done) {
    if (!initialized_) {
        throw std::logic_error("store SDK used before init");
    }
    auto account = stored();
    if (!account) {
        account = StoreAccount{};
        account->unionId = hexId(random_);
        account->openId = hexId(random_);
        account->name = fmt::format("玩家{:04d}", random_.rangeInt(0, 10000));
        store_.setString(kUnionIdKey, account->unionId);
        store_.setString(kOpenIdKey, account->openId);
        store_.setString(kNameKey, account->name);
    }
    // The flag is set after the strings and before the callback, so currentAccount called from
    // inside done already finds the account.
    store_.setInt(kLoggedInKey, 1);
    done(LoginResult{LoginOutcome::Success, std::move(account), {}});
}

void LocalStoreAccountProvider::logout() {
    store_.setInt(kLoggedInKey, 0);
}

void LocalComplianceService::startup(const std::string& unionId) {
    // The id is recorded even when no callback is set.
    checked_.push_back(unionId);
    if (callback_) {
        callback_(code_, message_);
    }
}

// Changes only later answers; it does not call back.
void LocalComplianceService::setAnswer(int32_t code, std::string message) {
    code_ = code;
    message_ = std::move(message);
}

nlohmann::json toJson(const StoreAccount& account) {
    return {{"unionId", account.unionId}, {"openId", account.openId}, {"name", account.name}};
}

}  // namespace kelvora
