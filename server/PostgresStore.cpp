/*
 * Keeps clients, activities, batches, codes and redemptions in PostgreSQL. Queries go through
 * with, which takes a connection from a small pool, runs a lambda in one transaction and gives the
 * connection back; a lambda that does not commit has its work rolled back. Redemptions take a
 * longer way: redeem passes them to groups_, which calls runGroup with a group, and runGroup falls
 * back to redeemOne for each request if the shared transaction throws. The constructor needs the
 * pool and the migrated tables in place before it creates groups_.
 */
#include <pqxx/pqxx>

#include <condition_variable>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "GroupCommit.h"
#include "Schema.h"
#include "Store.h"

namespace kelvora::server {
namespace {

// The pool's fixed size: once it is filled, idle connections, lost slots and connections in use
// add up to 8, so a ninth caller at the same time waits in with.
constexpr size_t kConnections = 8;

// A few connections shared by the workers. Redemptions go in groups, one
// transaction and one commit's fsync for many (GroupCommit.h); the row lock
// on each code serialises them against other instances.
class PostgresStore final : public Store {
  private:
    static std::unique_ptr<pqxx::connection> connect(const std::string& address) {
        try {
            return std::make_unique<pqxx::connection>(address);
        } catch (const std::exception&) {
            // libpq's message may quote the address, password and all.
            throw StoreError("cannot connect to PostgreSQL at the --db address");
        }
    }

    // Runs one transaction on an idle connection. A constraint that fires is
    // a StoreError; a connection that broke is replaced for the next caller.
    template <class F>
    auto with(F&& body) {
        std::unique_ptr<pqxx::connection> c;
        {
            std::unique_lock lock(mutex_);
            // A lost slot counts as available too; otherwise callers would wait forever once all
            // the connections had broken.
            ready_.wait(lock, [this] { return !idle_.empty() || lost_ > 0; });
            if (!idle_.empty()) {
                c = std::move(idle_.back());
                idle_.pop_back();
            } else {
                // A connection that broke and could not be made again is
                // tried anew, so a database back from a restart is found.
                --lost_;
            }
        }
        // Gives the slot back on every way out, exceptions included. It is declared ahead of the
        // transaction, so the transaction has ended before the connection can go to another
        // caller.
        struct Return {
            PostgresStore& s;
            std::unique_ptr<pqxx::connection>& c;
            ~Return() {
                // Reconnecting comes before the mutex is taken, so a slow connect does not hold up
                // callers who could use another idle connection.
                if (!c || !c->is_open()) {
                    try {
                        c = connect(s.address_);
                    } catch (const StoreError&) {
                        // The exception must not leave a destructor, which may be running during
                        // unwinding, so a failed connect is recorded as a lost slot instead.
                        c.reset();
                    }
                }
                std::lock_guard lock(s.mutex_);
                if (c) {
                    s.idle_.push_back(std::move(c));
                } else {
                    s.lost_ += 1;
                }
                s.ready_.notify_one();
            }
        } giveBack{*this, c};
        if (!c) {
            c = connect(address_);  // on failure the slot stays lost
        }
        try {
            // The transaction's destructor aborts whatever body did not commit. The read methods
            // rely on that and skip the commit; a writer that forgot it would lose its change
            // without an error.
            pqxx::work w(*c);
            return body(w);
        } catch (const pqxx::integrity_constraint_violation& e) {
            // Only constraint failures are translated here. Others, such as a connection lost in
            // mid-query, pass unchanged to the caller while giveBack sees to the connection.
            throw StoreError(fmt::format("constraint: {}", e.what()));
        }
    }

  public:
    explicit PostgresStore(const std::string& address) {
        for (size_t i = 0; i < kConnections; ++i) {
            // One failed connect ends construction with a StoreError, so the store starts with its
            // full pool or not at all.
            idle_.push_back(connect(address));
        }
        // Set before migrate, because with reads address_ when it has to reconnect.
        address_ = address;
        migrate();
        groups_ = std::make_unique<GroupCommit>(
            [this](const std::vector<GroupCommit::Pending*>& group) { runGroup(group); },
            kMaxGroup);
    }
    ~PostgresStore() override { groups_.reset(); }
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    int32_t schemaVersion() override {
        return with([](pqxx::work& w) {
            // MAX over no rows is NULL, which could not be read as an int32_t; COALESCE makes it 0
            // for a database without migrations.
            return w.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0]
                .as<int32_t>();
        });
    }

