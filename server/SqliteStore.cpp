/*
 * Keeps the same data as the PostgreSQL store in one SQLite file. Writes and most reads share the
 * connection db_ under mutex_, with each write inside a Transaction; client lookups use four
 * read-only connections, and a further connection copies the write-ahead log into the database on
 * its own thread. Redemptions pass through groups_ to runGroup, which tries redeemGroup first and,
 * if that throws, repeats the group with a savepoint for each request. Statements are prepared
 * once per connection and SQL text, and borrowed through the Statement class.
 */
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

#include "GroupCommit.h"
#include "Schema.h"
#include "SqliteStore.h"

namespace kelvora::server {
namespace {

// A prepared statement borrowed from the store's cache: preparing costs
// more than running most of these. Given back reset, bindings cleared.
class Statement {
  public:
    // Does not own stmt: the cache keeps it and the store's destructor finalises it.
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // The reset also ends the read or write the statement had open. A SELECT left in mid-row would
    // keep its snapshot of the database and hold back checkpoints.
    ~Statement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, while the result columns below start at 0. SQLITE_TRANSIENT
    // makes SQLite copy the text, so the string may be gone before step.
    Statement& bind(int at, const std::string& text) {
        check(sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int at, int64_t value) {
        check(sqlite3_bind_int64(stmt_, at, value));
        return *this;
    }
    // True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        // Extended result codes are not switched on in Open, so every kind of constraint failure
        // arrives as this one code. It becomes a StoreError, as in the PostgreSQL store; other
        // failures become a runtime_error.
        if (rc == SQLITE_CONSTRAINT) {
            throw StoreError(fmt::format("constraint: {}", sqlite3_errmsg(db_)));
        }
        throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(db_)));
    }
    // Steps to the end and drops any rows, so it also finishes a statement that has already given
    // some.
    void run() {
        while (step()) {
        }
    }
    // Needed between two uses of one Statement, since SQLite refuses to bind to a statement that
    // has been stepped and not reset.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* handle() const { return stmt_; }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        // NULL reads as an empty string. The length comes from sqlite3_column_bytes, asked after
        // the text was fetched, so a NUL character inside the value does not cut it short.
        return p == nullptr ? std::string()
                            : std::string(reinterpret_cast<const char*>(p),
                                          static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }

  private:
    void check(int rc) const {
        if (rc != SQLITE_OK) {
            throw std::runtime_error(fmt::format("sqlite bind: {}", sqlite3_errmsg(db_)));
        }
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// For fixed SQL without parameters. Each failure becomes a StoreError, constraint or not.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the free, because error belongs to SQLite's allocator and the throw needs
        // the text afterwards.
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError(fmt::format("sqlite: {}", message));
    }
}

