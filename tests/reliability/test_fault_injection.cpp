// Each system call of a save write fails once: the last good save must stay
// readable, the failure is logged with its fixed text, the game plays on,
// and the next request writes once the fault is gone.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveFile.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/session/GameSession.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

enum class Call {
    OpenTemp,
    Write,
    Fsync,
    Close,
    RenameToBackup,
    RenameIntoPlace,
    OpenDir,
    FsyncDir
};

struct Fault {
    Call call;
    int error;
    // A write that stores half of its bytes before the disk fills up.
    bool partialFirst = false;
};

// Touched by the worker during a write and by the test between writes only.
std::optional<Fault> g_fault;
bool g_fired = false;
int g_dirFd = -1;

bool fire(Call call) {
    if (!g_fault || g_fault->call != call || g_fired) {
        return false;
    }
    g_fired = true;
    errno = g_fault->error;
    return true;
}

SaveFileSystem faultyCalls() {
    SaveFileSystem fs = posixSaveFileSystem();
    fs.open = [](const char* path, int flags, mode_t mode) {
        const bool dir = (flags & O_DIRECTORY) != 0;
        if (fire(dir ? Call::OpenDir : Call::OpenTemp)) {
            return -1;
        }
        const int fd = ::open(path, flags, mode);
        // Numbers are reused: only the open just made tells what an fd is.
        g_dirFd = dir ? fd : -1;
        return fd;
    };
    fs.write = [](int fd, const void* data, size_t size) -> ssize_t {
        if (g_fault && g_fault->call == Call::Write && g_fault->partialFirst && !g_fired &&
            size > 1) {
            g_fault->partialFirst = false;
            return ::write(fd, data, size / 2);
        }
        return fire(Call::Write) ? -1 : ::write(fd, data, size);
    };
    fs.fsync = [](int fd) {
        if (fire(fd == g_dirFd ? Call::FsyncDir : Call::Fsync)) {
            return -1;
        }
        return ::fsync(fd);
    };
    fs.close = [](int fd) {
        const int result = ::close(fd);
        return fire(Call::Close) ? -1 : result;
    };
    fs.rename = [](const char* from, const char* to) {
        const bool intoPlace = std::string_view(from).ends_with(".tmp");
        if (fire(intoPlace ? Call::RenameIntoPlace : Call::RenameToBackup)) {
            return -1;
        }
        return ::rename(from, to);
    };
    return fs;
}

struct Case {
    const char* name;
    Fault fault;
    // The text after "Failed to save data with temp file: ", up to the path.
    const char* operation;
    // The file that the failing call names, after the save file's path;
    // nothing for the data directory.
    const char* suffix;
    // Faults before the renames leave the save file byte for byte as it was.
    bool saveUntouched;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FaultInjection : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        saveFileSystem() = faultyCalls();
        g_fault.reset();
        g_fired = false;
    }
    void TearDown() override {
        g_fault.reset();
        saveFileSystem() = posixSaveFileSystem();
    }
};

TEST_P(FaultInjection, LastGoodSaveSurvivesAndTheNextWriteSucceeds) {
    const Case& c = GetParam();
    testing::TempDir dir;
    ManualHost host(dir.path(), std::make_unique<Pcg32Random>(3), testing::kStart);
    GameSession session(host, testing::ShippedTables(), MainSceneOptions{.autoClimb = true});
    session.play(30, 0.5);
    session.saveAndWait();
    const auto& saver = session.scene().get<PlayerSaveProgress>();
    const SaveFiles& files = saver.files();
    const std::vector<char> good = testing::readBytes(files.main);
    const int64_t goodLogout = decodeSaveFile(good).playerSaveDataList.at(0).logoutTime.ticks();
    const int failedBefore = saver.stats().failed;
    const int writtenBefore = saver.stats().written;

    host.clearLog();
    // Set with no frame in between, so that no auto-save meets it first.
    g_fault = c.fault;
    session.saveAndWait();
    ASSERT_TRUE(g_fired) << "the fault was never reached";
    g_fault.reset();

    const std::string path =
        c.suffix == nullptr ? dir.path().string() : files.main.string() + c.suffix;
    const std::string expected = std::string("Failed to save data with temp file: ") + c.operation +
                                 " " + path + ": " + std::strerror(c.fault.error);
    EXPECT_TRUE(host.logged(expected)) << "missing log line: " << expected;
    EXPECT_EQ(saver.stats().failed, failedBefore + 1);
    if (c.saveUntouched) {
        EXPECT_EQ(testing::readBytes(files.main), good);
    }
    // What a launch right now would play on: never older than the good save.
    const auto relaunch = testing::LoadAsTheGame(dir.path(), host.localNow().addSeconds(1));
    EXPECT_GE(relaunch.player.logoutTime.ticks(), goodLogout);
    EXPECT_FALSE(testing::mentions(relaunch.log, "moved aside"));
    EXPECT_FALSE(testing::mentions(relaunch.log, "New save data created"));

    // The game plays on and the next request writes.
    const int64_t victoriesBefore = session.counts().victories;
    session.play(30, 0.5);
    EXPECT_GT(session.counts().victories, victoriesBefore);
    host.clearLog();
    session.saveAndWait();
    EXPECT_GT(saver.stats().written, writtenBefore);
    EXPECT_FALSE(testing::mentions(host.logLines(), "Failed to save"));
    const SystemData after = decodeSaveFile(testing::readBytes(files.main));
    EXPECT_EQ(after.playerSaveDataList.at(0).logoutTime, host.localNow());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCall, FaultInjection,
    ::testing::Values(Case{"OpenTemp", {Call::OpenTemp, EACCES}, "open", ".tmp", true},
                      Case{"ReadOnlyDataDir", {Call::OpenTemp, EROFS}, "open", ".tmp", true},
                      Case{"WriteIoError", {Call::Write, EIO}, "write", ".tmp", true},
                      Case{"DiskFull", {Call::Write, ENOSPC, true}, "write", ".tmp", true},
                      Case{"Fsync", {Call::Fsync, EIO}, "fsync", ".tmp", true},
                      Case{"Close", {Call::Close, EIO}, "close", ".tmp", true},
                      Case{"RenameToBackup", {Call::RenameToBackup, EACCES}, "rename", "", true},
                      Case{
                          "RenameIntoPlace", {Call::RenameIntoPlace, EIO}, "rename", ".tmp", false},
                      Case{"OpenDir", {Call::OpenDir, EMFILE}, "open", nullptr, false},
                      Case{"FsyncDir", {Call::FsyncDir, EIO}, "fsync", nullptr, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
