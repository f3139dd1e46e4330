#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelvora::server {

// Raw bytes, kept apart from text so each engine stores them as a blob.
struct Blob {
    std::string bytes;
};
using SqlValue = std::variant<int64_t, std::string, Blob>;
using SqlRow = std::vector<SqlValue>;

// One transaction. Statements name their parameters $1, $2 … in both
// engines; NULL columns read as 0 or "".
class SqlTx {
  public:
    virtual ~SqlTx() = default;
    virtual std::vector<SqlRow> query(const std::string& sql,
                                      const std::vector<SqlValue>& params = {}) = 0;
};

// The little the cloud store needs of an engine: run a body in one
// transaction, committed when it returns and rolled back when it throws.
class SqlEngine {
  public:
    virtual ~SqlEngine() = default;
    virtual void transact(const std::function<void(SqlTx&)>& body) = 0;
    // A body that only reads; an engine may run it beside the writer.
    virtual void read(const std::function<void(SqlTx&)>& body) { transact(body); }
};

std::unique_ptr<SqlEngine> OpenSqliteEngine(const std::string& file);
std::unique_ptr<SqlEngine> OpenPostgresEngine(const std::string& address);

int64_t Int(const SqlValue& v);
const std::string& Text(const SqlValue& v);
const std::string& Bytes(const SqlValue& v);

}  // namespace kelvora::server
