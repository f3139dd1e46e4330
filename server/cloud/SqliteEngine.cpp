/*
 * Runs the cloud store's transactions on a SQLite file through two connections, one for writing
 * and one for reading, each under its own mutex. A transaction begins, hands the connection to the
 * body as its SqlTx, and commits or rolls back; queries inside it reuse prepared statements cached
 * by their SQL text. Rows come back as variants, which Int, Text and Bytes unpack, throwing
 * StoreError on the wrong type.
 */
#include <sqlite3.h>

#include <mutex>

#include <fmt/format.h>

#include "Store.h"
#include "cloud/SqlEngine.h"

namespace kelvora::server {
namespace {

// One connection and its prepared statements; used under its owner's mutex.
class Connection final : public SqlTx {
  public:
    Connection(const std::string& file, int flags) {
        // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it
        // at once.
        if (sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails; it holds the error text
            // and still has to be closed. The destructor does not run for a constructor that
            // throws, so this happens here, with the text copied first.
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError(fmt::format("cannot open the SQLite file: {}", why));
        }
        // A statement that finds the file locked retries for up to 5 seconds before it fails as
        // busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Connection() override {
        // Statements go before the connection: sqlite3_close refuses to close while any is left,
        // and the handle would leak.
        for (auto& [sql, stmt] : cache_) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs the body between `begin` and COMMIT; rolls back when it throws.
    void run(const char* begin, const std::function<void(SqlTx&)>& body) {
        // Outside the try, because a failed BEGIN leaves no transaction to roll back. COMMIT is
        // inside it, so a failed commit is rolled back too.
        exec(begin);
        try {
            body(*this);
            exec("COMMIT");
        } catch (...) {
            // Called directly and its result ignored: SQLite may already have rolled back by
            // itself, and an exception from exec would replace the one that tells the cause.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<SqlRow> query(const std::string& sql,
                              const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = prepared(sql);
        // Set up before the first bind so that every way out, thrown errors included, leaves the
        // cached statement ready for reuse. Binding to a statement that was stepped but not reset
        // fails, and clearing also frees the copy of a save's bytes.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{stmt};
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite treats $1 as a name and numbers parameters by first appearance, so position
            // cannot be used. In "SET used_at = $2 WHERE code_hash = $1" the index of $2 is 1. A
            // name used twice has one index and is bound once.
            const int at = sqlite3_bind_parameter_index(stmt, fmt::format("${}", i + 1).c_str());
            if (at == 0) {
                continue;
            }
            const SqlValue& v = params[i];
            int rc = SQLITE_OK;
            if (const auto* n = std::get_if<int64_t>(&v)) {
                rc = sqlite3_bind_int64(stmt, at, *n);
            } else if (const auto* t = std::get_if<std::string>(&v)) {
                rc = sqlite3_bind_text(stmt, at, t->data(), static_cast<int>(t->size()),
                                       SQLITE_TRANSIENT);
            } else {
                const std::string& b = std::get<Blob>(v).bytes;
                // The data pointer of an empty string is not null, so empty bytes are stored as a
                // blob of length zero and not as NULL. TRANSIENT makes SQLite take its own copy.
                rc = sqlite3_bind_blob(stmt, at, b.data(), static_cast<int>(b.size()),
                                       SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) {
                throw std::runtime_error(fmt::format("sqlite bind: {}", sqlite3_errmsg(db_)));
            }
        }
        std::vector<SqlRow> rows;
        while (true) {
            // A statement that yields no rows, such as a plain INSERT, is done at the first step
            // and returns an empty list.
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) {
                return rows;
            }
            if (rc != SQLITE_ROW) {
                throw StoreError(fmt::format("sqlite: {}", sqlite3_errmsg(db_)));
            }
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        row.emplace_back(int64_t{sqlite3_column_int64(stmt, c)});
                        break;
                    case SQLITE_BLOB: {
                        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                        const auto n = static_cast<size_t>(sqlite3_column_bytes(stmt, c));
                        // SQLite returns a null pointer for a blob of length zero, which must not
                        // reach the string constructor.
                        row.emplace_back(Blob{p == nullptr ? std::string() : std::string(p, n)});
                        break;
                    }
                    case SQLITE_NULL:
                        row.emplace_back(int64_t{0});
                        break;
                    default: {
                        // Takes text and also floating-point columns, which SQLite converts to
                        // text. The text is fetched before its length, since that conversion
                        // decides the length.
                        const auto* p = sqlite3_column_text(stmt, c);
                        const auto n = static_cast<size_t>(sqlite3_column_bytes(stmt, c));
                        row.emplace_back(p == nullptr
                                             ? std::string()
                                             : std::string(reinterpret_cast<const char*>(p), n));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
    }

    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            sqlite3_stmt* stmt = nullptr;
            // Compiled once for each distinct SQL text and kept until the connection closes, so
            // values belong in parameters; SQL with values written into it would grow the cache
            // with every call.
            if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                   nullptr) != SQLITE_OK) {
                throw StoreError(fmt::format("sqlite: {}: {}", sql, sqlite3_errmsg(db_)));
            }
            it = cache_.emplace(sql, stmt).first;
        }
        return it->second;
    }

