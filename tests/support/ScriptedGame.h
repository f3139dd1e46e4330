#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora::testing {

// A file of the tests' source folder, found whatever the build's working
// directory (a compiler cache may write relative source paths).
inline std::filesystem::path TestsFile(const std::filesystem::path& relative) {
    return std::filesystem::path(KELVORA_TEST_DATA).parent_path() / relative;
}

// A fresh save on the shipped tables, played by a QA console script the way
// a tester runs `kelvora-sim --script`.
struct ScriptedGame {
    TempDir dir;
    ManualHost host;
    GameSession session;
    std::ostringstream out;

    explicit ScriptedGame(const char* clock, uint64_t seed = 1)
        : host(dir.path(), std::make_unique<Pcg32Random>(seed), DateTime::parse(clock).value()),
          session(host, loadTables(KELVORA_TABLES_DIR)) {}

    // A failing line fails the test with everything the script printed.
    void run(const std::filesystem::path& script) {
        std::ifstream in(script);
        ASSERT_TRUE(in) << "script missing: " << script;
        QaConsole console(session, out);
        try {
            console.run(in);
        } catch (const ConsoleError& e) {
            ADD_FAILURE() << e.what() << "\n" << out.str();
        }
    }
};

}  // namespace kelvora::testing
