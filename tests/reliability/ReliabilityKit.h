#pragma once

// Shared pieces of the reliability tests: the shipped tables loaded once, a
// launch of the game's own save reader, and log look-ups.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "core/save/PlayerManager.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "shell/MainScene.h"

namespace kelvora::reliability {

inline const DateTime kStart = *DateTime::parse("2026-01-01T08:00:00");

inline std::shared_ptr<const Tables> shippedTables() {
    static const std::shared_ptr<const Tables> tables = loadTables(KELVORA_TABLES_DIR);
    return tables;
}

inline std::vector<char> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool mentions(const std::vector<LogLine>& log, std::string_view text) {
    for (const LogLine& l : log) {
        if (l.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct Launch {
    PlayerSaveData player;
    std::vector<LogLine> log;
};

// What a new launch installs, taken before the scene starts (the start of
// play would move logoutTime on). Queued work is finished before it returns.
inline Launch loadAsTheGame(const std::filesystem::path& dataDir, DateTime now) {
    ManualHost host(dataDir, std::make_unique<Pcg32Random>(7), now);
    Launch out;
    {
        Scene scene(host);
        buildMainScene(scene, shippedTables());
        out.player = scene.get<PlayerManager>().player;
        scene.finishBackgroundWork();
    }
    out.log = host.logLines();
    return out;
}

}  // namespace kelvora::reliability
