#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/SaveSummary.h"

namespace kelvora::server {

// A linked device as its secret finds it.
struct CloudDevice {
    std::string accountId;
    std::string deviceId;
};

struct CloudVersion {
    int64_t id = 0;
    std::string deviceId;
    int64_t base = 0;  // the version the device had last synced; 0: none
    int64_t uploadedAt = 0;
    int64_t size = 0;
    int64_t restoredFrom = 0;  // 0 unless a restore copied it
    SaveSummary summary;
};

// How long versions are kept: every one for `allDays`, then the newest of
// each UTC day until `dailyDays`, and the `newest` latest whatever their age.
struct HistoryPolicy {
    int64_t allDays = 7;
    int64_t dailyDays = 90;
    size_t newest = 20;
};

struct CloudLimits {
    int64_t quotaBytes = int64_t{64} << 20;  // per account, after the history's pruning
    HistoryPolicy history;
};

struct NewVersion {
    int64_t base = 0;
    std::string bytes;
    SaveSummary summary;
    int64_t restoredFrom = 0;
};

struct UploadOutcome {
    bool stored = false;  // false: over the quota, nothing stored
    CloudVersion version;
    // Set when the account's newest version was not the device's base and
    // is farther along than the upload: both stay in the history.
    std::optional<CloudVersion> fartherNewest;
};

// The cloud saves' persistence. Every method is one transaction; secrets
// and link codes reach it only as hashes.
class CloudStore {
  public:
    virtual ~CloudStore() = default;

    virtual void createAccount(const std::string& accountId, const std::string& deviceId,
                               const std::string& secretHash, int64_t now) = 0;
    virtual std::optional<CloudDevice> device(const std::string& secretHash) = 0;
    // Also forgets the account's codes that are used or expired by `now`.
    virtual void addLinkCode(const std::string& accountId, const std::string& codeHash, int64_t now,
                             int64_t expiresAt) = 0;
    // Spends a live link code and adds the device to its account; none when
    // the code is unknown, used or expired (nothing changes then).
    virtual std::optional<std::string> useLinkCode(const std::string& codeHash,
                                                   const std::string& deviceId,
                                                   const std::string& secretHash, int64_t now) = 0;
    // Stores a version (then prunes the history) unless the account would
    // be over its quota.
    virtual UploadOutcome upload(const CloudDevice& device, const NewVersion& version, int64_t now,
                                 const CloudLimits& limits) = 0;
    // Newest first.
    virtual std::vector<CloudVersion> versions(const std::string& accountId) = 0;
    virtual int64_t usedBytes(const std::string& accountId) = 0;
    // The version and its bytes, when it is one of the account's.
    virtual std::optional<std::pair<CloudVersion, std::string>> download(
        const std::string& accountId, int64_t versionId) = 0;
    virtual bool removeDevice(const std::string& deviceId) = 0;
    // The account, its devices, link codes and versions.
    virtual bool deleteAccount(const std::string& accountId) = 0;
};

// On the store's database (sqlite:FILE or postgresql://…), whose schema the
// Store opened before has brought up to date.
std::unique_ptr<CloudStore> OpenCloudStore(const std::string& address);

}  // namespace kelvora::server
