// Every committed fuzz input (seeds and the inputs that once crashed) goes
// through its harness in every build, and forged sizes stay cheap.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include "Harness.h"
#include "core/save/Codec.h"
#include "core/save/SaveFile.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpora, EveryCommittedInputIsHandled) {
    int replayed = 0;
    for (const char* root : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(KELVORA_FUZZ_DIR) / root;
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const auto& targetDir : fs::directory_iterator(dir)) {
            if (!targetDir.is_directory()) {
                continue;
            }
            const auto target = fuzz::targetNamed(targetDir.path().filename().string());
            ASSERT_NE(target, nullptr) << "no harness for " << targetDir.path();
            for (const auto& input : fs::directory_iterator(targetDir.path())) {
                SCOPED_TRACE(input.path().string());
                const std::vector<char> bytes = testing::readBytes(input.path());
                target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
                ++replayed;
            }
        }
    }
    // An empty corpus folder would make this test pass on nothing.
    EXPECT_GT(replayed, 0);
}

// MessagePack of a root whose player list claims `count` elements, each a nil.
std::vector<char> forgedPlayerList(uint32_t count) {
    std::vector<char> out;
    codec::ByteSink sink{out};
    msgpack::packer<codec::ByteSink> pk(sink);
    pk.pack_map(1);
    pk.pack_str(18);
    pk.pack_str_body("playerSaveDataList", 18);
    pk.pack_array(count);
    for (uint32_t i = 0; i < count; ++i) {
        pk.pack_nil();
    }
    return out;
}

enum class Outcome { Refused, Read };

// Peak memory of a child that decodes the file, in MiB; -1 when the decode
// did not end as expected.
long decodePeakMiB(const std::vector<char>& file, Outcome expected = Outcome::Refused) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 2;
        try {
            (void)decodeSaveFile(file);
            code = expected == Outcome::Read ? 0 : 4;
        } catch (const DecodeError&) {
            code = expected == Outcome::Refused ? 0 : 5;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss / 1024;
}

TEST(ForgedSizes, ALongListOfNothingIsRefusedWithoutReservingItsRecords) {
    // 64 Ki nils are 64 KiB of MessagePack; as players they would be
    // gigabytes of default records.
    const std::vector<char> file = sealSavePayload(forgedPlayerList(DecodeLimits::kArray));
    ASSERT_LT(file.size(), 4096U) << "the forged file compresses to almost nothing";
    const long peak = decodePeakMiB(file);
    ASSERT_GE(peak, 0) << "the forged list was not refused as a bad save";
    EXPECT_LT(peak, 512) << "decoding a " << file.size() << "-byte file took " << peak << " MiB";
}

TEST(ForgedSizes, CountsBeyondTheLimitsAreRefusedBeforeAnyElement) {
    // A header that claims more elements than the reader accepts, with none
    // of them present.
    std::vector<char> payload = forgedPlayerList(0);
    payload.pop_back();  // the empty array marker
    const char huge[] = {static_cast<char>(0xdd), 0x7f, static_cast<char>(0xff),
                         static_cast<char>(0xff), static_cast<char>(0xff)};
    payload.insert(payload.end(), huge, huge + sizeof huge);
    EXPECT_THROW((void)decodeSaveFile(sealSavePayload(payload)), DecodeError);
}

TEST(ForgedSizes, AnUnknownFieldIsSteppedOverWithoutBuildingIt) {
    // Just inside the total cap: 31 lists of 65,535 nils under a field no
    // build knows. The save reads; the nils cost their bytes and no more.
    const std::vector<char> payload = testing::UnknownFieldOfNils(31);
    ASSERT_LT(CountMsgpackValues(payload, DecodeLimits::kValues), DecodeLimits::kValues);
    const std::vector<char> file = sealSavePayload(payload);

    // Measured in children before this process decodes anything, so that
    // neither starts with the other's freed memory.
    const std::vector<char> plain = {static_cast<char>(0x80)};
    const long baseline = decodePeakMiB(sealSavePayload(plain), Outcome::Read);
    const long peak = decodePeakMiB(file, Outcome::Read);
    ASSERT_GE(baseline, 0);
    ASSERT_GE(peak, 0);
    // The 2 MiB of bytes are held; a tree of two million values would add
    // some 46 MiB.
    EXPECT_LT(peak - baseline, 16) << "stepping over " << payload.size() << " bytes took "
                                   << peak - baseline << " MiB beyond an empty save";
    EXPECT_TRUE(decodeSaveFile(file).playerSaveDataList.empty());
}

}  // namespace
}  // namespace kelvora
