/*
 * Runs SQL transactions on PostgreSQL through a fixed pool of connections. transact borrows an
 * idle connection, opens a pqxx::work on it and passes the body a PgTx, which sends parameters as
 * text and turns result fields back into SqlValues. The work commits when the body returns and
 * rolls back when it throws; either way the connection goes back to the pool. The mutex guards
 * only the idle list, never a running query.
 */
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>

#include <fmt/format.h>

#include "Store.h"
#include "cloud/SqlEngine.h"

namespace kelvora::server {
namespace {

// Also the number of transactions that can run at once; a fifth caller waits.
constexpr size_t kConnections = 4;
constexpr pqxx::oid kByteaOid = 17;
constexpr pqxx::oid kInt8Oid = 20;
constexpr pqxx::oid kInt2Oid = 21;
constexpr pqxx::oid kInt4Oid = 23;

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\\x";
    out.reserve(2 + bytes.size() * 2);
    for (const char c : bytes) {
        // char may be signed, and a byte such as 0xff would then be negative and index outside the
        // table. As unsigned it gives "ff".
        const auto b = static_cast<unsigned char>(c);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

// Borrows the work, so it must not be kept after the body returns.
class PgTx final : public SqlTx {
  public:
    explicit PgTx(pqxx::work& w) : w_(w) {}
    std::vector<SqlRow> query(const std::string& sql,
                              const std::vector<SqlValue>& params) override {
        // Every parameter goes as text; PostgreSQL reads "\x…" as bytea.
        std::vector<std::string> text;
        text.reserve(params.size());
        for (const SqlValue& v : params) {
            if (const auto* n = std::get_if<int64_t>(&v)) {
                text.push_back(std::to_string(*n));
            } else if (const auto* t = std::get_if<std::string>(&v)) {
                text.push_back(*t);
            } else {
                text.push_back(Hex(std::get<Blob>(v).bytes));
            }
        }
        const pqxx::result r = w_.exec_params(sql, pqxx::prepare::make_dynamic_params(text));
        std::vector<SqlRow> rows;
        rows.reserve(r.size());
        for (const auto& row : r) {
            SqlRow out;
            for (const auto& field : row) {
                const pqxx::oid type = field.type();
                // NULL becomes the empty value of its column's type, so a caller cannot tell it
                // from a real 0 or empty string.
                if (type == kByteaOid) {
                    out.emplace_back(
                        Blob{field.is_null() ? std::string() : pqxx::binarystring(field).str()});
                } else if (type == kInt8Oid || type == kInt4Oid || type == kInt2Oid) {
                    out.emplace_back(field.is_null() ? int64_t{0} : field.as<int64_t>());
                } else {
                    // Other types arrive as strings. PostgreSQL types a sum over bigint as
                    // numeric, so it lands here unless the SQL casts it.
                    out.emplace_back(field.is_null() ? std::string() : field.as<std::string>());
                }
            }
            rows.push_back(std::move(out));
        }
        return rows;
    }

  private:
    pqxx::work& w_;
};

class PostgresEngine final : public SqlEngine {
  public:
    explicit PostgresEngine(const std::string& address) : address_(address) {
        for (size_t i = 0; i < kConnections; ++i) {
            idle_.push_back(connect());
        }
    }

    // The body should not call transact again: that takes a second connection, with its own
    // transaction, and can wait forever when the pool is drained.
    void transact(const std::function<void(SqlTx&)>& body) override {
        std::unique_ptr<pqxx::connection> c;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !idle_.empty(); });
            c = std::move(idle_.back());
            idle_.pop_back();
        }
        // Declared before the work, so it is destroyed after it: the rollback or commit is over
        // before another thread can get the connection.
        struct GiveBack {
            PostgresEngine& e;
            std::unique_ptr<pqxx::connection>& c;
            ~GiveBack() {
                // Reconnecting happens before the lock is taken, so a slow connect does not hold
                // up other callers.
                if (!c->is_open()) {
                    try {
                        c = e.connect();
                    } catch (const StoreError&) {
                        // Kept closed: the next transaction on it fails and retries.
                    }
                }
                std::lock_guard lock(e.mutex_);
                e.idle_.push_back(std::move(c));
                e.ready_.notify_one();
            }
        } giveBack{*this, c};
        try {
            pqxx::work w(*c);
            PgTx tx(w);
            body(tx);
            // Inside the try because deferred constraints are checked only at commit. Other pqxx
            // errors pass through unchanged.
            w.commit();
        } catch (const pqxx::integrity_constraint_violation& e) {
            throw StoreError(fmt::format("constraint: {}", e.what()));
        }
    }

  private:
    std::unique_ptr<pqxx::connection> connect() {
        try {
            return std::make_unique<pqxx::connection>(address_);
        } catch (const std::exception&) {
            // libpq's message may quote the address, password and all.
            throw StoreError("cannot connect to PostgreSQL at the --db address");
        }
    }

    // Kept for reconnecting after a connection is lost.
    std::string address_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace

std::unique_ptr<SqlEngine> OpenPostgresEngine(const std::string& address) {
    return std::make_unique<PostgresEngine>(address);
}

}  // namespace kelvora::server