// One connection behind a mutex: SQLite has one writer anyway, and a
// transaction never waits on the busy handler of another connection.
class SqliteStore final : public Store {
  public:
    explicit SqliteStore(const std::string& file) {
        db_ = Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // WAL with NORMAL sync: a committed redemption survives the process
        // being killed; only a power cut can take the last commits.
        Exec(db_, "PRAGMA journal_mode=WAL");
        Exec(db_, "PRAGMA synchronous=NORMAL");
        // SQLite leaves foreign keys unchecked unless each connection asks for them, and ignores
        // the request inside a transaction, so it is made here, before migrate. The other
        // connections do not change rows and go without.
        Exec(db_, "PRAGMA foreign_keys=ON");
        migrate();
        // A second connection to an in-memory database would see another one.
        if (file != ":memory:") {
            for (Reader& reader : readers_) {
                // A read-only open cannot create the file, so it has to follow the open and the
                // migration on db_.
                reader.db = Open(file, SQLITE_OPEN_READONLY);
            }
            checkpointer_ = Open(file, SQLITE_OPEN_READWRITE);
            // Setting a hook replaces SQLite's automatic checkpoint, which is itself such a hook.
            // From here on, the log is copied back only through what Committed starts.
            sqlite3_wal_hook(db_, &SqliteStore::Committed, this);
            // Started after checkpointer_ is open, since the loop uses it without a check.
            checkpoints_ = std::thread([this] { checkpointLoop(); });
        }
        groups_ = std::make_unique<GroupCommit>(
            [this](const std::vector<GroupCommit::Pending*>& group) { runGroup(group); },
            kMaxGroup);
    }
    ~SqliteStore() override {
        // Goes first: a group still running needs mutex_, db_ and the cached statements, and its
        // commit may signal the checkpoint thread.
        groups_.reset();
        if (checkpoints_.joinable()) {
            {
                std::lock_guard lock(checkpointMutex_);
                stopping_ = true;
            }
            checkpointWanted_.notify_one();
            checkpoints_.join();
            // Closed only after the join, when the thread can no longer be using it.
            sqlite3_close(checkpointer_);
        }
        // sqlite3_close refuses a connection that still has statements, so each cache is finalised
        // before its connection is closed. For an in-memory store the readers' handles are null,
        // which sqlite3_close accepts.
        for (auto& [sql, stmt] : cache_) {
            sqlite3_finalize(stmt);
        }
        for (Reader& reader : readers_) {
            for (auto& [sql, stmt] : reader.cache) {
                sqlite3_finalize(stmt);
            }
            sqlite3_close(reader.db);
        }
        sqlite3_close(db_);
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t schemaVersion() override {
        std::lock_guard lock(mutex_);
        return version();
    }

    void putClient(const Client& client) override {
        std::lock_guard lock(mutex_);
        // Declared after the lock, so a rollback in its destructor still runs under mutex_.
        Transaction t(db_);
        // The temporary Statement ends with this expression, so it is already reset when the
        // commit runs.
        q("INSERT INTO clients (client_id, nonce) VALUES (?, ?) "
          "ON CONFLICT (client_id) DO UPDATE SET nonce = excluded.nonce")
            .bind(1, client.clientId)
            .bind(2, client.nonce)
            .run();
        t.commit();
    }

    // Asked before every redemption: on connections of their own, so it
    // never waits for a group commit (WAL readers do not block the writer),
    // and several, so the workers do not queue behind one.
    std::optional<std::string> clientNonce(const std::string& clientId) override {
        // Reader handles are set only in the constructor, so this can be read without a lock. It
        // is false for an in-memory database, which has db_ alone.
        const bool own = readers_.front().db != nullptr;
        std::unique_lock<std::mutex> lock;
        Reader* reader = nullptr;
        if (own) {
            // Spreads the starting points: ticket 6 begins at reader 2 and goes on to 3, 0 and 1.
            // The order of the tickets guards no other data, so relaxed is enough.
            const size_t start = nextReader_.fetch_add(1, std::memory_order_relaxed);
            for (size_t i = 0; i < readers_.size() && reader == nullptr; ++i) {
                Reader& r = readers_[(start + i) % readers_.size()];
                lock = std::unique_lock(r.mutex, std::try_to_lock);
                if (lock.owns_lock()) {
                    reader = &r;
                }
            }
            // All readers were busy, so this waits for the one it started with; callers that
            // arrive together therefore queue at different readers.
            if (reader == nullptr) {
                reader = &readers_[start % readers_.size()];
                lock = std::unique_lock(reader->mutex);
            }
        } else {
            lock = std::unique_lock(mutex_);
        }
        // Declared after lock, so the statement is reset before the connection is released to the
        // next caller.
        Statement s = Prepared(own ? reader->db : db_, own ? reader->cache : cache_,
                               "SELECT nonce FROM clients WHERE client_id = ?");
        s.bind(1, clientId);
        if (!s.step()) {
            return std::nullopt;
        }
        return s.text(0);
    }

    std::vector<Client> clients() override {
        std::lock_guard lock(mutex_);
        Statement s = q("SELECT client_id, nonce FROM clients ORDER BY client_id");
        std::vector<Client> out;
        while (s.step()) {
            out.push_back({s.text(0), s.text(1)});
        }
        return out;
    }

    void putActivity(const Activity& activity, int64_t now) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        q("INSERT INTO activities (letter, activity_id, created_at) VALUES (?, ?, ?)")
            .bind(1, activity.letter)
            .bind(2, activity.activityId)
            .bind(3, now)
            .run();
        t.commit();
    }

    std::vector<Activity> activities() override {
        std::lock_guard lock(mutex_);
        Statement s = q("SELECT letter, activity_id FROM activities ORDER BY letter");
        std::vector<Activity> out;
        while (s.step()) {
            out.push_back({s.text(0), s.text(1)});
        }
        return out;
    }

