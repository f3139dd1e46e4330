// Outside inputs without a home of their own: the preference file as found
// on the device and the simulator's command line.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Preferences.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

// One row per file content. The text is written byte for byte, name labels a failing row, and an
// empty adsCnt means the key has to read as absent.
struct PrefsCase {
    const char* name;
    std::string text;
    // What "adsCnt" reads afterwards.
    std::optional<std::string> adsCnt;
};

TEST(PreferenceFile, ADamagedFileStartsEmptyAndIsRewrittenWhole) {
    const std::vector<PrefsCase> cases = {
        {"not JSON", "{\"adsCnt\": \"3\"", std::nullopt},
        {"a list", "[\"adsCnt\", \"3\"]", std::nullopt},
        {"a number where text belongs", R"({"adsCnt": 3, "other": "x"})", std::nullopt},
        {"bytes that are not UTF-8", "{\"adsCnt\": \"\xff\xfe\"}", std::nullopt},
        {"empty", "", std::nullopt},
        {"good", R"({"adsCnt": "4"})", std::string("4")},
    };
    for (const PrefsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so no file from an earlier row can supply the expected value.
        testing::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before FilePreferences opens the file. Binary mode keeps them exactly as listed.
        std::ofstream(file, std::ios::binary) << c.text;
        // The optional lets the constructor run inside ASSERT_NO_THROW while the object stays
        // usable afterwards.
        std::optional<FilePreferences> prefs;
        ASSERT_NO_THROW(prefs.emplace(file));
        EXPECT_EQ(prefs->getString("adsCnt"), c.adsCnt);
        prefs->setString("volume", "0.5");
        // Parsing happens while prefs is still alive, so setString itself must have written the
        // file. With exceptions off, broken text gives a discarded value, which fails the
        // is_object check instead of throwing.
        const auto back = nlohmann::json::parse(std::ifstream(file), nullptr, false);
        ASSERT_TRUE(back.is_object());
        EXPECT_EQ(back.value("volume", ""), "0.5");
    }
}

// Exit status of kelvora-sim with these arguments after the data directory.
int runSim(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {KELVORA_SIM, "--data-dir", dataDir.string()};
    // A short run, unless the case is about the length itself.
    if (std::find(args.begin(), args.end(), "--game-seconds") == args.end()) {
        // Added only when the case brings no length of its own, so the simulator never gets the
        // flag twice from here.
        all.insert(all.end(), {"--game-seconds", "1"});
    }
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must not grow or change from here until
    // execv has used them.
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    // Everything that allocates is done before the fork; the child only makes plain system calls
    // and leaves through execv or _exit, so it never returns into the test runner. If execv fails
    // the status is 127, which no case here expects.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execv(KELVORA_SIM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A run ended by a signal gives 128 plus its number, as shells do: signal 11 becomes 139. A
    // crash therefore cannot pass for the refusal status 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SimulatorFlags, BadValuesStopBeforeAnySaveIsTouched) {
    const std::vector<std::vector<std::string>> bad = {
        {"--clock", "2026-13-01T00:00:00"},
        {"--clock", "yesterday"},
        {"--frame", "0"},
        {"--frame", "-1"},
        {"--game-seconds", "-5"},
        {"--game-seconds", "nan"},
        {"--game-seconds", "inf"},
        {"--frame", "nan"},
        // Each once played 0 s and answered 0 (1e300 through an undefined cast).
        {"--game-seconds", "1e300", "--frame", "1"},
        {"--frame", "1e-300"},
        {"--frame", "1e9"},
        {"--seed", "-1"},
        {"--save-interval-wall", "inf"},
        {"--report", "xml"},
        {"--auto-climb", "maybe"},
        {"--seed", "many"},
        // Each once ran silently as something else: a clamped seed, UTC.
        {"--seed", "18446744073709551616"},
        {"--time-zone", "Mars/Olympus_Mons"},
        {"--no-such-flag"},
        {"--tables", "/nonexistent/tables"},
        {"--script", "/nonexistent/script.qa"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        testing::TempDir dir;
        EXPECT_EQ(runSim(dir.path(), args), 1);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "myData.kelvora.tmp"));
        if (args.front() != "--script") {
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "myData.kelvora"));
        }
    }
    // The same run with good values plays and saves.
    testing::TempDir dir;
    ASSERT_EQ(runSim(dir.path(), {"--clock", "2026-01-01T08:00:00"}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "myData.kelvora"));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a folder with its bytes, to show that nothing changed.
std::map<std::string, std::vector<char>> folder(const std::filesystem::path& dir) {
    std::map<std::string, std::vector<char>> files;
    // Directory order is unspecified; the map sorts by name, so two snapshots compare equal
    // whatever order the entries came in.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files[entry.path().filename().string()] = bytesOf(entry.path());
    }
    return files;
}

// A save code from one folder becomes the save of another; a bad code is
// refused before the folder is touched.
TEST(SimulatorFlags, ExportAndImportCarryASaveBetweenFolders) {
    testing::TempDir from;
    testing::TempDir to;
    testing::TempDir codes;
    const auto code = codes.path() / "code.txt";
    ASSERT_EQ(runSim(from.path(), {"--game-seconds", "30"}), 0);
    ASSERT_EQ(runSim(from.path(), {"--export-save", code.string()}), 0);
    // The target gets a save of its own first, so the refused imports have something to damage and
    // the good one has something to set aside.
    ASSERT_EQ(runSim(to.path(), {}), 0);

    const auto bad = codes.path() / "bad.txt";
    const std::vector<char> codeBytes = bytesOf(code);
    const std::string text(codeBytes.begin(), codeBytes.end());
    // Three kinds of bad code: a real one cut in half, a plausible prefix with too little behind
    // it, and an empty file.
    for (const std::string& broken :
         {text.substr(0, text.size() / 2), std::string("KELVORA-SAVE-1:AAAA"), std::string()}) {
        std::ofstream(bad, std::ios::trunc) << broken;
        const auto before = folder(to.path());
        EXPECT_EQ(runSim(to.path(), {"--import-save", bad.string()}), 1);
        EXPECT_EQ(folder(to.path()), before);
    }

    ASSERT_EQ(runSim(to.path(), {"--import-save", code.string()}), 0);
    // Byte equality also shows that the import did not play on and save changed progress over the
    // imported file.
    EXPECT_EQ(bytesOf(to.path() / "myData.kelvora"), bytesOf(from.path() / "myData.kelvora"));
    size_t kept = 0;
    for (const auto& [name, bytes] : folder(to.path())) {
        kept += name.starts_with("myData.kelvora.before-import-") ? 1 : 0;
    }
    // Exactly one earlier save is set aside, by the import that succeeded.
    EXPECT_EQ(kept, 1U);
}

// A run whose progress never reached the disk does not answer 0.
TEST(SimulatorFlags, ARunWhoseLastSaveFailedExitsNonZero) {
    testing::TempDir dir;
    // A folder at the temporary path with every name it could be moved
    // aside to taken: each write fails, even for a writer running as root.
    const std::filesystem::path temp = dir.path() / "myData.kelvora.tmp";
    std::filesystem::create_directory(temp);
    for (int n = 1; n <= 100; ++n) {
        std::filesystem::create_directory(temp.string() + ".bad-" + std::to_string(n));
    }
    EXPECT_EQ(runSim(dir.path(), {}), 1);
    std::filesystem::remove(temp);
    EXPECT_EQ(runSim(dir.path(), {}), 0);
}

}  // namespace
}  // namespace kelvora