    void putClient(const Client& client) override {
        with([&](pqxx::work& w) {
            // A client id already present gets the new nonce in its existing row, so putting a
            // client twice is not an error.
            w.exec_params(
                "INSERT INTO clients (client_id, nonce) VALUES ($1, $2) "
                "ON CONFLICT (client_id) DO UPDATE SET nonce = excluded.nonce",
                client.clientId, client.nonce);
            w.commit();
            return 0;
        });
    }

    std::optional<std::string> clientNonce(const std::string& clientId) override {
        return with([&](pqxx::work& w) -> std::optional<std::string> {
            const pqxx::result r =
                w.exec_params("SELECT nonce FROM clients WHERE client_id = $1", clientId);
            if (r.empty()) {
                return std::nullopt;
            }
            return r[0][0].as<std::string>();
        });
    }

    std::vector<Client> clients() override {
        return with([](pqxx::work& w) {
            std::vector<Client> out;
            for (const auto& row : w.exec("SELECT client_id, nonce FROM clients ORDER BY 1")) {
                out.push_back({row[0].as<std::string>(), row[1].as<std::string>()});
            }
            return out;
        });
    }

    void putActivity(const Activity& activity, int64_t now) override {
        with([&](pqxx::work& w) {
            // letter is the primary key and activity_id is unique, so reusing either ends in a
            // StoreError and the existing activity stays as it was.
            w.exec_params(
                "INSERT INTO activities (letter, activity_id, created_at) "
                "VALUES ($1, $2, $3)",
                activity.letter, activity.activityId, now);
            w.commit();
            return 0;
        });
    }

    std::vector<Activity> activities() override {
        return with([](pqxx::work& w) {
            std::vector<Activity> out;
            for (const auto& row :
                 w.exec("SELECT letter, activity_id FROM activities ORDER BY letter")) {
                out.push_back({row[0].as<std::string>(), row[1].as<std::string>()});
            }
            return out;
        });
    }

    int64_t addBatch(const BatchTerms& terms, const std::vector<std::string>& codes,
                     int64_t now) override {
        return with([&](pqxx::work& w) {
            // RETURNING hands back the id the database chose, which the code rows need as their
            // batch_id. A letter without an activity breaks the foreign key and throws.
            const int64_t id = w.exec_params1(
                                    "INSERT INTO batches (letter, uses_per_code, expires_at, "
                                    "created_at) VALUES ($1, $2, $3, $4) RETURNING id",
                                    terms.letter, terms.usesPerCode, terms.expiresAt, now)[0]
                                   .as<int64_t>();
            // A failed insert, such as a code that already exists, throws before the commit, so
            // the batch row and the codes inserted before it go too.
            for (const std::string& code : codes) {
                w.exec_params("INSERT INTO codes (code, batch_id, uses) VALUES ($1, $2, $3)", code,
                              id, terms.usesPerCode);
            }
            w.commit();
            return id;
        });
    }

    RedeemResult redeem(const Redemption& r) override { return groups_->redeem(r); }

    // One redemption in its own transaction, when a group is tried again
    // one by one.
    RedeemResult redeemOne(const Redemption& r) {
        return with([&](pqxx::work& w) -> RedeemResult {
            // FOR UPDATE OF c locks the code's row alone until the transaction ends, so a second
            // redemption of the same code waits here and cannot count from the same used value.
            // The batch and activity rows are only read.
            const pqxx::result found = w.exec_params(
                "SELECT c.uses, c.used, c.revoked_at IS NOT NULL OR b.revoked_at IS NOT NULL,"
                " b.expires_at, a.activity_id FROM codes c JOIN batches b ON b.id = c.batch_id"
                " JOIN activities a ON a.letter = b.letter WHERE c.code = $1 FOR UPDATE OF c",
                r.code);
            if (found.empty()) {
                return {RedeemOutcome::UnknownCode, {}};
            }
            const auto row = found[0];
            // The early returns leave without a commit. Nothing has been written by then, and
            // ending the transaction lets the row lock go.
            if (row[2].as<bool>()) {
                return {RedeemOutcome::Revoked, {}};
            }
            // The expiry second itself is too late: with expires_at 1000, a redemption at 999
            // passes and one at 1000 is refused.
            if (r.at >= row[3].as<int64_t>()) {
                return {RedeemOutcome::Expired, {}};
            }
            // Asked before the uses are compared, so a character who took the last use hears
            // AlreadyRedeemed on a repeat and not UsedUp.
            if (!w.exec_params("SELECT 1 FROM redemptions WHERE code = $1 AND character_id = $2",
                               r.code, r.characterId)
                     .empty()) {
                return {RedeemOutcome::AlreadyRedeemed, {}};
            }
            if (row[1].as<int64_t>() >= row[0].as<int64_t>()) {
                return {RedeemOutcome::UsedUp, {}};
            }
            w.exec_params(
                "INSERT INTO redemptions (code, character_id, client_id, address, "
                "redeemed_at) VALUES ($1, $2, $3, $4, $5)",
                r.code, r.characterId, r.clientId, r.address, r.at);
            // The redemption row and the count go into one commit, so neither can be kept without
            // the other.
            w.exec_params("UPDATE codes SET used = used + 1 WHERE code = $1", r.code);
            w.commit();
            return {RedeemOutcome::Granted, row[4].as<std::string>()};
        });
    }

