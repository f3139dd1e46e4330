/*
 * Keeps accounts, devices, link codes and save versions in SQL tables, with every statement run
 * inside a transaction of the engine it owns. A device is found by the hash of its secret, and the
 * account id that comes back scopes the later calls. An upload inserts its version, thins the
 * account's history and checks the quota in one transaction, so a refusal undoes all three. The
 * account's used_bytes is the total left by the last stored upload. OpenCloudStore picks the
 * engine from the address.
 */
#include <algorithm>
#include <set>

#include "Store.h"
#include "cloud/CloudStore.h"
#include "cloud/SqlEngine.h"

namespace kelvora::server {
namespace {

constexpr int64_t kDay = 86'400;
// VersionOf reads these columns by position, so the order here and its indexes must change
// together. There are 17, numbered 0 to 16, which is why download finds the bytes it appends at
// index 17.
constexpr const char* kVersionColumns =
    "id, device_id, base, uploaded_at, size, restored_from, name, level, rebirths, samsara,"
    " tower, floor, difficulty, highest_step, saved_at, saved_at_utc, created";

// Expects a row selected with kVersionColumns. Int and Text throw StoreError when a column has
// another type, so a mismatched order tends to fail loudly, except between two columns of the same
// type.
CloudVersion VersionOf(const SqlRow& r) {
    CloudVersion v;
    v.id = Int(r[0]);
    v.deviceId = Text(r[1]);
    v.base = Int(r[2]);
    v.uploadedAt = Int(r[3]);
    v.size = Int(r[4]);
    v.restoredFrom = Int(r[5]);
    SaveSummary& s = v.summary;
    s.name = Text(r[6]);
    s.level = Int(r[7]);
    s.rebirths = Int(r[8]);
    s.samsara = Int(r[9]);
    // The upload widens these three from 32 bits to int64_t for the engine, so narrowing them
    // again loses nothing it wrote.
    s.tower = static_cast<int32_t>(Int(r[10]));
    s.floor = static_cast<int32_t>(Int(r[11]));
    s.difficulty = static_cast<int32_t>(Int(r[12]));
    s.highestStep = Int(r[13]);
    s.savedAt = Text(r[14]);
    s.savedAtUtc = Int(r[15]);
    s.createdAt = Text(r[16]);
    return v;
}

// Thrown inside a transaction to undo it whole.
struct OverQuota {};

// The logic once, over either engine.
class SqlCloudStore final : public CloudStore {
  public:
    explicit SqlCloudStore(std::unique_ptr<SqlEngine> engine) : db_(std::move(engine)) {}

    void createAccount(const std::string& accountId, const std::string& deviceId,
                       const std::string& secretHash, int64_t now) override {
        // Both rows go in together, so a failed device insert leaves no account that nobody can
        // reach. The account comes first because the device row refers to it.
        db_->transact([&](SqlTx& tx) {
            tx.query("INSERT INTO cloud_accounts (id, created_at) VALUES ($1, $2)",
                     {accountId, now});
            tx.query(
                "INSERT INTO cloud_devices (id, account_id, secret_hash, created_at)"
                " VALUES ($1, $2, $3, $4)",
                {deviceId, accountId, secretHash, now});
        });
    }

    std::optional<CloudDevice> device(const std::string& secretHash) override {
        std::optional<CloudDevice> out;
        db_->read([&](SqlTx& tx) {
            // The lookup compares hashes; the secret itself is not passed to the store. An unknown
            // hash gives an empty result, not an error.
            const auto rows = tx.query(
                "SELECT account_id, id FROM cloud_devices WHERE secret_hash = $1", {secretHash});
            if (!rows.empty()) {
                out = CloudDevice{Text(rows[0][0]), Text(rows[0][1])};
            }
        });
        return out;
    }

    void addLinkCode(const std::string& accountId, const std::string& codeHash, int64_t now,
                     int64_t expiresAt) override {
        db_->transact([&](SqlTx& tx) {
            // Codes that can no longer be used are of no further interest.
            tx.query(
                "DELETE FROM cloud_link_codes WHERE account_id = $1 AND (used_at <> 0 OR"
                " expires_at <= $2)",
                {accountId, now});
            // The sweep above and useLinkCode draw the same line: a code with expires_at 1000 can
            // still be spent at 999, but at 1000 it is refused and may be deleted. Unspent codes
            // of the account stay valid beside the new one.
            tx.query(
                "INSERT INTO cloud_link_codes (code_hash, account_id, expires_at)"
                " VALUES ($1, $2, $3)",
                {codeHash, accountId, expiresAt});
        });
    }

