/*
 * Damages, removes or blocks the files of a save and checks what the next start or the next write
 * makes of them. A write goes to a temporary file first, then the current save becomes the backup
 * and the temporary file takes its place, so a stop at any of these steps leaves a complete copy.
 * The tests give each save its own copper count, which tells from the loaded value which file was
 * used. A save that cannot be read is moved aside under a dated name and not overwritten.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Faults.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::readBytes;
using testing::SaveGame;
using testing::writeBytes;

// Saves with the given copper counts, one after another.
void saveCopper(SaveGame& game, std::initializer_list<float> amounts) {
    // Each save is finished before the next begins. Otherwise waiting requests would all take the
    // newest amount, and the backup would no longer hold the amount before it.
    for (const float copper : amounts) {
        game.player().linShiZiYuanData->tongBi = copper;
        game.saver().UpdateSaveData();
        game.scene->finishBackgroundWork();
    }
}

// Decodes the given file directly, past the game's own recovery, so it also works on the backup.
// The file must be readable and its first player must have linShiZiYuanData.
float copperOnDisk(const std::filesystem::path& file) {
    return decodeSaveFile(readWholeFile(file)).playerSaveDataList[0].linShiZiYuanData->tongBi;
}

// The suffix is the host's clock at the moment of the move, so this name fits only while a test
// leaves the clock at its start.
std::filesystem::path asideName(const SaveGame& game) {
    return game.mainFile().string() + ".bad-20260101-080000";
}

TEST(SaveRecovery, EveryWriteKeepsItsPredecessorAsTheBackup) {
    SaveGame game;
    game.open();
    saveCopper(game, {1, 2});
    // Opening writes the new save, the first request moves that to the backup, and the second
    // replaces the backup with the save holding 1.
    EXPECT_EQ(copperOnDisk(game.mainFile()), 2);
    EXPECT_EQ(copperOnDisk(game.backupFile()), 1);
    EXPECT_FALSE(std::filesystem::exists(game.tempFile()));
}

TEST(SaveRecovery, SaveLeftOnlyAsTheTempFileIsPickedUp) {
    SaveGame game;
    game.open();
    saveCopper(game, {1, 2});
    game.close();
    // A write stopped between moving the save to the backup and the temporary
    // file into its place.
    std::filesystem::rename(game.mainFile(), game.tempFile());
    // The backup still holds 1 and the temporary file 2, so loading 2 shows that the temporary
    // file is tried before the backup.
    game.host.clearLog();
    game.open();
    EXPECT_EQ(game.player().linShiZiYuanData->tongBi, 2);
    EXPECT_TRUE(game.host.logged("Save data recovered from the temporary file."));
    EXPECT_FALSE(game.host.logged("New save data"));
    EXPECT_EQ(copperOnDisk(game.mainFile()), 2);
    EXPECT_FALSE(std::filesystem::exists(game.tempFile()));
}

TEST(SaveRecovery, UnreadableSaveIsMovedAsideAndTheBackupLoaded) {
    SaveGame game;
    game.open();
    saveCopper(game, {1, 2});
    game.close();
    std::vector<char> damaged = readBytes(game.mainFile());
    // Flipping one bit near the end leaves the start of the file intact, so it is still recognised
    // as a save and fails on its checksum, unlike the foreign file in the next test.
    damaged[damaged.size() - 3] ^= 0x40;
    writeBytes(game.mainFile(), damaged);
    // A half-written temporary file is no good copy either.
    writeBytes(game.tempFile(), {'\x89', 'K', 'L'});

    game.host.clearLog();
    game.open();
    // The main file held 2 and the backup 1, so going back to the backup costs exactly one save.
    EXPECT_EQ(game.player().linShiZiYuanData->tongBi, 1);
    EXPECT_TRUE(game.host.logged("Failed to deserialize player data."));
    EXPECT_TRUE(game.host.logged("checksum mismatch"));
    EXPECT_TRUE(
        game.host.logged("Unreadable save data moved aside to " + asideName(game).string()));
    EXPECT_TRUE(game.host.logged("Save data recovered from the backup."));
    EXPECT_EQ(readBytes(asideName(game)), damaged);

    // Playing on writes a good save and leaves the bad file alone.
    saveCopper(game, {5});
    EXPECT_EQ(copperOnDisk(game.mainFile()), 5);
    EXPECT_EQ(readBytes(asideName(game)), damaged);
}

TEST(SaveRecovery, UnreadableSaveWithoutAGoodCopyStartsANewGameButStaysOnDisk) {
    SaveGame game;
    const std::vector<char> foreign(300, '\x07');
    writeBytes(game.mainFile(), foreign);
    game.host.preferences().setInt("adsCnt", 1);
    game.open();
    EXPECT_TRUE(game.host.logged("Failed to deserialize player data."));
    EXPECT_TRUE(game.host.logged("not a save file"));
    EXPECT_TRUE(game.host.logged("New save data created and serialized."));
    // The foreign bytes survive whole although a new save now stands at the original path.
    EXPECT_EQ(readBytes(asideName(game)), foreign);
    EXPECT_EQ(game.onDisk().playerSaveDataList[0].createTime, testing::kStart);
    EXPECT_EQ(game.player().playerTuJianData.size(), 6U);

    // The same again in the same second keeps both bad files.
    game.close();
    writeBytes(game.mainFile(), foreign);
    // With no backup left there is nothing to recover from, so the start must move the file aside
    // again. The clock has not moved, the dated name is taken, and the second file gets "-2".
    std::filesystem::remove(game.backupFile());
    game.open();
    EXPECT_EQ(readBytes(asideName(game).string() + "-2"), foreign);
    EXPECT_EQ(readBytes(asideName(game)), foreign);
}

TEST(SaveRecovery, FailedWriteKeepsThePreviousSaveAndLaterRequestsAreServed) {
    SaveGame game;
    game.open();
    saveCopper(game, {5});
    const auto goodSave = readBytes(game.mainFile());
    const std::filesystem::path temp = game.tempFile();
    // Opening the temporary file now fails with this error until disarm(), and the log message
    // below ends with the system's text for it.
    testing::TempFileRefused refused(EISDIR);

    testing::WorkerGate gate(*game.scene);
    game.player().linShiZiYuanData->tongBi = 6;
    game.saver().UpdateSaveData();
    game.player().linShiZiYuanData->tongBi = 7;
    game.saver().UpdateSaveData();
    gate.release();
    game.scene->tasks().waitIdle();  // the first write has failed
    // The worker is idle but no frame has run, so the second request is still waiting. Disarming
    // here lets the first write fail and the second succeed.
    refused.disarm();
    game.scene->finishBackgroundWork();

    EXPECT_TRUE(game.host.logged("Failed to save data with temp file: open " + temp.string() +
                                 ": Is a directory"));
    EXPECT_EQ(game.saver().stats().failed, 1);
    // The save of 5 and the save of 7 are counted; the attempt with 6 failed and left the file
    // alone, so 5 is what the last write moves to the backup.
    EXPECT_EQ(game.saver().stats().written, 2);
    EXPECT_FALSE(game.saver().isProcessing());
    EXPECT_EQ(copperOnDisk(game.mainFile()), 7);
    EXPECT_EQ(readBytes(game.backupFile()), goodSave);
}

TEST(SaveRecovery, ARecordThatWouldNotReadBackIsRefusedAndThePreviousSaveStays) {
    SaveGame game;
    game.open();
    saveCopper(game, {5});
    const auto goodSave = readBytes(game.mainFile());
    // 1,100,000 bytes is over the reader's limit of 1,048,576. The record is refused before it
    // replaces anything, since a file written with it could not be loaded again.
    game.player().name.assign(1'100'000, 'n');
    saveCopper(game, {6, 7});
    EXPECT_TRUE(game.host.logged(
        "Failed to save data with temp file: playerSaveDataList[0].name: string of 1100000 "
        "bytes, the reader takes at most 1048576"));
    // Both requests fail, as the long name stays in memory; reopening drops it and loads the save
    // of 5.
    EXPECT_EQ(game.saver().stats().failed, 2);
    EXPECT_EQ(readBytes(game.mainFile()), goodSave);
    EXPECT_FALSE(std::filesystem::exists(game.tempFile()));
    game.close();
    game.open();
    EXPECT_EQ(game.player().linShiZiYuanData->tongBi, 5);
}

TEST(SaveRecovery, NewSaveThatCannotBeWrittenStillGivesAPlayableRecord) {
    SaveGame game;
    // Armed before opening, so the write that creates the save is the one that fails.
    testing::TempFileRefused refused(EROFS);
    game.open();
    game.scene->finishBackgroundWork();
    EXPECT_TRUE(game.host.logged("Failed to save data with temp file: "));
    EXPECT_FALSE(game.host.logged("New save data created and serialized."));
    EXPECT_FALSE(std::filesystem::exists(game.mainFile()));
    // The new record is complete in memory without a file, and its createTime is still the
    // original one when a later save reaches the disk.
    EXPECT_EQ(game.player().createTime, testing::kStart);
    EXPECT_EQ(game.player().playerTuJianData.size(), 6U);
    // Once the disk takes writes again the game is saved.
    refused.disarm();
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.onDisk().playerSaveDataList[0].createTime, testing::kStart);
}

}  // namespace
}  // namespace kelvora
