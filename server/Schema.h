#pragma once

#include <string>
#include <vector>

namespace kelvora::server {

// Numbered migrations, applied in order at open, each in its own transaction
// with its row in schema_migrations. `serial` is the engine's spelling of an
// auto-numbered primary key. Never edit a shipped migration: add the next.
struct Migration {
    int version;
    std::vector<std::string> statements;
};

std::vector<Migration> Migrations(const std::string& serial);

// The redemption listing's columns (code, character, client, address, time,
// batch, activity id) for rows matching `where`, oldest first.
std::string RedemptionRowsQuery(const std::string& where);

}  // namespace kelvora::server