  public:
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the free, because the exception is built after SQLite's buffer is
            // gone.
            const std::string message = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError(fmt::format("sqlite: {}", message));
        }
    }

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// A writer connection of its own beside the redemptions' one (SQLite's busy
// wait lets the two take turns), and a reader, so a secret's check never
// waits for an upload's commit (WAL readers do not block the writer).
class SqliteEngine final : public SqlEngine {
  public:
    explicit SqliteEngine(const std::string& file)
        : writer_(Checked(file), SQLITE_OPEN_READWRITE), reader_(file, SQLITE_OPEN_READONLY) {
        // Foreign keys are off by default in SQLite and set per connection; the reader changes
        // nothing and does not need them.
        writer_.exec("PRAGMA foreign_keys=ON");
        writer_.exec("PRAGMA synchronous=NORMAL");
    }

    void transact(const std::function<void(SqlTx&)>& body) override {
        // The mutex is held for the whole body, so a body must not call transact again on the same
        // engine.
        std::lock_guard lock(writerMutex_);
        // IMMEDIATE takes the write lock at the start, where the busy wait applies. A transaction
        // that began by reading could be refused later, when it first tried to write.
        writer_.run("BEGIN IMMEDIATE", body);
    }
    void read(const std::function<void(SqlTx&)>& body) override {
        std::lock_guard lock(readerMutex_);
        // A plain BEGIN gives all reads of one body the same snapshot, even if an upload commits
        // in between.
        reader_.run("BEGIN", body);
    }

  private:
    static const std::string& Checked(const std::string& file) {
        // Runs while the writer is being initialised, before either connection opens. Each
        // connection to :memory: would get a separate database, and the reader would see none of
        // the writes.
        if (file == ":memory:") {
            throw StoreError("cloud saves need a database file, not :memory:");
        }
        return file;
    }

    std::mutex writerMutex_;
    Connection writer_;
    std::mutex readerMutex_;
    Connection reader_;
};

}  // namespace

std::unique_ptr<SqlEngine> OpenSqliteEngine(const std::string& file) {
    return std::make_unique<SqliteEngine>(file);
}

int64_t Int(const SqlValue& v) {
    if (const auto* n = std::get_if<int64_t>(&v)) {
        return *n;
    }
    throw StoreError("a column is not a number");
}

// The reference points into the row's own value, so it must not outlive the row.
const std::string& Text(const SqlValue& v) {
    if (const auto* t = std::get_if<std::string>(&v)) {
        return *t;
    }
    throw StoreError("a column is not text");
}

const std::string& Bytes(const SqlValue& v) {
    if (const auto* b = std::get_if<Blob>(&v)) {
        return b->bytes;
    }
    throw StoreError("a column is not bytes");
}

}  // namespace kelvora::server
