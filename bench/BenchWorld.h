#pragma once

// The game as the simulator runs it, for benchmarks: the main scene on the
// shipped tables in a scratch data directory, seeded and with a fixed clock.

#include <memory>

#include "core/save/PlayerManager.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora::bench {

inline std::shared_ptr<const Tables> shippedTables() {
    static const auto tables = loadTables(KELVORA_TABLES_DIR);
    return tables;
}

struct World {
    explicit World(uint64_t seed)
        : host(dir.path(), std::make_unique<Pcg32Random>(seed),
               *DateTime::parse("2026-03-01T08:00:00")),
          session(host, shippedTables()) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    PlayerSaveData& player() { return session.scene().get<PlayerManager>().player; }

    testing::TempDir dir;
    ManualHost host;
    GameSession session;
};

}  // namespace kelvora::bench
