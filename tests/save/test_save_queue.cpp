/*
 * Drives a game fixture through its first and later starts, then through what makes it save:
 * direct requests, the ten-second auto-save, and pause or focus notifications. A served request
 * takes a snapshot of the player record, a worker writes it to disk, and a later frame handles the
 * completion, which counts the write and serves the next waiting request. Waiting for the worker
 * alone therefore shows the new file but not the new statistics, while finishBackgroundWork()
 * carries the completions and the queue through as well. Time stands still unless a test advances
 * the host's clock, so saved timestamps can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::kStart;
using testing::SaveGame;
using testing::WorkerGate;

// Counts matching lines, not matches: a line that holds the text twice still adds one.
int linesWith(const ManualHost& host, const std::string& text) {
    int n = 0;
    for (const LogLine& l : host.logLines()) {
        n += l.text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST(SaveStart, FirstStartCreatesWritesAndReadsBackANewSave) {
    SaveGame game;
    // Leftover preferences stand in for an earlier state, so that the empty check after opening
    // proves that creating a new save clears them.
    game.host.preferences().setInt("adsCnt", 3);
    game.host.preferences().setString("other", "x");
    game.open();

    EXPECT_TRUE(game.host.preferences().empty());
    EXPECT_TRUE(std::filesystem::exists(game.mainFile()));
    EXPECT_FALSE(std::filesystem::exists(game.tempFile()));
    // A backup is made from the save being replaced, and the very first write replaces nothing.
    EXPECT_FALSE(std::filesystem::exists(game.backupFile()));
    EXPECT_EQ(game.saver().savePath1(), game.mainFile().string());

    const SystemData disk = game.onDisk();
    // Only the save written at creation carries the version fields; the next test shows that a
    // regular save leaves them empty.
    EXPECT_EQ(disk.beforeVersion, game.host.appVersion());
    EXPECT_EQ(disk.version, game.host.appVersion());
    ASSERT_EQ(disk.playerSaveDataList.size(), 1U);
    const PlayerSaveData& p = disk.playerSaveDataList[0];
    EXPECT_EQ(p.createTime, kStart);
    EXPECT_EQ(p.logoutTime, kStart);
    EXPECT_EQ(p.meiRiTime, kStart);
    EXPECT_EQ(p.playerShenMiLiLiangData.KaLeiData.monthEndTime, kStart);
    ASSERT_EQ(p.playerTuJianData.size(), 6U);
    EXPECT_EQ(p.playerTuJianData.begin()->first, 1000101);
    EXPECT_EQ(p.playerTuJianData.begin()->second.killCnt, 0);
    ASSERT_TRUE(p.playerChengJiuData.has_value());
    ASSERT_EQ(p.playerChengJiuData->size(), 4U);
    for (const ChengJiuData& c : *p.playerChengJiuData) {
        EXPECT_FALSE(c.isWanCheng);
    }
    EXPECT_EQ(p.playerData.attack, 20);
    // An empty string means no difference, so the record in memory is the same as the one read
    // back from disk.
    EXPECT_EQ(testing::firstDifference(game.player(), p), "");

    const auto lines = game.host.logLines();
    ASSERT_GE(lines.size(), 3U);
    // The order matters here: path, then version, then the creation message, which comes only once
    // the file has been written.
    EXPECT_EQ(lines[0].text, game.mainFile().string());
    EXPECT_EQ(lines[1].text, game.host.appVersion());
    EXPECT_EQ(lines[2].text, "New save data created and serialized.");
}

TEST(SaveStart, LaterStartReadsWhatTheLastSaveWrote) {
    SaveGame game;
    game.open();
    game.player().yongJiuZiYuanData.jinBi = 321;
    // The clock moves before the request because the save stamps logoutTime; the 3600 seconds
    // added after closing must not show up in the loaded record.
    game.host.advance(90);
    game.saver().UpdateSaveData();
    game.close();

    // Without clearing, the creation message of the first start would still be in the log and the
    // check for its absence would fail.
    game.host.clearLog();
    game.host.advance(3600);
    game.open();
    EXPECT_EQ(game.player().yongJiuZiYuanData.jinBi, 321);
    EXPECT_EQ(game.player().logoutTime, kStart.addSeconds(90));
    EXPECT_EQ(game.player().createTime, kStart);
    EXPECT_FALSE(game.host.logged("New save data"));
    // Regular saves leave the version fields empty.
    EXPECT_FALSE(game.onDisk().version.has_value());
}

TEST(SaveQueue, ThreeRequestsInOneFrameRunOneAfterAnotherInOrder) {
    SaveGame game;
    game.open();
    PlayerSaveProgress& saver = game.saver();
    // The closed gate holds the first write at the worker, so the requests made in the loop pile
    // up in a known state instead of racing the disk.
    WorkerGate gate(*game.scene);
    for (int gold = 1; gold <= 3; ++gold) {
        game.player().yongJiuZiYuanData.jinBi = static_cast<float>(gold);
        saver.UpdateSaveData();
    }
    // The first is at the worker with its snapshot; the other two wait.
    EXPECT_TRUE(saver.isProcessing());
    // Three requests less the one being written leaves two in the queue.
    EXPECT_EQ(saver.queuedRequests(), 2U);
    EXPECT_EQ(game.player().logoutTime, kStart);

    gate.release();
    // This waits for the worker only. The completion needs a frame, so the queue still holds two
    // requests although the file already has gold 1.
    game.scene->tasks().waitIdle();
    EXPECT_EQ(game.onDisk().playerSaveDataList[0].yongJiuZiYuanData.jinBi, 1);
    EXPECT_EQ(saver.queuedRequests(), 2U);

    // Each waiting request takes its snapshot when it is served.
    for (int served = 2; served <= 3; ++served) {
        // One second per round tells the snapshots apart: the second save is stamped one second
        // after the start and the third two seconds after. Both hold gold 3, the value in memory
        // by the time they are served.
        game.host.advance(1);
        game.scene->frame(0.01);  // the previous save's completion serves the next
        // The frame has counted the previous write, while the one it just started is not counted
        // yet: with served at 2, written is 1.
        EXPECT_EQ(saver.stats().written, served - 1);
        game.scene->tasks().waitIdle();
        const PlayerSaveData disk = game.onDisk().playerSaveDataList[0];
        EXPECT_EQ(disk.logoutTime, kStart.addSeconds(served - 1));
        EXPECT_EQ(disk.yongJiuZiYuanData.jinBi, 3);
    }
    game.scene->frame(0.01);
    EXPECT_EQ(saver.stats().written, 3);
    EXPECT_FALSE(saver.isProcessing());
    EXPECT_EQ(saver.queuedRequests(), 0U);
}

TEST(SaveQueue, RequestDuringARunningSaveIsServedByTheSameRun) {
    SaveGame game;
    game.open();
    PlayerSaveProgress& saver = game.saver();
    WorkerGate gate(*game.scene);
    saver.UpdateSaveData();
    // Frames pass while the gate is closed, so the first save is still running when the second
    // request arrives; that request must join the queue and not start a run of its own.
    game.frames(3, 0.02);
    game.player().liXianData.fightCnt = 9;
    saver.UpdateSaveData();
    EXPECT_TRUE(saver.isProcessing());
    EXPECT_EQ(saver.queuedRequests(), 1U);
    gate.release();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(saver.stats().written, 2);
    EXPECT_FALSE(saver.isProcessing());
    EXPECT_EQ(game.onDisk().playerSaveDataList[0].liXianData.fightCnt, 9);
}

TEST(SaveQueue, RefusedSaveWritesNothingAndKeepsLogoutTime) {
    SaveGame game;
    game.open();
    const auto before = testing::readBytes(game.mainFile());
    game.saver().saveAllowed = [] { return false; };
    // The clock is moved so that a logoutTime stamped in spite of the refusal would differ from
    // the start time.
    game.host.advance(60);
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.saver().stats().refused, 1);
    EXPECT_EQ(game.saver().stats().written, 0);
    EXPECT_FALSE(game.saver().isProcessing());
    EXPECT_EQ(game.player().logoutTime, kStart);
    EXPECT_EQ(testing::readBytes(game.mainFile()), before);
}

TEST(SaveQueue, LeftoverTempFileIsOverwrittenAndThePredecessorKept) {
    SaveGame game;
    game.open();
    const auto firstSave = testing::readBytes(game.mainFile());
    // The 100 junk bytes must neither block the write nor end up in the save or its backup.
    testing::writeBytes(game.tempFile(), std::vector<char>(100, '\x55'));
    game.player().name = "新名字";
    game.saver().UpdateSaveData();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.saver().stats().written, 1);
    EXPECT_FALSE(std::filesystem::exists(game.tempFile()));
    EXPECT_EQ(game.onDisk().playerSaveDataList[0].name, "新名字");
    EXPECT_EQ(testing::readBytes(game.backupFile()), firstSave);
}

TEST(AutoSave, EveryTenSecondsOfScaledTimeAndNeverAtScaleZero) {
    SaveGame game;
    game.open();
    game.scene->setTimeScale(0);
    game.frames(400, 0.25);  // 100 s of real time
    EXPECT_EQ(linesWith(game.host, "自动保存:"), 0);
    EXPECT_FALSE(game.saver().isProcessing());

    game.scene->setTimeScale(1);
    // At scale 1, 39 frames of 0.25 s make 9.75 s, just short of the interval, and the next frame
    // reaches 10 s exactly. A quarter second has an exact binary form, so the sum does not drift.
    game.frames(39, 0.25);
    EXPECT_EQ(linesWith(game.host, "自动保存:"), 0);
    game.frames(1, 0.25);
    EXPECT_TRUE(game.host.logged("自动保存:10"));
    EXPECT_TRUE(game.saver().isProcessing());
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.saver().stats().written, 1);

    game.scene->setTimeScale(2);
    game.frames(20, 0.25);  // 5 s of real time, 10 s of game time
    EXPECT_TRUE(game.host.logged("自动保存:20"));
    // The count covers the whole test: one line at 10 s and one at 20 s of game time.
    EXPECT_EQ(linesWith(game.host, "自动保存:"), 2);
}

TEST(ExitGameSaves, FirstPauseNotificationIsIgnoredLaterOnesSave) {
    SaveGame game;
    game.open();
    ExitGame& exit = game.scene->get<ExitGame>();
    int resumed = 0;
    exit.onResume = [&] { ++resumed; };

    // The first notification is used up whatever its value, so it neither saves nor calls
    // onResume.
    game.scene->notifyPause(false);  // the launch itself
    EXPECT_FALSE(exit.isAppFirstLaunch());
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(game.saver().isProcessing());

    game.scene->notifyPause(true);
    EXPECT_EQ(linesWith(game.host, "暂停存档"), 1);
    EXPECT_TRUE(game.saver().isProcessing());
    game.scene->finishBackgroundWork();
    // The flag is already spent, so this one counts as a real resume; it calls onResume but starts
    // no second save.
    game.scene->notifyPause(false);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(game.saver().stats().written, 1);
}

TEST(ExitGameSaves, LosingFocusSavesEvenFirst) {
    SaveGame game;
    game.open();
    ExitGame& exit = game.scene->get<ExitGame>();
    game.scene->notifyFocus(false);
    EXPECT_EQ(linesWith(game.host, "失焦存档"), 1);
    EXPECT_TRUE(game.saver().isProcessing());
    // Regaining focus must not save, which is why the focus line is still counted once at the end.
    game.scene->notifyFocus(true);
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.saver().stats().written, 1);
    EXPECT_EQ(linesWith(game.host, "失焦存档"), 1);
    EXPECT_TRUE(exit.isAppFirstLaunch());  // focus does not use up the first pause
    // This is the first pause notification of the scene, so it is ignored even though it reports a
    // real pause.
    game.scene->notifyPause(true);
    EXPECT_EQ(linesWith(game.host, "暂停存档"), 0);
}

}  // namespace
}  // namespace kelvora