    std::vector<RedemptionRow> redemptionsByCode(const std::string& code) override {
        return rows("r.code = $1", code);
    }
    std::vector<RedemptionRow> redemptionsByCharacter(const std::string& characterId) override {
        return rows("r.character_id = $1", characterId);
    }

    std::optional<int32_t> usesLeft(const std::string& code) override {
        return with([&](pqxx::work& w) -> std::optional<int32_t> {
            // This looks at neither revocation nor expiry: a withdrawn code with 5 uses, 2 of them
            // used, still gives 3. No value means there is no such code, while 0 means it is
            // spent.
            const pqxx::result r =
                w.exec_params("SELECT uses - used FROM codes WHERE code = $1", code);
            if (r.empty()) {
                return std::nullopt;
            }
            return r[0][0].as<int32_t>();
        });
    }

    int64_t revokeCode(const std::string& code, int64_t now) override {
        return with([&](pqxx::work& w) {
            // The revoked_at IS NULL condition keeps the time of the first revocation. The result
            // is 1 for a code revoked now and 0 for one that is unknown or was already revoked.
            const pqxx::result r = w.exec_params(
                "UPDATE codes SET revoked_at = $1 WHERE code = $2 AND revoked_at IS NULL", now,
                code);
            w.commit();
            return static_cast<int64_t>(r.affected_rows());
        });
    }

    int64_t revokeBatch(int64_t batchId, int64_t now) override {
        return with([&](pqxx::work& w) -> int64_t {
            // Only the batch row is marked. Redemption reads the batch's revoked_at beside the
            // code's own, so the batch's codes stop working together without being rewritten.
            const pqxx::result r = w.exec_params(
                "UPDATE batches SET revoked_at = $1 WHERE id = $2 AND revoked_at IS NULL", now,
                batchId);
            if (r.affected_rows() == 0) {
                return 0;
            }
            // Counts the whole batch, including codes that were revoked singly before or are
            // already used up.
            const auto n =
                w.exec_params1("SELECT COUNT(*) FROM codes WHERE batch_id = $1", batchId)[0]
                    .as<int64_t>();
            w.commit();
            return n;
        });
    }

  private:
    static constexpr size_t kMaxGroup = 256;

    void runGroup(const std::vector<GroupCommit::Pending*>& group) {
        try {
            // When an exception reaches the catch below, with has already ended the transaction
            // and given the connection back, so the retries take a slot of their own. Results that
            // redeemGroup had set are not final until the commit returns.
            with([&](pqxx::work& w) {
                redeemGroup(w, group);
                w.commit();
                return 0;
            });
            return;
        } catch (...) {
            // Something unforeseen (a lost connection, a broken guard): the
            // group is tried again one redemption at a time, so only the one
            // that fails is refused. A commit whose outcome was lost reads
            // back as already redeemed, never paid twice.
        }
        for (GroupCommit::Pending* p : group) {
            try {
                p->error = nullptr;
                p->result = redeemOne(*p->request);
            } catch (...) {
                // The exception is stored with its request and not thrown on, so the loop still
                // reaches the rest of the group.
                p->error = std::current_exception();
            }
        }
    }

