/*
 * Picks the storage engine from an address prefix and returns the opened store to the caller, or
 * throws StoreError when no engine fits.
 */
#include "Store.h"

#include "SqliteStore.h"

namespace kelvora::server {

#ifdef KELVORA_SERVER_POSTGRESQL
std::unique_ptr<Store> OpenPostgresStore(const std::string& address);
#endif

std::unique_ptr<Store> OpenStore(const std::string& address) {
    // rfind at position 0 tests only the prefix. "sqlite:a.db" yields "a.db"; a bare "sqlite:"
    // falls through to the last throw.
    if (address.rfind("sqlite:", 0) == 0 && address.size() > 7) {
        return OpenSqliteStore(address.substr(7));
    }
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
#ifdef KELVORA_SERVER_POSTGRESQL
        return OpenPostgresStore(address);
#else
        throw StoreError("this build has no PostgreSQL engine");
#endif
    }
    throw StoreError("--db takes sqlite:FILE or postgresql://…");
}

}  // namespace kelvora::server
