#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvora {

class Preferences;
class Random;

// The logged-in store account, as the game reads it.
struct StoreAccount {
    std::string unionId;
    std::string openId;
    std::string name;
    bool operator==(const StoreAccount&) const = default;
};

// What the store SDK is started with. The token is a secret: never log it.
struct StoreSdkSettings {
    std::string clientId;
    std::string clientToken;
    bool logging = true;
    std::string region = "CN";
    std::string language = "zh_CN";
};

enum class LoginOutcome { Success, Cancelled, Failed };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failed;
    std::optional<StoreAccount> account;  // set on Success
    std::string error;                    // set on Failed
};

// The store platform's account side. Callbacks run on the main thread, either
// before the call returns or on a later frame; callers handle both.
class StoreAccountProvider {
  public:
    virtual ~StoreAccountProvider() = default;
    virtual void init(const StoreSdkSettings& settings) = 0;
    // The account already logged in at the store, or none.
    virtual void currentAccount(std::function<void(std::optional<StoreAccount>)> done) = 0;
    virtual void login(const std::vector<std::string>& scopes,
                       std::function<void(LoginResult)> done) = 0;
    virtual void logout() = 0;
};

// The minor-protection check: it answers through the registered callback with
// a code (500 admits the player) and a message.
class ComplianceService {
  public:
    using Callback = std::function<void(int32_t code, const std::string& message)>;
    virtual ~ComplianceService() = default;
    virtual void setCallback(Callback callback) = 0;
    virtual void startup(const std::string& unionId) = 0;
    virtual void exit() = 0;
};

inline constexpr int32_t kComplianceAdmitted = 500;

// A store account that lives on this device, for builds without a store: the
// account is made once from the given random source and kept in `store`.
// Give it a preference store of its own, not the game's: a new save clears
// the game's preferences, and the account must outlive that.
class LocalStoreAccountProvider final : public StoreAccountProvider {
  public:
    LocalStoreAccountProvider(Preferences& store, Random& random);
    void init(const StoreSdkSettings& settings) override;
    void currentAccount(std::function<void(std::optional<StoreAccount>)> done) override;
    void login(const std::vector<std::string>& scopes,
               std::function<void(LoginResult)> done) override;
    // Ends the session; the device account itself is kept for the next login.
    void logout() override;
    bool initialized() const { return initialized_; }

  private:
    std::optional<StoreAccount> stored() const;
    Preferences& store_;
    Random& random_;
    bool initialized_ = false;
};

// Admits every player unless told otherwise, so tests and QA can try the
// refusal paths.
class LocalComplianceService final : public ComplianceService {
  public:
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void startup(const std::string& unionId) override;
    void exit() override { ended_ = true; }

    void setAnswer(int32_t code, std::string message);
    const std::vector<std::string>& checkedAccounts() const { return checked_; }
    bool ended() const { return ended_; }

  private:
    Callback callback_;
    int32_t code_ = kComplianceAdmitted;
    std::string message_;
    std::vector<std::string> checked_;
    bool ended_ = false;
};

nlohmann::json toJson(const StoreAccount& account);

// The account the start scene logged in with, handed to the main scene as a
// read-only service (scene.provide<const LoggedInAccount>); none when the
// store gave no account.
struct LoggedInAccount {
    std::optional<StoreAccount> account;
};

// The clock-integrity check: a yes/no answer. The local build has no network
// clock to compare with, so it admits.
class ClockIntegrity {
  public:
    virtual ~ClockIntegrity() = default;
    virtual bool admit() { return true; }
};

}  // namespace kelvora
