/*
 * Builds the SQL that both stores share: the numbered list of table definitions and the query that
 * lists redemptions. The caller supplies the parts in which the engines differ: the key's type for
 * Migrations, and the condition with its placeholder for RedemptionRowsQuery. Nothing is run here.
 */
#include "Schema.h"

namespace kelvora::server {

// serial follows the column name, giving for example "id BIGSERIAL PRIMARY KEY". Versions must
// rise down the list: the SQLite store skips whatever is not above the highest version recorded,
// so a 2 added after 3 was applied would never run there, while the PostgreSQL store looks up each
// number by itself. UNIQUE (code, character_id) must stay, as the stores' ON CONFLICT clauses name
// that pair.
std::vector<Migration> Migrations(const std::string& serial) {
    return {
        {1,
         {
             "CREATE TABLE clients (client_id TEXT PRIMARY KEY, nonce TEXT NOT NULL)",
             "CREATE TABLE activities (letter TEXT PRIMARY KEY, activity_id TEXT NOT NULL UNIQUE,"
             " created_at BIGINT NOT NULL)",
             "CREATE TABLE batches (id " + serial +
                 ", letter TEXT NOT NULL REFERENCES activities(letter),"
                 " uses_per_code INTEGER NOT NULL CHECK (uses_per_code > 0),"
                 " expires_at BIGINT NOT NULL, created_at BIGINT NOT NULL, revoked_at BIGINT)",
             // used <= uses is the last guard against paying a code twice.
             "CREATE TABLE codes (code TEXT PRIMARY KEY, batch_id BIGINT NOT NULL"
             " REFERENCES batches(id), uses INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0,"
             " revoked_at BIGINT, CHECK (used >= 0 AND used <= uses))",
             "CREATE INDEX codes_by_batch ON codes(batch_id)",
             "CREATE TABLE redemptions (id " + serial +
                 ", code TEXT NOT NULL REFERENCES codes(code),"
                 " character_id TEXT NOT NULL, client_id TEXT NOT NULL, address TEXT NOT NULL,"
                 " redeemed_at BIGINT NOT NULL, UNIQUE (code, character_id))",
             "CREATE INDEX redemptions_by_character ON redemptions(character_id)",
         }},
        // Cloud saves. BYTEA is PostgreSQL's bytes; SQLite keeps a blob as
        // it is under any type name.
        {2,
         {
             "CREATE TABLE cloud_accounts (id TEXT PRIMARY KEY, created_at BIGINT NOT NULL,"
             " used_bytes BIGINT NOT NULL DEFAULT 0)",
             "CREATE TABLE cloud_devices (id TEXT PRIMARY KEY, account_id TEXT NOT NULL"
             " REFERENCES cloud_accounts(id) ON DELETE CASCADE, secret_hash TEXT NOT NULL UNIQUE,"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX cloud_devices_by_account ON cloud_devices(account_id)",
             "CREATE TABLE cloud_link_codes (code_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL"
             " REFERENCES cloud_accounts(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL,"
             " used_at BIGINT NOT NULL DEFAULT 0)",
             "CREATE TABLE cloud_versions (id " + serial +
                 ", account_id TEXT NOT NULL REFERENCES cloud_accounts(id) ON DELETE CASCADE,"
                 " device_id TEXT NOT NULL, base BIGINT NOT NULL, uploaded_at BIGINT NOT NULL,"
                 " size BIGINT NOT NULL, restored_from BIGINT NOT NULL DEFAULT 0,"
                 " name TEXT NOT NULL, level BIGINT NOT NULL, rebirths BIGINT NOT NULL,"
                 " samsara BIGINT NOT NULL, tower BIGINT NOT NULL, floor BIGINT NOT NULL,"
                 " difficulty BIGINT NOT NULL, highest_step BIGINT NOT NULL,"
                 " saved_at TEXT NOT NULL, saved_at_utc BIGINT NOT NULL, created TEXT NOT NULL,"
                 " bytes BYTEA NOT NULL)",
             "CREATE INDEX cloud_versions_by_account ON cloud_versions(account_id, id)",
         }},
    };
}

// where is pasted in as it stands, so it must be a fixed condition with a placeholder for its
// value, such as r.code = ?, using the aliases in the query. The foreign keys give each redemption
// a code, a batch and an activity, so the inner joins drop no row.
std::string RedemptionRowsQuery(const std::string& where) {
    return "SELECT r.code, r.character_id, r.client_id, r.address, r.redeemed_at, c.batch_id,"
           " a.activity_id FROM redemptions r JOIN codes c ON c.code = r.code"
           " JOIN batches b ON b.id = c.batch_id JOIN activities a ON a.letter = b.letter"
           " WHERE " +
           where + " ORDER BY r.id";
}

}  // namespace kelvora::server
