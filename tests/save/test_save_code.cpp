// Save codes: what a player copies out of the game and pastes into another
// install. An import checks the whole code before anything changes, keeps
// the record it replaces, and the next launch plays the imported one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/SaveCode.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::firstDifference;
using testing::readBytes;
using testing::SaveGame;

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        found.push_back(entry.path().filename());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SaveCode, ExportAndImportIntoAFreshFolderGiveTheSameRecord) {
    SaveGame from;
    from.open();
    from.player() = testing::RichRecord();
    from.host.advance(60);
    const std::string code = from.saver().ExportSaveCode();
    from.scene->finishBackgroundWork();
    ASSERT_TRUE(code.starts_with(kSaveCodePrefix));
    EXPECT_EQ(from.player().logoutTime, testing::kStart.addSeconds(60));
    // The export made a fresh write of the same record.
    EXPECT_EQ(firstDifference(from.onDisk().playerSaveDataList[0], from.player()), "");

    SaveGame to;
    to.open();
    const PlayerSaveData before = to.player();
    const ImportedSave imported = DecodeSaveCode(code);
    EXPECT_EQ(SaveCodeSummaryText(imported.root.playerSaveDataList[0]),
              "昵称：测试勇者\n等级：77\n转生：1099511627776次\n存档时间：2026-01-01 08:01:00");
    to.host.advance(5);
    ASSERT_EQ(to.saver().ImportSave(imported), std::nullopt);
    // The run that imported writes no more; its record would undo the import.
    to.saver().UpdateSaveData();
    to.scene->finishBackgroundWork();
    to.close();

    // The replaced record is kept beside the save.
    const auto kept = to.dir.path() / "myData.kelvora.before-import-20260101-080005";
    const SystemData keptRoot = decodeSaveFile(readWholeFile(kept));
    EXPECT_EQ(firstDifference(keptRoot.playerSaveDataList[0], before), "");

    // The save is the imported file, byte for byte; the next launch plays it.
    EXPECT_EQ(readBytes(to.mainFile()), imported.file);
    EXPECT_EQ(firstDifference(imported.root.playerSaveDataList[0], from.player()), "");
    to.open();
    EXPECT_EQ(to.player().name, "测试勇者");
    EXPECT_EQ(to.player().createTime, testing::kCreated);
    EXPECT_FALSE(to.saver().savingStopped());
}

// Three imports in one clock second: each replaced record keeps a name of its
// own, and a code stamped far ahead holds back nothing on this clock.
TEST(SaveCode, EveryReplacedRecordIsKeptAndAFutureStampIsPulledToNow) {
    SaveGame from;
    from.open();
    from.host.setLocalNow(DateTime::parse("9999-01-01T00:00:00").value());
    const ImportedSave imported = DecodeSaveCode(from.saver().ExportSaveCode());
    from.scene->finishBackgroundWork();

    SaveGame to;
    to.open();
    to.player().playerData.level = 12;
    to.saver().UpdateSaveData();
    to.scene->finishBackgroundWork();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(to.saver().ImportSave(imported), std::nullopt);
        to.close();
        to.open();
        EXPECT_EQ(to.player().latestSeenUtc, to.host.utcNow());
        EXPECT_EQ(to.player().meiRiTime, to.host.localNow());
    }
    const std::string base = "myData.kelvora.before-import-20260101-080000";
    for (const std::string& name : {base, base + "-2", base + "-3"}) {
        EXPECT_TRUE(std::filesystem::exists(to.dir.path() / name)) << name;
    }
    EXPECT_EQ(decodeSaveFile(readWholeFile(to.dir.path() / base))
                  .playerSaveDataList.at(0)
                  .playerData.level,
              12);
}

TEST(SaveCode, ABadCodeIsRefusedWithAReason) {
    SaveGame game;
    game.open();
    const std::string good = game.saver().ExportSaveCode();
    game.scene->finishBackgroundWork();
    const std::string body = good.substr(kSaveCodePrefix.size());
    std::vector<char> newer = readBytes(game.mainFile());
    newer[8] = 2;
    testing::resealHeader(newer);
    std::string flipped = good;
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';

    struct Case {
        const char* label;
        std::string code;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "这不是本游戏的存档码"},
        {"another game", "OTHERGAME-1:" + body, "这不是本游戏的存档码"},
        {"prefix only", std::string(kSaveCodePrefix), "存档码不完整"},
        {"cut short", good.substr(0, kSaveCodePrefix.size() + 401), "存档码不完整"},
        {"cut at a block", good.substr(0, kSaveCodePrefix.size() + 400),
         "存档码已损坏：save file: truncated"},
        {"a character changed", flipped, "存档码已损坏：save file: checksum mismatch"},
        {"not base64", std::string(kSaveCodePrefix) + "ab*d", "存档码含有无效字符"},
        {"padding inside", std::string(kSaveCodePrefix) + "ab==abcd", "存档码含有无效字符"},
        {"not a save", EncodeSaveCode(std::vector<char>(64, 'a')),
         "存档码已损坏：save file: not a save file"},
        {"newer format", EncodeSaveCode(newer), "这个存档来自更新的版本，请先更新游戏"},
        {"a NUL inside", good.substr(0, 30) + std::string(1, '\0') + good.substr(30),
         "存档码第31个字节是空字符"},
        {"a no-break space inside", good.substr(0, 30) + "\xC2\xA0" + good.substr(30),
         "存档码第31个字节处夹有不可见的空白字符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            DecodeSaveCode(c.code);
            ADD_FAILURE() << "accepted";
        } catch (const SaveCodeError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.reason, 0), 0U) << e.what();
        }
    }
    // A code pasted across lines still reads, and so does one with what
    // editors and chat apps wrap around it.
    std::string wrapped = good;
    wrapped.insert(40, "\n  ");
    for (const std::string& code :
         {wrapped, "\xEF\xBB\xBF" + good + "\r\n", "\xC2\xA0 " + good + "\xC2\xA0"}) {
        EXPECT_NO_THROW(DecodeSaveCode(code)) << code.substr(0, 8);
    }
}

TEST(SaveCode, NoImportWhileTheRunSavesNothing) {
    SaveGame game;
    game.open();
    const ImportedSave imported = DecodeSaveCode(game.saver().ExportSaveCode());
    game.scene->finishBackgroundWork();
    const auto filesBefore = filesIn(game.dir.path());
    const auto saveBefore = readBytes(game.mainFile());
    game.saver().stopSaving("设备时间校验未通过；本次游戏不会存档");
    EXPECT_EQ(game.saver().ImportSave(imported), "本次游戏不会存档，无法导入存档");
    EXPECT_EQ(filesIn(game.dir.path()), filesBefore);
    EXPECT_EQ(readBytes(game.mainFile()), saveBefore);
}

}  // namespace
}  // namespace kelvora
