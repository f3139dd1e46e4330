#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Support.h"

namespace kelvora::server::testing {

// The two engines every storage-facing test runs on. PostgreSQL is skipped
// only when its binaries are not installed.
inline std::string FreshStoreAddress(const std::string& engine, const std::filesystem::path& dir) {
    if (engine == "sqlite") {
        return "sqlite:" + (dir / "codes.db").string();
    }
    PrivatePostgres* pg = PrivatePostgres::shared();
    if (pg == nullptr) {
        return {};
    }
    return pg->freshDatabase();
}

#define KELVORA_SKIP_WITHOUT(address)                                                       \
    if ((address).empty()) {                                                                \
        GTEST_SKIP() << "PostgreSQL binaries are absent (/usr/lib/postgresql/15/bin): the " \
                        "PostgreSQL engine is not tested here";                             \
    }

}  // namespace kelvora::server::testing
