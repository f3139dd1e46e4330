#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/DataLocation.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// An installed tree (<root>/bin, <root>/share/kelvora) in each of its shapes:
// only a folder of tables counts, whether real or a link as in the build tree.
TEST(DataLocation, FindsTheTablesBesideTheBinaryOnly) {
    enum class Shape { Tables, TablesLinked, NoTables, TablesIsAFile, NoShare };
    const struct {
        Shape shape;
        bool found;
    } cases[] = {
        {Shape::Tables, true},         {Shape::TablesLinked, true}, {Shape::NoTables, false},
        {Shape::TablesIsAFile, false}, {Shape::NoShare, false},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        const fs::path bin = dir.path() / "bin";
        const fs::path data = dir.path() / "share" / "kelvora";
        fs::create_directories(bin);
        if (c.shape != Shape::NoShare) {
            fs::create_directories(data);
        }
        if (c.shape == Shape::Tables) {
            fs::create_directories(data / "tables");
        } else if (c.shape == Shape::TablesLinked) {
            fs::create_directories(dir.path() / "source" / "tables");
            fs::create_directory_symlink(dir.path() / "source" / "tables", data / "tables");
        } else if (c.shape == Shape::TablesIsAFile) {
            std::ofstream(data / "tables") << "not a folder";
        }
        const auto found = findDataDir(bin);
        EXPECT_EQ(found.has_value(), c.found) << static_cast<int>(c.shape);
        if (found) {
            EXPECT_EQ(*found, data);
            EXPECT_EQ(defaultTablesDir(bin), data / "tables");
        } else {
            EXPECT_TRUE(defaultTablesDir(bin).empty());
        }
    }
}

// A relative or empty folder would be read against the working directory,
// which must never choose the game's data.
TEST(DataLocation, RefusesAFolderThatIsNotAbsolute) {
    testing::TempDir dir;
    fs::create_directories(dir.path() / "share" / "kelvora" / "tables");
    fs::create_directories(dir.path() / "bin");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_FALSE(findDataDir("bin").has_value());
    EXPECT_FALSE(findDataDir("").has_value());
    EXPECT_TRUE(defaultTablesDir("bin").empty());
    fs::current_path(before);
}

// The program's own folder does not move with the working directory.
TEST(DataLocation, ExecutableDirIsTheProgramsFolderWhereverItRuns) {
    testing::TempDir dir;
    const fs::path before = fs::current_path();
    const fs::path fromHere = executableDir();
    fs::current_path(dir.path());
    const fs::path fromElsewhere = executableDir();
    fs::current_path(before);
    EXPECT_TRUE(fromHere.is_absolute());
    EXPECT_EQ(fromHere, fromElsewhere);
    EXPECT_TRUE(fs::is_regular_file(fromHere / "test_engine")) << fromHere;
}

}  // namespace
}  // namespace kelvora
