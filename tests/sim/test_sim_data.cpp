#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

struct SimRun {
    int status = -1;
    std::string out;
};

// Runs `program` from the folder `cwd` with fixed options; every path is one
// the test made or the build named, so the command is fixed text.
SimRun runFrom(const fs::path& cwd, const fs::path& program, const std::string& options) {
    const std::string command =
        "cd '" + cwd.string() + "' && '" + program.string() + "' " + options + " 2>&1";
    SimRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Without --tables the simulator reads the tables beside itself, from any
// working directory: the build tree's share/kelvora, or a copied install.
// A copy with nothing beside it says what is missing instead of reading the
// working directory's tables.
TEST(SimData, TablesComeFromBesideTheProgramNotTheWorkingDirectory) {
    testing::TempDir dir;
    const fs::path sim = KELVORA_SIM;
    // A working directory that looks like a data folder, to be ignored.
    fs::create_directories(dir.path() / "cwd" / "share" / "kelvora");
    fs::create_directory_symlink(KELVORA_TABLES_DIR, dir.path() / "cwd" / "tables");
    const std::string play =
        "--data-dir '" + (dir.path() / "data").string() + "' --game-seconds 5 --report json";

    const SimRun built = runFrom(dir.path() / "cwd", sim, play);
    EXPECT_EQ(built.status, 0) << built.out;

    const fs::path prefix = dir.path() / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "kelvora");
    fs::copy_file(sim, prefix / "bin" / "kelvora-sim");
    const SimRun bare = runFrom(dir.path() / "cwd", prefix / "bin" / "kelvora-sim", play);
    EXPECT_EQ(bare.status, 1) << bare.out;
    EXPECT_NE(bare.out.find("no design tables beside this program"), std::string::npos) << bare.out;

    fs::copy(KELVORA_TABLES_DIR, prefix / "share" / "kelvora" / "tables");
    const SimRun installed = runFrom(dir.path() / "cwd", prefix / "bin" / "kelvora-sim", play);
    EXPECT_EQ(installed.status, 0) << installed.out;
    EXPECT_NE(installed.out.find("\"gameSeconds\""), std::string::npos) << installed.out;
}

}  // namespace
}  // namespace kelvora
