#include <gtest/gtest.h>

#include "core/tables/Loader.h"
#include "shell/session/GameSession.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::SaveGame;
using testing::WorkerGate;

float goldOnDisk(const SaveGame& game) {
    return game.onDisk().playerSaveDataList.at(0).yongJiuZiYuanData.jinBi;
}

// A paced save game whose wall clock the test sets.
struct PacedGame : SaveGame {
    double wall = 100;
    PacedGame() {
        open();
        saver().setPacing(SavePacing{[this] { return wall; }, 1.0});
    }
    void request(float gold) {
        player().yongJiuZiYuanData.jinBi = gold;
        saver().UpdateSaveData();
    }
    int written() { return saver().stats().written; }
};

TEST(SavePacing, RequestsWithinASecondFoldIntoOneLaterWriteOfTheNewestRecord) {
    PacedGame game;
    game.request(1);
    game.scene->finishBackgroundWork();
    ASSERT_EQ(game.written(), 1);

    game.wall = 100.3;
    game.request(2);
    game.wall = 100.6;
    game.request(3);
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 1);
    EXPECT_EQ(game.saver().stats().folded, 2);
    EXPECT_EQ(goldOnDisk(game), 1);

    game.wall = 100.99;
    game.frames(1, 0.02);
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 1);

    game.wall = 101.0;
    game.frames(1, 0.02);
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 2);
    EXPECT_FALSE(game.saver().hasFolded());
    EXPECT_EQ(goldOnDisk(game), 3);

    // The folded write started the next interval.
    game.wall = 101.5;
    game.request(4);
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 2);
    game.saver().saveFoldedNow();
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 3);
    EXPECT_EQ(goldOnDisk(game), 4);
}

TEST(SavePacing, ARequestDuringASlowWriteWaitsForItInsteadOfQueueing) {
    PacedGame game;
    {
        WorkerGate gate(*game.scene);
        game.request(1);
        game.wall = 105;  // long past the interval, but the disk is still busy
        game.request(2);
        EXPECT_EQ(game.saver().queuedRequests(), 0U);
        EXPECT_TRUE(game.saver().hasFolded());
        game.frames(1, 0.02);
        EXPECT_TRUE(game.saver().hasFolded());
    }
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 1);
    game.frames(1, 0.02);
    game.scene->finishBackgroundWork();
    EXPECT_EQ(game.written(), 2);
    EXPECT_EQ(goldOnDisk(game), 2);
}

// The simulator's long runs: the wall clock never moves, so only the first
// auto-save and the last save reach the disk, and the last one has it all.
TEST(SavePacing, TheSessionsLastSaveAndRestartWriteWhatWasFolded) {
    testing::TempDir dir;
    ManualHost host(dir.path(), std::make_unique<Pcg32Random>(3),
                    *DateTime::parse("2026-03-01T08:00:00"));
    GameSession session(host, loadTables(KELVORA_TABLES_DIR));
    session.setSavePacing(SavePacing{[] { return 0.0; }, 1.0});
    auto gold = [&] { return session.scene().get<PlayerManager>().player.yongJiuZiYuanData.jinBi; };

    session.play(60, 0.05);
    session.scene().finishBackgroundWork();
    const auto& stats = session.scene().get<PlayerSaveProgress>().stats();
    EXPECT_EQ(stats.written, 1);
    EXPECT_GE(stats.folded, 4);  // the auto-saves at 20 … 50 s at least

    session.scene().get<PlayerManager>().player.yongJiuZiYuanData.jinBi = 777;
    session.play(10, 0.05);  // the auto-save of this stretch is folded
    session.restart();
    EXPECT_EQ(gold(), 777);

    session.scene().get<PlayerManager>().player.yongJiuZiYuanData.jinBi = 888;
    session.saveAndWait();
    const SystemData disk = decodeSaveFile(readWholeFile(dir.path() / "myData.kelvora"));
    EXPECT_EQ(disk.playerSaveDataList.at(0).yongJiuZiYuanData.jinBi, 888);
}

}  // namespace
}  // namespace kelvora
