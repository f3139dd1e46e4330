// Files the start-up read cannot use are kept: a damaged one is moved aside,
// a newer build's one, or one that cannot be examined or moved, stays where
// it is and the run saves nothing. Faults the tests cannot make as root
// (EACCES, EIO) go through the reader's seam in saveFileSystem().

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "core/save/Codec.h"
#include "economy/platform/StoreAccount.h"
#include "shell/start/StartOfPlay.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::readBytes;
using testing::SaveGame;
using testing::writeBytes;

// The reader's calls fail for one path with one error while this lives.
std::string g_failPath;
int g_failError = 0;
bool g_failLook = false;  // lstat, else the open for reading

class ReadFault {
  public:
    ReadFault(const std::filesystem::path& path, int error, bool look) {
        g_failPath = path.string();
        g_failError = error;
        g_failLook = look;
        saveFileSystem().lstat = [](const char* p, struct stat* out) {
            if (g_failLook && p == g_failPath) {
                errno = g_failError;
                return -1;
            }
            return ::lstat(p, out);
        };
        saveFileSystem().openRead = [](const char* p, int flags) {
            if (!g_failLook && p == g_failPath) {
                errno = g_failError;
                return -1;
            }
            return posixSaveFileSystem().openRead(p, flags);
        };
    }
    ~ReadFault() { saveFileSystem() = saved_; }
    ReadFault(const ReadFault&) = delete;
    ReadFault& operator=(const ReadFault&) = delete;

  private:
    SaveFileSystem saved_ = saveFileSystem();
};

// A save of a record with the given level and copper, bigger than 7,000 bytes.
std::vector<char> saveOf(float level, float copper) {
    SystemData root;
    PlayerSaveData p = testing::MaximalRecord();
    p.playerData.level = level;
    p.linShiZiYuanData->tongBi = copper;
    root.playerSaveDataList.push_back(p);
    return encodeSaveFile(root);
}

// The same file as a newer format would write it: intact, checksum and all.
std::vector<char> asNewerFormat(std::vector<char> file, uint32_t format) {
    for (size_t i = 0; i < 4; ++i) {
        file[8 + i] = static_cast<char>(format >> (8 * i));
    }
    testing::resealHeader(file);
    return file;
}

