/*
 * Checks the container around an encoded record: a header with magic, format version, decoded
 * length and checksum, then the payload. Stored fixtures pin the first format by comparing what
 * they decode to with records built here. The other tests alter a valid file byte by byte and
 * expect size and magic to be checked first, then the checksum, then the remaining header fields,
 * and the record decoder to run last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/save/Codec.h"
#include "core/save/SaveFile.h"
#include "core/tables/Lookups.h"
#include "support/Records.h"

namespace kelvora {
namespace {

using testing::firstDifference;

const std::filesystem::path kFixtures = std::filesystem::path(KELVORA_TEST_DATA) / "saves";

// What a first start writes, with the small test tables.
SystemData newGameRoot() {
    SystemData root;
    root.beforeVersion = "0.1.0";
    root.version = "0.1.0";
    // Fields not set here take today's defaults, while the fixture holds the values of its own
    // time. If a default changes, this comparison fails although the file still loads correctly;
    // the old value then has to be set here.
    PlayerSaveData p;
    p.createTime = testing::kCreated;
    p.logoutTime = testing::kCreated;
    p.meiRiTime = testing::kCreated;
    // All times are one fixed instant and not the clock, so the record is the same on each run.
    p.playerShenMiLiLiangData.KaLeiData.monthEndTime = testing::kCreated;
    // The table sizes decide which codex and achievement entries exist, so they must stay as they
    // were when the fixture was written.
    const auto tables = testing::SaveTables(6, 4);
    p.playerTuJianData = InitAllTuJian(*tables);
    p.playerChengJiuData = InitAllChengJiu(*tables);
    root.playerSaveDataList.push_back(p);
    return root;
}

// Sets neither version field, so its fixture also covers a file in which both were left unset.
SystemData richRoot() {
    SystemData root;
    root.playerSaveDataList.push_back(testing::RichRecord());
    return root;
}

struct Fixture {
    const char* file;
    // A function and not a finished record: the list below is built before main runs, and the
    // records only when a test asks for them.
    std::function<SystemData()> expected;
};

const std::vector<Fixture> kFirstFormat = {
    {"v1-new-game.kelvora", newGameRoot},
    {"v1-rich.kelvora", richRoot},
};

// Every save format we ever shipped must keep loading into the same record.
TEST(SaveFixtures, FirstFormatStillLoads) {
    for (const Fixture& f : kFirstFormat) {
        SCOPED_TRACE(f.file);
        const SystemData loaded = decodeSaveFile(readWholeFile(kFixtures / f.file));
        const SystemData expected = f.expected();
        EXPECT_EQ(loaded.beforeVersion, expected.beforeVersion);
        EXPECT_EQ(loaded.version, expected.version);
        ASSERT_EQ(loaded.playerSaveDataList.size(), 1U);
        EXPECT_EQ(firstDifference(loaded.playerSaveDataList[0], expected.playerSaveDataList[0]),
                  "");
    }
}

// Writes the fixtures; run by hand only when a new format is introduced:
//   test_save --gtest_also_run_disabled_tests --gtest_filter=*WriteFirstFormat*
// Never rewrite the files of a format that has shipped.
TEST(SaveFixtures, DISABLED_WriteFirstFormat) {
    std::filesystem::create_directories(kFixtures);
    for (const Fixture& f : kFirstFormat) {
        // Writes whatever format encodeSaveFile produces now, whatever the file name says.
        testing::writeBytes(kFixtures / f.file, encodeSaveFile(f.expected()));
    }
}

std::vector<char> validFile() {
    return encodeSaveFile(richRoot());
}

TEST(SaveContainer, DamagedFilesAreRefusedBeforeDecoding) {
    struct Case {
        const char* label;
        std::function<void(std::vector<char>&)> damage;
        const char* reason;
    };
    // The header edits hit the version at byte 8, the decoded length at bytes 24 to 27 and the
    // checksum at byte 33. The length is cut into before the checksum is looked at, so a missing
    // last byte reads as truncated and not as a mismatch.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "too short (0 bytes)"},
        {"header cut", [](auto& b) { b.resize(39); }, "too short (39 bytes)"},
        {"payload cut", [](auto& b) { b.pop_back(); }, "truncated"},
        {"header only", [](auto& b) { b.resize(SaveFormat::kHeaderSize); }, "truncated"},
        {"bytes appended", [](auto& b) { b.push_back('x'); }, "1 bytes after the payload"},
        {"wrong magic", [](auto& b) { b[1] = 'X'; }, "not a save file"},
        {"text file", [](auto& b) { b.assign(64, 'a'); }, "not a save file"},
        // The checksum covers the version: a changed one is damage.
        {"version changed", [](auto& b) { b[8] = 2; }, "checksum mismatch"},
        {"version zeroed", [](auto& b) { b[8] = 0; }, "checksum mismatch"},
        {"payload bit flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "checksum mismatch"},
        {"checksum changed", [](auto& b) { b[33] ^= 1; }, "checksum mismatch"},
        {"decoded length forged", [](auto& b) { b[27] = 0x7f; }, "checksum mismatch"},
        {"decoded length changed", [](auto& b) { b[24] ^= 1; }, "checksum mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh file for each case, so that damage does not add up.
        std::vector<char> bytes = validFile();
        c.damage(bytes);
        try {
            decodeSaveFile(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Header fields behind an intact checksum: a newer build's file, or a forgery.
TEST(SaveContainer, SealedHeadersAreCheckedAfterTheChecksum) {
    struct Case {
        const char* label;
        std::function<void(std::vector<char>&)> edit;
        const char* reason;
        bool newer;
    };
    const std::vector<Case> cases = {
        {"newer format", [](auto& b) { b[8] = 2; }, "written by a newer build (format 2)", true},
        {"format 0", [](auto& b) { b[8] = 0; }, "format version 0", false},
        {"decoded length forged", [](auto& b) { b[27] = 0x7f; }, "payload too large", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<char> bytes = validFile();
        c.edit(bytes);
        // Recomputes the checksum after the edit. Without it each case would stop at "checksum
        // mismatch", as the same edits do in the test above, and never reach the check of the
        // field itself.
        testing::resealHeader(bytes);
        try {
            decodeSaveFile(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const NewerSaveFormatError& e) {
            // c.newer says which handler a case must end in. The difference matters to callers: a
            // newer build's file is kept in place for an updated game, while a damaged one is
            // moved aside.
            EXPECT_TRUE(c.newer);
            EXPECT_EQ(e.format(), 2U);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        } catch (const SaveFormatError& e) {
            EXPECT_FALSE(c.newer);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(SaveContainer, SealedGarbageStopsInTheDecoder) {
    // The last one announces a map of one entry (0x81) with a three-byte key (0xa3), but only two
    // bytes follow.
    const std::vector<std::vector<char>> payloads = {
        {},                         // nothing
        {'\x2a'},                   // an integer, not a record
        {'\x81', '\xa3', 'a', 'b'}  // a map cut short
    };
    for (const auto& payload : payloads) {
        const std::vector<char> file = sealSavePayload(payload);
        // The container must give the payload back unchanged, which proves that the error below
        // comes from the record decoder and not from a header check.
        EXPECT_EQ(openSavePayload(file), payload);
        EXPECT_THROW(decodeSaveFile(file), DecodeError);
    }
}

}  // namespace
}  // namespace kelvora