    int64_t addBatch(const BatchTerms& terms, const std::vector<std::string>& codes,
                     int64_t now) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        Statement b =
            q("INSERT INTO batches (letter, uses_per_code, expires_at, created_at) "
              "VALUES (?, ?, ?, ?) RETURNING id");
        b.bind(1, terms.letter).bind(2, int64_t{terms.usesPerCode}).bind(3, terms.expiresAt);
        b.bind(4, now);
        // The insert gives back one row holding the new id, which must be read before run moves
        // past it.
        b.step();
        const int64_t id = b.integer(0);
        // Runs the statement to its end; a write statement still in progress would make the COMMIT
        // below fail.
        b.run();
        Statement c = q("INSERT INTO codes (code, batch_id, uses) VALUES (?, ?, ?)");
        // All the codes reuse one statement. If any of them exists already, the throw rolls back
        // the batch with all its codes.
        for (const std::string& code : codes) {
            c.reset();
            c.bind(1, code).bind(2, id).bind(3, int64_t{terms.usesPerCode});
            c.run();
        }
        t.commit();
        return id;
    }

    // Group commit (GroupCommit.h): one commit's page writes pay for many
    // redemptions.
    RedeemResult redeem(const Redemption& r) override { return groups_->redeem(r); }

    // One redemption in a savepoint of the group's transaction, when the
    // group is tried again one by one; under mutex_.
    RedeemResult redeemIn(const Redemption& r) {
        // Needs no row lock as in PostgreSQL: the surrounding BEGIN IMMEDIATE already keeps other
        // writers out until the commit.
        Statement find =
            q("SELECT c.uses, c.used, c.revoked_at, b.revoked_at, b.expires_at,"
              " a.activity_id FROM codes c JOIN batches b ON b.id = c.batch_id"
              " JOIN activities a ON a.letter = b.letter WHERE c.code = ?");
        find.bind(1, r.code);
        if (!find.step()) {
            return {RedeemOutcome::UnknownCode, {}};
        }
        const int64_t uses = find.integer(0);
        const int64_t used = find.integer(1);
        // A code counts as revoked if either it or its batch was; the two columns are read apart
        // and a time in one is enough.
        if (!find.isNull(2) || !find.isNull(3)) {
            return {RedeemOutcome::Revoked, {}};
        }
        if (r.at >= find.integer(4)) {
            return {RedeemOutcome::Expired, {}};
        }
        const std::string activityId = find.text(5);
        // Comes before the uses are compared, so a repeat by the character who took the last use
        // is reported as a repeat.
        Statement again = q("SELECT 1 FROM redemptions WHERE code = ? AND character_id = ?");
        again.bind(1, r.code).bind(2, r.characterId);
        if (again.step()) {
            return {RedeemOutcome::AlreadyRedeemed, {}};
        }
        if (used >= uses) {
            return {RedeemOutcome::UsedUp, {}};
        }
        q("INSERT INTO redemptions (code, character_id, client_id, address, redeemed_at)"
          " VALUES (?, ?, ?, ?, ?)")
            .bind(1, r.code)
            .bind(2, r.characterId)
            .bind(3, r.clientId)
            .bind(4, r.address)
            .bind(5, r.at)
            .run();
        // Not committed here: runGroup releases the savepoint and commits for the whole group, so
        // Granted is final only after that.
        q("UPDATE codes SET used = used + 1 WHERE code = ?").bind(1, r.code).run();
        return {RedeemOutcome::Granted, activityId};
    }

    std::vector<RedemptionRow> redemptionsByCode(const std::string& code) override {
        return rows("r.code = ?", code);
    }
    std::vector<RedemptionRow> redemptionsByCharacter(const std::string& characterId) override {
        return rows("r.character_id = ?", characterId);
    }

    std::optional<int32_t> usesLeft(const std::string& code) override {
        std::lock_guard lock(mutex_);
        // Counts uses only, so a revoked or expired code can still show some left.
        Statement s = q("SELECT uses - used FROM codes WHERE code = ?");
        s.bind(1, code);
        if (!s.step()) {
            return std::nullopt;
        }
        return static_cast<int32_t>(s.integer(0));
    }

    int64_t revokeCode(const std::string& code, int64_t now) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        q("UPDATE codes SET revoked_at = ? WHERE code = ? AND revoked_at IS NULL")
            .bind(1, now)
            .bind(2, code)
            .run();
        // Counts the rows of the UPDATE just run: 1 if the code was revoked now, 0 if it is
        // unknown or was revoked before.
        const int64_t n = sqlite3_changes64(db_);
        t.commit();
        return n;
    }

    int64_t revokeBatch(int64_t batchId, int64_t now) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        q("UPDATE batches SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL")
            .bind(1, now)
            .bind(2, batchId)
            .run();
        if (sqlite3_changes64(db_) == 0) {
            // Unknown or already revoked batch: the Transaction rolls back on the way out, with
            // nothing changed. A batch revoked now that holds no codes also gives 0.
            return 0;
        }
        Statement count = q("SELECT COUNT(*) FROM codes WHERE batch_id = ?");
        count.bind(1, batchId);
        count.step();
        const int64_t n = count.integer(0);
        count.run();
        t.commit();
        return n;
    }

  private:
    static constexpr size_t kMaxGroup = 256;
    void runGroup(const std::vector<GroupCommit::Pending*>& group) {
        // Held across both attempts, so no other use of db_ comes between the failed group and its
        // retry, and q can be called throughout.
        std::lock_guard lock(mutex_);
        try {
            // If this throws, its Transaction has rolled back before the catch is entered, so the
            // BEGIN of the second attempt does not meet an open transaction.
            redeemGroup(group);
            return;
        } catch (...) {
            // Something unforeseen (a full disk, a broken guard): the group
            // is tried again one redemption at a time, so only the one that
            // fails is refused.
        }
        try {
            Transaction t(db_);
            for (GroupCommit::Pending* p : group) {
                // Clears what an earlier attempt may have left, so that a request has an error
                // only if this pass fails for it.
                p->error = nullptr;
                q("SAVEPOINT one").run();
                try {
                    p->result = redeemIn(*p->request);
                } catch (...) {
                    // Undoes this request's writes but leaves the savepoint itself in place, which
                    // is why RELEASE follows on both paths.
                    q("ROLLBACK TO one").run();
                    p->error = std::current_exception();
                }
                // Inside a transaction this only folds the savepoint into it; nothing is durable
                // until the commit after the loop.
                q("RELEASE one").run();
            }
            t.commit();
        } catch (...) {
            // Nothing of the group was kept: none of them is paid.
            for (GroupCommit::Pending* p : group) {
                // Covers a failed commit too. Requests that looked granted in the loop get the
                // error as well, since their rows were rolled back.
                p->error = std::current_exception();
            }
        }
    }

    // The whole group in one transaction, under mutex_. This connection is
    // the only writer of redemptions, so a code's row read once stays true
    // for the group as its uses are counted here, and each code's count is
    // written once. Throws on anything unforeseen, leaving nothing.
    void redeemGroup(const std::vector<GroupCommit::Pending*>& group) {
        Transaction t(db_);
        // Order does not matter here as it does for PostgreSQL's row locks, because the
        // transaction holds the one write lock. References to the entries stay valid while others
        // are added.
        std::unordered_map<std::string, CodeInGroup> codes;
        Statement insert =
            q("INSERT INTO redemptions (code, character_id, client_id, address, redeemed_at)"
              " VALUES (?, ?, ?, ?, ?) ON CONFLICT (code, character_id) DO NOTHING");
        for (GroupCommit::Pending* p : group) {
            const Redemption& r = *p->request;
            auto [it, fresh] = codes.try_emplace(r.code);
            CodeInGroup& c = it->second;
            // The first request for a code reads its row and later ones share the entry. An
            // unknown code is remembered as well and not looked up again.
            if (fresh) {
                Statement find =
                    q("SELECT c.uses, c.used, c.revoked_at IS NOT NULL OR b.revoked_at IS NOT"
                      " NULL, b.expires_at, a.activity_id FROM codes c JOIN batches b ON b.id ="
                      " c.batch_id JOIN activities a ON a.letter = b.letter WHERE c.code = ?");
                find.bind(1, r.code);
                if (find.step()) {
                    c.known = true;
                    c.uses = find.integer(0);
                    c.used = find.integer(1);
                    c.revoked = find.integer(2) != 0;
                    c.expiresAt = find.integer(3);
                    c.activityId = find.text(4);
                }
            }
            p->result = {FirstCheck(c, r.at), {}};
            if (p->result.outcome != RedeemOutcome::Granted) {
                continue;
            }
            // With uses 3 and used 1, two new characters take the last two uses and a third goes
            // to the else branch.
            if (c.used < c.uses) {
                // The statement was stepped for the request before, so it must be reset before new
                // values can be bound.
                insert.reset();
                insert.bind(1, r.code).bind(2, r.characterId).bind(3, r.clientId);
                insert.bind(4, r.address).bind(5, r.at).run();
                // DO NOTHING on a repeated pair changes 0 rows, which is how a repeat is told from
                // a new redemption. The count must be read before another write replaces it.
                CountInsert(c, sqlite3_changes64(db_) != 0, p->result);
            } else {
                Statement again =
                    q("SELECT 1 FROM redemptions WHERE code = ? AND character_id = ?");
                again.bind(1, r.code).bind(2, r.characterId);
                // Rows inserted earlier in this group are visible here, so a second request by a
                // character just granted is answered as a repeat.
                p->result.outcome =
                    again.step() ? RedeemOutcome::AlreadyRedeemed : RedeemOutcome::UsedUp;
            }
        }
        insert.reset();
        Statement update = q("UPDATE codes SET used = used + ? WHERE code = ?");
        for (const auto& [code, c] : codes) {
            // Codes that gained no redemption are left unwritten, so a group of refusals changes
            // no row.
            if (c.added > 0) {
                update.reset();
                update.bind(1, c.added).bind(2, code).run();
            }
        }
        update.reset();
        t.commit();
    }

    // Rolls back unless committed, so an exception or an early refusal
    // leaves nothing behind.
    class Transaction {
      public:
        // IMMEDIATE takes the write lock at once, so a wait for another process happens here and
        // not halfway through. If BEGIN fails, the constructor throws and no ROLLBACK is sent.
        explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
        ~Transaction() {
            if (!done_) {
                // Calls SQLite directly because Exec throws and this may run during unwinding. An
                // error is ignored: SQLite may have rolled back by itself already.
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit() {
            // done_ is set only after COMMIT succeeds, so a commit that fails is still rolled back
            // by the destructor.
            Exec(db_, "COMMIT");
            done_ = true;
        }

      private:
        sqlite3* db_;
        bool done_ = false;
    };

    using Cache = std::unordered_map<std::string, sqlite3_stmt*>;

    // Checkpoints copy the log into the database and sync both, which costs
    // more than a commit; done in the commit (SQLite's default) they stall
    // every redemption waiting behind it. Another connection does them
    // instead; commits are as durable, only the copy moves. Should it fall
    // behind, the writer checkpoints itself, so the log stays bounded.
    static constexpr int kCheckpointPages = 1000;
    // That is 8000 pages. A log of 999 pages does nothing, 1000 to 7999 wakes the checkpoint
    // thread, and from 8000 the committing thread does the copying.
    static constexpr int kWriterCheckpointPages = 8 * kCheckpointPages;

    // SQLite calls this after a commit on db_, on the committing thread, which still holds mutex_.
    // Taking checkpointMutex_ inside mutex_ cannot deadlock, as checkpointLoop does not take
    // mutex_.
    static int Committed(void* self, sqlite3* db, const char* name, int pages) {
        auto* store = static_cast<SqliteStore*>(self);
        if (pages >= kWriterCheckpointPages) {
            // PASSIVE copies what it can without waiting for readers or writers. The result is
            // ignored, since a later commit reports the log's size again.
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= kCheckpointPages) {
            {
                std::lock_guard lock(store->checkpointMutex_);
                store->checkpointDue_ = true;
            }
            store->checkpointWanted_.notify_one();
        }
        // Any other value would be returned as an error from the COMMIT, although the transaction
        // is already committed.
        return SQLITE_OK;
    }

    void checkpointLoop() {
        std::unique_lock lock(checkpointMutex_);
        while (true) {
            checkpointWanted_.wait(lock, [this] { return checkpointDue_ || stopping_; });
            // Stopping wins over a checkpoint that is due. Skipping it loses nothing, because the
            // commits are already in the log.
            if (stopping_) {
                return;
            }
            // Cleared before the work begins, so a commit during the checkpoint sets it again and
            // brings another round.
            checkpointDue_ = false;
            // Released while copying; otherwise Committed, and with it the redemptions waiting on
            // mutex_, would be held up for the whole checkpoint.
            lock.unlock();
            sqlite3_wal_checkpoint_v2(checkpointer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
            lock.lock();
        }
    }

    static sqlite3* Open(const std::string& file, int flags) {
        sqlite3* db = nullptr;
        // NOMUTEX turns off SQLite's own locking, so one thread at a time may use a connection.
        // mutex_ and the readers' mutexes see to that, and checkpointer_ is used by its thread
        // alone.
        if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // SQLite may set db even when the open fails. The message belongs to that handle, so
            // it is copied before the close.
            const std::string why = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError(fmt::format("cannot open the SQLite file: {}", why));
        }
        // Waits up to 5000 ms for a lock held by another connection or process before reporting
        // that the database is busy.
        sqlite3_busy_timeout(db, 5000);
        return db;
    }

    // Under the connection's mutex.
    static Statement Prepared(sqlite3* db, Cache& cache, const std::string& sql) {
        // The SQL text is the key, so values must be bound and not written into it, or the cache
        // would grow with each call. Two live Statements with the same text would share one handle
        // and disturb each other's rows.
        auto it = cache.find(sql);
        if (it == cache.end()) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                   nullptr) != SQLITE_OK) {
                throw StoreError(fmt::format("sqlite: {}: {}", sql, sqlite3_errmsg(db)));
            }
            // Only a statement that was prepared successfully is stored, so a failure is tried
            // afresh next time.
            it = cache.emplace(sql, stmt).first;
        }
        return Statement(db, it->second);
    }

    // Under mutex_.
    Statement q(const std::string& sql) { return Prepared(db_, cache_, sql); }

    // Takes no lock itself, as std::mutex cannot be locked twice by one thread: schemaVersion
    // holds mutex_, and migrate runs in the constructor before the store is shared.
    int32_t version() {
        Statement s = q("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        s.step();
        return static_cast<int32_t>(s.integer(0));
    }

    void migrate() {
        Exec(db_,
             "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
             " applied_at BIGINT NOT NULL)");
        for (const Migration& m : Migrations("INTEGER PRIMARY KEY AUTOINCREMENT")) {
            Transaction t(db_);
            // Read inside the IMMEDIATE transaction, so if two processes open the file together,
            // the second sees what the first committed and skips it. With version 1 recorded, only
            // 2 runs.
            if (version() >= m.version) {
                continue;
            }
            for (const std::string& sql : m.statements) {
                Exec(db_, sql);
            }
            q("INSERT INTO schema_migrations (version, applied_at) VALUES (?, "
              "CAST(strftime('%s','now') AS INTEGER))")
                .bind(1, int64_t{m.version})
                .run();
            t.commit();
        }
    }

    std::vector<RedemptionRow> rows(const char* where, const std::string& key) {
        std::lock_guard lock(mutex_);
        const std::string sql = RedemptionRowsQuery(where);
        // Only two texts can arise here, one for each caller's condition, so the cache gains at
        // most two entries from listings.
        Statement s = q(sql.c_str());
        s.bind(1, key);
        std::vector<RedemptionRow> out;
        while (s.step()) {
            out.push_back({{s.text(0), s.text(1), s.text(2), s.text(3), s.integer(4)},
                           s.integer(5),
                           s.text(6)});
        }
        return out;
    }

    // Guards db_ and cache_. clientNonce takes it only for an in-memory database.
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    Cache cache_;
    struct Reader {
        std::mutex mutex;  // guards the connection and its cache
        sqlite3* db = nullptr;
        Cache cache;
    };
    std::array<Reader, 4> readers_;
    std::atomic<size_t> nextReader_{0};
    // Stays null for an in-memory database, which has no checkpoint thread either.
    sqlite3* checkpointer_ = nullptr;
    std::mutex checkpointMutex_;  // guards the two flags below
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool stopping_ = false;
    std::thread checkpoints_;
    std::unique_ptr<GroupCommit> groups_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file) {
    return std::make_unique<SqliteStore>(file);
}

}  // namespace kelvora::server
