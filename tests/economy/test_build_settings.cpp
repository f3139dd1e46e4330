/*
 * Tests how build settings are read from text and from a file, and where the default file is
 * looked for. Warnings collects what the reader reports through its sink, so a test can check the
 * resulting settings and the wording of the warnings together. A bad number is reported and leaves
 * its setting unset or at its default.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>

#include "economy/platform/BuildSettings.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

struct Warnings {
    std::vector<std::string> lines;
    // The callback holds `this`, so the Warnings object must outlive the call that uses it and
    // stay where it is. Each view is copied into a string because its text may be gone after the
    // call.
    SettingsWarning sink() {
        return [this](std::string_view w) { lines.emplace_back(w); };
    }
};

TEST(BuildSettingsTest, TheCommittedExampleConfiguresNothing) {
    Warnings w;
    const auto example =
        std::filesystem::path(KELVORA_TEST_DATA) / "../../config/build-settings.example";
    const BuildSettings s = loadBuildSettings(example, w.sink());
    // The streamed part runs only when the check fails, which means there is a first line for
    // front() to return.
    EXPECT_TRUE(w.lines.empty()) << w.lines.front();
    EXPECT_EQ(s.missingForGiftCode(),
              (std::vector<std::string>{"giftcode.url", "giftcode.nonce", "store.client_id"}));
    EXPECT_EQ(s.missingForAds().size(), 3U);
    EXPECT_EQ(s.missingForStore().size(), 2U);
    EXPECT_EQ(s.giftCodeTotalTimeoutMs, 15000);
}

TEST(BuildSettingsTest, ValuesAreReadAndNeverEchoed) {
    Warnings w;
    // 37 characters long, so it also sets off the warning about the 40 expected, yet it is stored
    // all the same.
    const std::string secret = "s3cr3t-token-value-that-must-not-leak";
    const BuildSettings s = parseBuildSettings(
        "# comment\n"
        "store.client_id = abcdefghij01234567\n"
        "store.client_token = " +
            secret +
            "\n"
            "ads.media_id = 12x\n"
            "giftcode.url = http://insecure.invalid/x\n"
            "giftcode.nonce = Ab3dE\n"
            "giftcode.activity.B = act-b\n"
            "giftcode.total_timeout_ms = -4\n"
            "mystery.key = " +
            secret +
            "\n"
            "just text " +
            secret + "\n",
        w.sink());
    EXPECT_EQ(s.storeClientId, "abcdefghij01234567");
    EXPECT_EQ(s.storeClientToken, secret);
    // 12x must not be read as 12.
    EXPECT_FALSE(s.adMediaId.has_value());
    EXPECT_EQ(s.giftActivityIds[1], "act-b");
    // -4 is refused, so the default stays.
    EXPECT_EQ(s.giftCodeTotalTimeoutMs, 15000);
    // The address is set but isn't https, so it still counts as missing; the nonce and client id
    // are given and drop out.
    EXPECT_EQ(s.missingForGiftCode(), std::vector<std::string>{"giftcode.url (must be https)"});
    ASSERT_FALSE(w.lines.empty());
    // The secret also sits under an unknown key and in a line without an equals sign, so those
    // warnings are covered too.
    for (const std::string& line : w.lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find("12x"), std::string::npos) << line;
    }
    const auto warned = [&](const std::string& part) {
        return std::any_of(w.lines.begin(), w.lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(warned("ads.media_id is not a whole number"));
    EXPECT_TRUE(warned("mystery.key"));
    // The line without a key is the tenth, and the warning points at it by number.
    EXPECT_TRUE(warned("line 10"));
    EXPECT_TRUE(warned("store.client_token should be 40 characters"));
}

TEST(BuildSettingsTest, AMissingFileLeavesEverythingUnset) {
    Warnings w;
    const BuildSettings s = loadBuildSettings("/nonexistent/kelvora/build-settings", w.sink());
    EXPECT_EQ(w.lines.size(), 1U);
    EXPECT_TRUE(s.storeClientId.empty());
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

TEST(BuildSettingsTest, FoundBesideTheProgramElseInTheSourceTree) {
    testing::TempDir dir;
    // The folder is still empty, so the search falls through to the source tree, as it does below
    // for an empty program folder.
    const std::filesystem::path fallback = defaultBuildSettingsPath(dir.path());
    EXPECT_TRUE(fallback.is_absolute()) << fallback;
    EXPECT_EQ(fallback.filename(), "build-settings");
    EXPECT_EQ(fallback.parent_path().filename(), "config");
    EXPECT_EQ(defaultBuildSettingsPath(std::filesystem::path{}), fallback);

    // Once the file exists beside the program, it wins over the fallback.
    std::filesystem::create_directories(dir.path() / "config");
    std::ofstream(dir.path() / "config" / "build-settings") << "ads.media_id=1\n";
    EXPECT_EQ(defaultBuildSettingsPath(dir.path()), dir.path() / "config" / "build-settings");
}

}  // namespace
}  // namespace kelvora