std::vector<char> cut(std::vector<char> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Whether some file in the folder holds exactly these bytes.
bool kept(const SaveGame& game, const std::vector<char>& bytes) {
    for (const auto& entry : std::filesystem::directory_iterator(game.dir.path())) {
        if (entry.is_regular_file() && readBytes(entry.path()) == bytes) {
            return true;
        }
    }
    return false;
}

void saveTwice(SaveGame& game) {
    for (int i = 0; i < 2; ++i) {
        game.saver().UpdateSaveData();
        game.scene->finishBackgroundWork();
    }
}

bool loggedAt(const SaveGame& game, LogLevel level, const std::string& text) {
    for (const LogLine& line : game.host.logLines()) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Puts the save and the backup in place and starts the game, the reader's
// open of `faulty` failing with `error` unless it is 0.
void openOver(SaveGame& game, const std::vector<char>& main, const std::vector<char>& backup,
              const std::filesystem::path& faulty, int error) {
    writeBytes(game.mainFile(), main);
    writeBytes(game.backupFile(), backup);
    std::optional<ReadFault> fault;
    if (error != 0) {
        fault.emplace(faulty, error, false);
    }
    game.open();
}

TEST(KeptFiles, NoCopyTheLoaderCouldNotUseIsRenamedOver) {
    struct Case {
        const char* label;
        std::vector<char> main;
        std::vector<char> backup;
        int backupOpenError;  // 0: none
        float level;          // what the game starts with
        bool savingOn;
    };
    const std::vector<char> older = saveOf(30, 300);
    const std::vector<char> newer = saveOf(40, 400);
    const std::vector<Case> cases = {
        {"both cut short", cut(newer, 5000), cut(older, 7000), 0, 1, true},
        // A read error is no damage: the run saves nothing over the files.
        {"backup good but permission-denied", cut(newer, 5000), older, EACCES, 1, false},
        {"both from a newer format", asNewerFormat(newer, 2), asNewerFormat(older, 2), 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaveGame game;
        openOver(game, c.main, c.backup, game.backupFile(), c.backupOpenError);
        EXPECT_EQ(game.player().playerData.level, c.level);
        EXPECT_EQ(game.saver().savingStopped(), !c.savingOn);
        saveTwice(game);
        game.close();
        EXPECT_TRUE(kept(game, c.main));
        EXPECT_TRUE(kept(game, c.backup));
    }
}

// Every start that is not a plain read of the save tells the player what
// happened, which files are where, and what they can do.
TEST(KeptFiles, EveryFallBackIsToldAtStart) {
    struct Case {
        const char* label;
        std::vector<char> main;
        std::vector<char> backup;
        int mainOpenError;  // 0: none
        float level;
        std::vector<std::string> lines;  // empty: no card
    };
    const std::vector<char> older = saveOf(30, 300);
    const std::vector<char> newer = saveOf(40, 400);
    const std::vector<Case> cases = {
        {"a readable save", newer, older, 0, 40, {}},
        {"save cut short, backup good",
         cut(newer, 5000),
         older,
         0,
         30,
         {"存档（myData.kelvora）已损坏，已移到 myData.kelvora.bad-20260101-080000",
          "已读取备份存档（myData.kelvora.bak），进度可能比上次少一些",
          "移开的文件保留在存档目录中，改回原名即可重新读取", "也可以用之前导出的存档码导入进度"}},
        {"both cut short",
         cut(newer, 5000),
         cut(older, 7000),
         0,
         1,
         {"存档（myData.kelvora）已损坏，已移到 myData.kelvora.bad-20260101-080000",
          "存档（myData.kelvora.bak）已损坏，已移到 myData.kelvora.bak.bad-20260101-080000",
          "没有可以读取的存档，已开始新游戏", "移开的文件保留在存档目录中，改回原名即可重新读取",
          "可以用之前导出的存档码导入进度"}},
        // Another user's file: not damage. It stays, and nothing is written.
        {"save permission-denied, backup good",
         newer,
         older,
         EACCES,
         30,
         {"存档（myData.kelvora）暂时无法读取（权限或磁盘错误），已原样保留",
          "已读取备份存档（myData.kelvora.bak），进度可能比上次少一些",
          "本次游戏不会存档，原有文件不会被覆盖", "也可以用之前导出的存档码导入进度"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaveGame game;
        openOver(game, c.main, c.backup, game.mainFile(), c.mainOpenError);
        EXPECT_EQ(game.player().playerData.level, c.level);
        const auto& notice = game.saver().loadNotice();
        EXPECT_EQ(notice ? notice->lines : std::vector<std::string>{}, c.lines);
        EXPECT_EQ(game.saver().savingStopped(), c.mainOpenError != 0);
        saveTwice(game);
        game.close();
        if (c.mainOpenError != 0) {
            EXPECT_EQ(readBytes(game.mainFile()), c.main);
            EXPECT_EQ(readBytes(game.backupFile()), c.backup);
        }
    }
}

// Which copy is newer goes by the latest instant each record has seen, not
// by the file names: copies swapped by hand or by a sync tool lose nothing.
TEST(KeptFiles, TheNewerCopyByContentIsPlayedAndTheOlderKeptAsTheBackup) {
    const auto seenAt = [](float level, const char* latest) {
        SystemData root;
        PlayerSaveData p = testing::MaximalRecord();
        p.playerData.level = level;
        p.latestSeenUtc = testing::At(latest);
        root.playerSaveDataList.push_back(p);
        return encodeSaveFile(root);
    };
    struct Case {
        const char* label;
        std::vector<char> main;
        std::vector<char> backup;
        float level;
        bool told;
    };
    const std::vector<Case> cases = {
        {"swapped", seenAt(30, "2025-12-01T08:00:00"), seenAt(40, "2025-12-02T08:00:00"), 40, true},
        {"in order", seenAt(40, "2025-12-02T08:00:00"), seenAt(30, "2025-12-01T08:00:00"), 40,
         false},
        {"same instant", seenAt(40, "2025-12-02T08:00:00"), seenAt(30, "2025-12-02T08:00:00"), 40,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaveGame game;
        openOver(game, c.main, c.backup, game.mainFile(), 0);
        EXPECT_EQ(game.player().playerData.level, c.level);
        const auto& notice = game.saver().loadNotice();
        EXPECT_EQ(notice.has_value(), c.told);
        if (c.told) {
            EXPECT_EQ(notice->lines.at(0),
                      "备份存档（myData.kelvora.bak）比存档（myData.kelvora）新，已读取备份；"
                      "旧存档将保留为备份");
        }
        game.saver().UpdateSaveData();
        game.scene->finishBackgroundWork();
        EXPECT_EQ(game.onDisk().playerSaveDataList.at(0).playerData.level, c.level);
        // The save file, the older copy when they were swapped, is what the
        // first write rotates into the backup; the newer lives on in the save.
        EXPECT_EQ(readBytes(game.backupFile()), c.main);
        game.close();
    }
}

// Something other than a file at the temporary path or the backup is moved
// aside by the writer, which then writes as usual.
TEST(KeptFiles, AnOddThingAtTheTemporaryFileOrBackupIsMovedAsideAndSavingGoesOn) {
    struct Case {
        const char* label;
        const char* suffix;
        std::function<void(const std::filesystem::path&)> make;
        std::filesystem::file_type kept;
    };
    const std::vector<Case> cases = {
        {"FIFO at .tmp", ".tmp", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
        {"link at .tmp", ".tmp",
         [](const auto& p) { std::filesystem::create_symlink("elsewhere", p); },
         std::filesystem::file_type::symlink},
        {"folder at .tmp", ".tmp", [](const auto& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"folder at .bak", ".bak", [](const auto& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaveGame game;
        game.open();
        const std::filesystem::path odd = game.mainFile().string() + c.suffix;
        c.make(odd);
        game.player().playerData.level = 7;
        saveTwice(game);
        EXPECT_EQ(game.saver().stats().failed, 0);
        EXPECT_EQ(
            decodeSaveFile(readBytes(game.mainFile())).playerSaveDataList.at(0).playerData.level,
            7);
        EXPECT_EQ(std::filesystem::symlink_status(odd.string() + ".bad-1").type(), c.kept);
        game.close();
    }
}

// A folder the game may write in but not read (mode 300) fails the write
// before any rename: the save and the backup stay as they were.
TEST(KeptFiles, AFolderThatCannotBeOpenedRotatesNothing) {
    SaveGame game;
    game.open();
    saveTwice(game);
    const std::vector<char> save = readBytes(game.mainFile());
    const std::vector<char> backup = readBytes(game.backupFile());
    const SaveFileSystem real = saveFileSystem();
    saveFileSystem().open = [](const char* path, int flags, mode_t mode) {
        if ((flags & O_DIRECTORY) != 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    saveFileSystem() = real;
    EXPECT_EQ(game.saver().stats().failed, 1);
    EXPECT_EQ(readBytes(game.mainFile()), save);
    EXPECT_EQ(readBytes(game.backupFile()), backup);
    EXPECT_EQ(game.scene->actions().panel("SaveNotice")["text"],
              "存档失败：没有写入存档的权限（点此查看详情）");
    game.close();
}

TEST(KeptFiles, AFailedWriteIsToldInWords) {
    const auto system = [](int error) {
        return std::system_error(error, std::generic_category(), "open /data/myData.kelvora.tmp");
    };
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(system(ENOSPC)), "设备存储空间不足"},
        {std::make_exception_ptr(system(EDQUOT)), "设备存储空间不足"},
        {std::make_exception_ptr(system(EACCES)), "没有写入存档的权限"},
        {std::make_exception_ptr(system(EROFS)), "没有写入存档的权限"},
        {std::make_exception_ptr(system(EISDIR)), "存档位置被其他文件占用"},
        {std::make_exception_ptr(system(EIO)), "存档文件无法写入"},
        {std::make_exception_ptr(std::runtime_error("/data/x is not a regular file")),
         "存档位置被其他文件占用"},
        {std::make_exception_ptr(std::runtime_error("compression failed: x")), "存档文件无法写入"},
    };
    for (const auto& [failure, words] : cases) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            EXPECT_EQ(SaveFailureWords(e), words) << e.what();
        }
    }
}

TEST(KeptFiles, ANewerBuildsSaveStaysInPlaceAndTheRunSavesNothing) {
    SaveGame game;
    const std::vector<char> newer = asNewerFormat(saveOf(40, 400), 2);
    const std::vector<char> older = saveOf(30, 300);
    writeBytes(game.mainFile(), newer);
    writeBytes(game.backupFile(), older);
    game.open();

    EXPECT_TRUE(game.host.logged("written by a newer build (format 2)"));
    EXPECT_TRUE(game.host.logged("needs a newer version of the game; it is kept as it is."));
    EXPECT_FALSE(game.host.logged("moved aside"));
    EXPECT_EQ(game.player().playerData.level, 30);  // the backup, to play on
    EXPECT_EQ(game.scene->actions().panel("SaveNotice")["text"],
              "存档来自更新的版本，请更新游戏；本次游戏不会存档");
    saveTwice(game);
    EXPECT_EQ(game.saver().stats().refused, 2);
    game.close();
    EXPECT_EQ(readBytes(game.mainFile()), newer);
    EXPECT_EQ(readBytes(game.backupFile()), older);
    EXPECT_FALSE(std::filesystem::exists(game.tempFile()));
}

TEST(KeptFiles, AFlippedVersionBitReadsAsDamageNotAsANewerBuild) {
    SaveGame game;
    std::vector<char> damaged = saveOf(40, 400);
    damaged[8] ^= 0x20;  // format 33
    writeBytes(game.mainFile(), damaged);
    writeBytes(game.backupFile(), saveOf(30, 300));
    game.open();
    EXPECT_TRUE(game.host.logged("checksum mismatch"));
    EXPECT_FALSE(game.host.logged("newer build"));
    EXPECT_TRUE(game.host.logged("Unreadable save data moved aside to "));
    EXPECT_EQ(game.player().playerData.level, 30);
    EXPECT_FALSE(game.saver().savingStopped());
}

// A folder that cannot be examined, a name too long for the aside copy, a
// failing disk: each once hung the start-up in the search for a free name.
TEST(KeptFiles, AFileThatCannotBeMovedOrExaminedStartsWithoutSaving) {
    SaveGame game;
    // Deep enough that the save's path fits PATH_MAX and ".bad-<date>-<time>"
    // beside it does not.
    std::filesystem::path dir = game.dir.path();
    const size_t mainLength = 4080;
    // Each folder costs its name and a slash.
    size_t need = mainLength - std::string("/myData.kelvora").size() - dir.string().size();
    while (need > 0) {
        const size_t name = need > 202 ? 200 : need == 202 ? 198 : need - 1;
        dir /= std::string(name, 'd');
        need -= name + 1;
    }
    std::filesystem::create_directories(dir);
    ASSERT_EQ((dir / "myData.kelvora").string().size(), mainLength);
    const std::vector<char> garbage(300, '\x07');
    writeBytes(dir / "myData.kelvora", garbage);

    struct Case {
        const char* label;
        std::filesystem::path dataDir;
        int lookError;  // lstat of the save fails with this; 0: no fault
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"name too long", dir, 0, "could not be moved aside (examine "},
        {"failing disk", game.dir.path(), EIO, "could not be examined: examine "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ManualHost host(c.dataDir, std::make_unique<ScriptedRandom>(), testing::kStart);
        std::optional<ReadFault> fault;
        if (c.lookError != 0) {
            writeBytes(c.dataDir / "myData.kelvora", garbage);
            fault.emplace(c.dataDir / "myData.kelvora", c.lookError, true);
        }
        Scene scene(host);
        scene.provide(std::shared_ptr<const Tables>(game.tables));
        scene.add<PlayerManager>();
        auto& saver = scene.add<PlayerSaveProgress>();
        scene.start();
        EXPECT_TRUE(host.logged(c.logged));
        EXPECT_TRUE(saver.savingStopped());
        EXPECT_EQ(saver.stopNotice(), "存档文件无法读取也无法移开，已原样保留；本次游戏不会存档");
        EXPECT_TRUE(host.logged("New game played without saving in this run."));
        EXPECT_EQ(scene.get<PlayerManager>().player.createTime, testing::kStart);
        saver.UpdateSaveData();
        scene.finishBackgroundWork();
        EXPECT_EQ(saver.stats().refused, 1);
        fault.reset();
        EXPECT_EQ(readBytes(c.dataDir / "myData.kelvora"), garbage);
        EXPECT_FALSE(std::filesystem::exists(c.dataDir / "myData.kelvora.bak"));
    }
}

// A FIFO or a link at the save path is no save: it is moved aside (a link as
// the link itself), the backup loads, and it never turns into the backup.
TEST(KeptFiles, SomethingOtherThanAFileAtTheSavePathIsMovedAsideAndTold) {
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
        const char* logged;
        std::filesystem::file_type kept;
    };
    const std::vector<Case> cases = {
        {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO",
         std::filesystem::file_type::fifo},
        {"dangling link", [](const auto& p) { std::filesystem::create_symlink("gone.kelvora", p); },
         "is a symbolic link", std::filesystem::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaveGame game;
        const std::vector<char> backup = saveOf(30, 300);
        writeBytes(game.backupFile(), backup);
        c.make(game.mainFile());
        game.open();  // a FIFO once held the start-up here
        EXPECT_TRUE(game.host.logged(c.logged));
        EXPECT_TRUE(game.host.logged("Save data recovered from the backup."));
        EXPECT_EQ(game.player().playerData.level, 30);
        const std::filesystem::path aside = game.mainFile().string() + ".bad-20260101-080000";
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), c.kept);
        game.saver().UpdateSaveData();
        game.scene->finishBackgroundWork();
        EXPECT_EQ(readBytes(game.backupFile()), backup);
    }
}

TEST(KeptFiles, TheWriterRotatesOnlyARegularFileIntoTheBackup) {
    SaveGame game;
    game.open();
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    const std::vector<char> backup = readBytes(game.backupFile());
    std::filesystem::remove(game.mainFile());
    std::filesystem::create_symlink("gone.kelvora", game.mainFile());

    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_TRUE(game.host.logged("Failed to save data with temp file: " + game.mainFile().string() +
                                 " is not a regular file"));
    EXPECT_EQ(readBytes(game.backupFile()), backup);
    EXPECT_TRUE(std::filesystem::is_symlink(game.mainFile()));
    // The window's notice stays until a write succeeds: the reason in words,
    // the message itself in its details.
    EXPECT_EQ(game.scene->actions().panel("SaveNotice")["text"],
              "存档失败：存档位置被其他文件占用（点此查看详情）");
    EXPECT_EQ(game.scene->actions().panel("SaveNotice")["details"],
              game.mainFile().string() + " is not a regular file");

    // A link at the temporary path is not written through either: it is
    // moved aside, and the write goes on.
    std::filesystem::remove(game.mainFile());
    const std::filesystem::path target = game.dir.path() / "elsewhere";
    writeBytes(target, {'x'});
    std::filesystem::create_symlink(target, game.tempFile());
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(readBytes(target), std::vector<char>{'x'});
    EXPECT_TRUE(std::filesystem::is_symlink(game.tempFile().string() + ".bad-1"));
    EXPECT_TRUE(std::filesystem::is_regular_file(game.mainFile()));

    std::filesystem::remove(game.tempFile());
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.scene->actions().panel("SaveNotice")["text"], "");
    EXPECT_EQ(game.saver().stats().written, 3);
}

// The clock check's "no saving in this run" goes through the same switch.
TEST(KeptFiles, ARefusedClockStopsSavingThroughTheSameSwitch) {
    SaveGame game;
    game.open();
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    const std::vector<char> saved = readBytes(game.mainFile());
    game.close();

    struct Refuse : ClockIntegrity {
        bool admit() override { return false; }
    };
    game.scene = std::make_unique<Scene>(game.host);
    game.scene->provide(std::shared_ptr<const Tables>(game.tables));
    game.scene->provide<ClockIntegrity>(std::make_shared<Refuse>());
    game.scene->add<PlayerManager>();
    game.scene->add<PlayerSaveProgress>();
    auto& start = game.scene->add<StartOfPlay>();
    game.scene->start();
    EXPECT_FALSE(start.savingAllowed());
    EXPECT_EQ(game.scene->actions().panel("SaveNotice")["text"],
              "设备时间校验未通过；本次游戏不会存档");
    game.host.advance(60);
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.saver().stats().refused, 1);
    EXPECT_EQ(readBytes(game.mainFile()), saved);
}

// A first save killed mid-write leaves a cut temporary file and nothing else:
// nothing was lost, so it is no error.
TEST(KeptFiles, ACutTemporaryFileOfAFirstSaveIsInformation) {
    SaveGame game;
    writeBytes(game.tempFile(), cut(saveOf(30, 300), 2000));
    game.open();
    EXPECT_TRUE(loggedAt(game, LogLevel::Info,
                         "Temporary file of an interrupted write ignored: " +
                             game.tempFile().string() + ": save file: truncated"));
    for (const LogLine& line : game.host.logLines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    EXPECT_TRUE(game.host.logged("New save data created and serialized."));
}

}  // namespace
}  // namespace kelvora