    std::optional<std::string> useLinkCode(const std::string& codeHash, const std::string& deviceId,
                                           const std::string& secretHash, int64_t now) override {
        std::optional<std::string> account;
        // Spending the code and adding the device share a transaction, so if the insert fails the
        // code becomes usable again. A used_at of 0 marks an unspent code, so now must not be 0.
        db_->transact([&](SqlTx& tx) {
            // The update is the spend: of two devices racing, one changes the row.
            const auto rows = tx.query(
                "UPDATE cloud_link_codes SET used_at = $2 WHERE code_hash = $1 AND used_at = 0"
                " AND expires_at > $2 RETURNING account_id",
                {codeHash, now});
            // An unknown, spent or expired code all end here alike: nothing was changed, and the
            // caller gets an empty result.
            if (rows.empty()) {
                return;
            }
            account = Text(rows[0][0]);
            tx.query(
                "INSERT INTO cloud_devices (id, account_id, secret_hash, created_at)"
                " VALUES ($1, $2, $3, $4)",
                {deviceId, *account, secretHash, now});
        });
        return account;
    }

    UploadOutcome upload(const CloudDevice& device, const NewVersion& version, int64_t now,
                         const CloudLimits& limits) override {
        UploadOutcome out;
        try {
            db_->transact([&](SqlTx& tx) {
                // Locks the account's row: uploads of one account take turns.
                const auto account = tx.query(
                    "UPDATE cloud_accounts SET used_bytes = used_bytes WHERE id = $1"
                    " RETURNING used_bytes",
                    {device.accountId});
                // A device may have been looked up before its account was deleted; the missing row
                // then stops the upload before anything is inserted.
                if (account.empty()) {
                    throw StoreError("no such account");
                }
                // Read before the insert, since afterwards the newest row would be the upload
                // itself.
                const auto newest =
                    tx.query(std::string("SELECT ") + kVersionColumns +
                                 " FROM cloud_versions WHERE account_id = $1 ORDER BY id DESC"
                                 " LIMIT 1",
                             {device.accountId});
                const SaveSummary& s = version.summary;
                const auto size = static_cast<int64_t>(version.bytes.size());
                const auto id = tx.query(
                    "INSERT INTO cloud_versions (account_id, device_id, base, uploaded_at, size,"
                    " restored_from, name, level, rebirths, samsara, tower, floor, difficulty,"
                    " highest_step, saved_at, saved_at_utc, created, bytes) VALUES ($1, $2, $3,"
                    " $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18)"
                    " RETURNING id",
                    {device.accountId, device.deviceId, version.base, now, size,
                     version.restoredFrom, s.name, s.level, s.rebirths, s.samsara, int64_t{s.tower},
                     int64_t{s.floor}, int64_t{s.difficulty}, s.highestStep, s.savedAt,
                     s.savedAtUtc, s.createdAt, Blob{version.bytes}});
                // Built from the values just inserted, with only the id taken from the database.
                // The list is positional, so it must follow the field order of CloudVersion.
                out.version = {Int(id[0][0]),
                               device.deviceId,
                               version.base,
                               now,
                               size,
                               version.restoredFrom,
                               s};
                // Reports a conflict without refusing the upload. If the newest version is 9 and
                // this save was based on 7, version 9 is returned when its progress compares as
                // farther. Had the save been based on 9, its device already knew that version and
                // nothing is reported. A first upload has no prior version to compare.
                if (!newest.empty()) {
                    CloudVersion prior = VersionOf(newest[0]);
                    if (prior.id != version.base && CompareProgress(prior.summary, s) > 0) {
                        out.fartherNewest = std::move(prior);
                    }
                }
                // Thinning comes before the quota check, so old versions can make room for the new
                // one. With a quota of 100, 90 stored and an upload of 20, dropping 15 leaves 95
                // and the upload fits. A total equal to the quota is accepted.
                const int64_t used = prune(tx, device.accountId, now, limits.history);
                if (used > limits.quotaBytes) {
                    throw OverQuota{};
                }
                // Writes the total counted by prune instead of adding the new size to the old
                // figure, so the deletions are included and an earlier error in the figure does
                // not carry on.
                tx.query("UPDATE cloud_accounts SET used_bytes = $2 WHERE id = $1",
                         {device.accountId, used});
            });
            // Reached only after transact has returned, so it is set once the commit has
            // succeeded.
            out.stored = true;
        } catch (const OverQuota&) {
            // The body had already filled in the version, and perhaps the farther one, before it
            // threw. Resetting keeps the caller from seeing an id whose row was rolled back.
            out = UploadOutcome{};
        }
        return out;
    }

    std::vector<CloudVersion> versions(const std::string& accountId) override {
        std::vector<CloudVersion> out;
        db_->read([&](SqlTx& tx) {
            // Newest first, and without the save bytes, which only download selects, so a listing
            // stays small.
            for (const SqlRow& r :
                 tx.query(std::string("SELECT ") + kVersionColumns +
                              " FROM cloud_versions WHERE account_id = $1 ORDER BY id DESC",
                          {accountId})) {
                out.push_back(VersionOf(r));
            }
        });
        return out;
    }