    // The whole group in one transaction. Its codes are locked first, in
    // order, so two groups (of this instance or another) never deadlock,
    // and then counted here as they are granted, each written once.
    static void redeemGroup(pqxx::work& w, const std::vector<GroupCommit::Pending*>& group) {
        // std::map keeps the codes sorted, and that order is the lock order below. Repeats fold
        // into one entry: requests for B, A and B lock A once, then B once.
        std::map<std::string, CodeInGroup> codes;
        for (const GroupCommit::Pending* p : group) {
            codes.try_emplace(p->request->code);
        }
        for (auto& [code, c] : codes) {
            const pqxx::result found = w.exec_params(
                "SELECT c.uses, c.used, c.revoked_at IS NOT NULL OR b.revoked_at IS NOT NULL,"
                " b.expires_at, a.activity_id FROM codes c JOIN batches b ON b.id = c.batch_id"
                " JOIN activities a ON a.letter = b.letter WHERE c.code = $1 FOR UPDATE OF c",
                code);
            // A code without a row keeps its default entry, so the loop over the requests still
            // finds one for it and at does not throw.
            if (!found.empty()) {
                const auto row = found[0];
                c.known = true;
                c.uses = row[0].as<int64_t>();
                c.used = row[1].as<int64_t>();
                c.revoked = row[2].as<bool>();
                c.expiresAt = row[3].as<int64_t>();
                c.activityId = row[4].as<std::string>();
            }
        }
        // Requests are decided in the group's order, so when a code runs short the earlier ones
        // get its last uses.
        for (GroupCommit::Pending* p : group) {
            const Redemption& r = *p->request;
            CodeInGroup& c = codes.at(r.code);
            // Granted at this point means only that FirstCheck did not rule the request out; the
            // insert or the query below settles it.
            p->result = {FirstCheck(c, r.at), {}};
            if (p->result.outcome != RedeemOutcome::Granted) {
                continue;
            }
            if (c.used < c.uses) {
                // A plain INSERT of a repeated pair would raise an error, after which PostgreSQL
                // refuses further statements in the transaction and the whole group fails. DO
                // NOTHING turns the repeat into zero affected rows.
                const pqxx::result inserted = w.exec_params(
                    "INSERT INTO redemptions (code, character_id, client_id, address, "
                    "redeemed_at) VALUES ($1, $2, $3, $4, $5) "
                    "ON CONFLICT (code, character_id) DO NOTHING",
                    r.code, r.characterId, r.clientId, r.address, r.at);
                CountInsert(c, inserted.affected_rows() != 0, p->result);
            } else {
                // The query also sees rows inserted earlier in this transaction, so a character
                // who was granted the last use a moment ago hears AlreadyRedeemed if its second
                // request is in the same group.
                p->result.outcome =
                    w.exec_params("SELECT 1 FROM redemptions WHERE code = $1 AND character_id = $2",
                                  r.code, r.characterId)
                            .empty()
                        ? RedeemOutcome::UsedUp
                        : RedeemOutcome::AlreadyRedeemed;
            }
        }
        // Adds to the stored count and does not overwrite it. Three grants of one code become a
        // single UPDATE with + 3, and a code without grants is not written.
        for (const auto& [code, c] : codes) {
            if (c.added > 0) {
                w.exec_params("UPDATE codes SET used = used + $1 WHERE code = $2", c.added, code);
            }
        }
    }

    void migrate() {
        with([](pqxx::work& w) {
            w.exec(
                "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
                " applied_at BIGINT NOT NULL)");
            w.commit();
            return 0;
        });
        for (const Migration& m : Migrations("BIGSERIAL PRIMARY KEY")) {
            with([&m](pqxx::work& w) {
                // Two services starting together apply each migration once.
                w.exec("SELECT pg_advisory_xact_lock(7305)");
                // This check must follow the lock. The lock lasts until the transaction ends, so a
                // second service waits for the first one's commit and then finds its row here.
                if (w.exec_params1("SELECT COUNT(*) FROM schema_migrations WHERE version = $1",
                                   m.version)[0]
                        .as<int64_t>() > 0) {
                    return 0;
                }
                // PostgreSQL rolls back table changes as well, so a statement that fails leaves
                // neither tables nor version row behind, and the next start tries the migration
                // again.
                for (const std::string& sql : m.statements) {
                    w.exec(sql);
                }
                w.exec_params(
                    "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, "
                    "CAST(EXTRACT(EPOCH FROM now()) AS BIGINT))",
                    m.version);
                w.commit();
                return 0;
            });
        }
    }

    std::vector<RedemptionRow> rows(const char* where, const std::string& key) {
        // where becomes part of the SQL text, so it must stay a fixed fragment written in this
        // class; the value searched for travels separately as $1.
        const std::string sql = RedemptionRowsQuery(where);
        return with([&](pqxx::work& w) {
            std::vector<RedemptionRow> out;
            for (const auto& row : w.exec_params(sql, key)) {
                // Columns are read by position, in the order RedemptionRowsQuery selects them. A
                // change there must be matched here and in the SQLite store.
                out.push_back(
                    {{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                      row[3].as<std::string>(), row[4].as<int64_t>()},
                     row[5].as<int64_t>(),
                     row[6].as<std::string>()});
            }
            return out;
        });
    }

    std::string address_;
    // Guards idle_ and lost_. It is held only to take or return a slot, not while a query runs or
    // a connection is made.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    // Slots whose connection could not be made again; each one lets a caller try the connect once
    // more.
    size_t lost_ = 0;
    std::unique_ptr<GroupCommit> groups_;  // last: its thread stops first
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& address) {
    return std::make_unique<PostgresStore>(address);
}

}  // namespace kelvora::server