    int64_t usedBytes(const std::string& accountId) override {
        int64_t used = 0;
        db_->read([&](SqlTx& tx) {
            const auto rows =
                tx.query("SELECT used_bytes FROM cloud_accounts WHERE id = $1", {accountId});
            // Reads the stored figure without summing the versions; an unknown account counts as
            // 0.
            used = rows.empty() ? 0 : Int(rows[0][0]);
        });
        return used;
    }

    std::optional<std::pair<CloudVersion, std::string>> download(const std::string& accountId,
                                                                 int64_t versionId) override {
        std::optional<std::pair<CloudVersion, std::string>> out;
        db_->read([&](SqlTx& tx) {
            // The account is part of the condition, so an id that belongs to another account gives
            // the same empty result as one that does not exist.
            const auto rows = tx.query(std::string("SELECT ") + kVersionColumns +
                                           ", bytes FROM cloud_versions WHERE id = $1 AND"
                                           " account_id = $2",
                                       {versionId, accountId});
            if (!rows.empty()) {
                out.emplace(VersionOf(rows[0]), Bytes(rows[0][17]));
            }
        });
        return out;
    }

    bool removeDevice(const std::string& deviceId) override {
        bool removed = false;
        db_->transact([&](SqlTx& tx) {
            // RETURNING yields one row for a deleted device and none for an unknown id, which
            // tells the two apart without a separate lookup.
            removed = !tx.query("DELETE FROM cloud_devices WHERE id = $1 RETURNING id", {deviceId})
                           .empty();
        });
        return removed;
    }

    bool deleteAccount(const std::string& accountId) override {
        bool removed = false;
        db_->transact([&](SqlTx& tx) {
            // Spelled out rather than left to the cascade, so an engine
            // without foreign keys switched on leaves nothing either.
            tx.query("DELETE FROM cloud_versions WHERE account_id = $1", {accountId});
            tx.query("DELETE FROM cloud_link_codes WHERE account_id = $1", {accountId});
            tx.query("DELETE FROM cloud_devices WHERE account_id = $1", {accountId});
            // The account row goes last, after the rows that refer to it, and alone decides the
            // result: false means there was no such account.
            removed =
                !tx.query("DELETE FROM cloud_accounts WHERE id = $1 RETURNING id", {accountId})
                     .empty();
        });
        return removed;
    }

  private:
    // Drops what the history no longer keeps; returns the bytes left.
    static int64_t prune(SqlTx& tx, const std::string& accountId, int64_t now,
                         const HistoryPolicy& policy) {
        // With ids in descending order, the index i is the version's rank by age, 0 being the
        // upload just inserted.
        const auto rows = tx.query(
            "SELECT id, uploaded_at, size FROM cloud_versions WHERE account_id = $1"
            " ORDER BY id DESC",
            {accountId});
        std::set<int64_t> daysKept;
        int64_t used = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int64_t id = Int(rows[i][0]);
            const int64_t at = Int(rows[i][1]);
            const int64_t age = now - at;
            // A version stays if any one rule wants it. With newest 5 and allDays 2, rank 4 stays
            // at any age, while rank 8 stays only below 172,800 seconds. The new upload has rank 0
            // and age 0, so it survives as long as at least one of the policy's three numbers is
            // above 0.
            bool keep = i < policy.newest || age < policy.allDays * kDay;
            if (age < policy.dailyDays * kDay) {
                // Newest first: the first seen of a day is that day's newest.
                const bool first = daysKept.insert(at / kDay).second;
                // The day is marked even when the version was already kept by another rule.
                // Otherwise a day whose newest version is kept anyway would keep an older one as
                // well. Uploads at 864,100 and 864,050 both fall on day 10, and only the first
                // seen claims it.
                keep = keep || first;
            }
            if (keep) {
                used += Int(rows[i][2]);
            } else {
                // All rows were fetched before the loop, so deleting here does not disturb the
                // walk.
                tx.query("DELETE FROM cloud_versions WHERE id = $1", {id});
            }
        }
        return used;
    }

    std::unique_ptr<SqlEngine> db_;
};

}  // namespace

std::unique_ptr<CloudStore> OpenCloudStore(const std::string& address) {
    // The prefix is 7 characters long, so sqlite:/var/a.db opens /var/a.db. A bare "sqlite:" names
    // no file and falls through to the usage error at the end.
    if (address.rfind("sqlite:", 0) == 0 && address.size() > 7) {
        return std::make_unique<SqlCloudStore>(OpenSqliteEngine(address.substr(7)));
    }
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
#ifdef KELVORA_SERVER_POSTGRESQL
        return std::make_unique<SqlCloudStore>(OpenPostgresEngine(address));
#else
        // A separate message, so that a well-formed address is not reported as a mistake in its
        // spelling.
        throw StoreError("this build has no PostgreSQL engine");
#endif
    }
    throw StoreError("--db takes sqlite:FILE or postgresql://…");
}

}  // namespace kelvora::server
