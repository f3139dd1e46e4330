// A whole run (login scene, main scene, fights, ads, a gift code, saves and
// a relaunch) on build settings with known fake secrets: neither secret may
// reach a log line, a panel text, a tip, the save or any file the game wrote.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/PlayerJson.h"
#include "core/save/PlayerManager.h"
#include "core/save/SaveFile.h"
#include "economy/EconomyScene.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "shell/MainScene.h"
#include "shell/login/StartMenu.h"
#include "support/Scenes.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

// Both secrets must stay well over 16 characters, because the final search also looks for their
// first 16 characters alone. That opening has to be unusual text too, or an innocent log line
// would match it.
const std::string kToken = "toj6C4dnusMCBZWPrsvfxYh0CwD0gD0jU6zN6jV2";
const std::string kMediaKey = "key4FHIPjecgyKPUWZXm5Vc8Yr8Ge3Ad2Oh5Ar0Ak3Yj2Up3Qt1Lp6Os8Aq4Ke9Ge";

// Loads nothing: progress jumps from 0 to 0.9 at startLoad and stays there, and done() turns true
// only through allowActivation. The test polls started to learn that the login scene has asked for
// the main scene.
class Loader : public SceneLoader {
  public:
    void startLoad() override { started = true; }
    float progress() const override { return started ? 0.9F : 0.0F; }
    void allowActivation() override { activated = true; }
    bool done() const override { return activated; }
    bool started = false;
    bool activated = false;
};

// Everything a person or a file could see, as one text per source.
struct Exposure {
    // Source label first, content second; the label is what a failure prints to show where a
    // secret came out.
    std::vector<std::pair<std::string, std::string>> texts;
    void add(std::string where, std::string text) {
        texts.emplace_back(std::move(where), std::move(text));
    }
    // Copies the lines the host holds at the time of the call, so one call after both launches
    // covers the whole run.
    void addLog(const ManualHost& host) {
        for (const LogLine& l : host.logLines()) {
            add("log", l.text);
        }
    }
    // Takes a snapshot of the panels as they are now, so it has to run while the scene still
    // exists.
    void addPanels(Scene& scene) {
        for (const std::string& name : scene.actions().panelNames()) {
            add("panel " + name, scene.actions().panel(name).dump());
        }
        for (const std::string& tip : scene.presentation().takeTips()) {
            add("tip", tip);
        }
    }
};

TEST(Secrets, FakeSecretsReachNoLogPanelSaveOrFile) {
    testing::TempDir dir;
    // The settings file lies beside the data folder, not inside it. The scan at the end walks only
    // the data folder and would otherwise find the secrets in the test's own input.
    const auto settingsFile = dir.path() / "build-settings";
    {
        // The inner block closes the stream, so the text is on disk before the settings are loaded
        // from it.
        std::ofstream out(settingsFile);
        out << "store.client_id = abcdefghij01234567\n"
            << "store.client_token = " << kToken << "\n"
            << "ads.media_id = 5001\nads.media_name = Kelvora\n"
            << "ads.media_key = " << kMediaKey << "\n"
            << "ads.space_id = 9001\nads.channel = test\n"
            << "giftcode.url = https://127.0.0.1:9/api/v1.0/cdk/game/submit-simple\n"
            << "giftcode.nonce = abcde\ngiftcode.activity.A = act-A\n"
            << "giftcode.connect_timeout_ms = 200\ngiftcode.total_timeout_ms = 500\n"
            // Malformed lines are reported without their values.
            << "ads.media_key " << kMediaKey << "\n"
            << "store.client_tokn = " << kToken << "\n";
    }
    const auto dataDir = dir.path() / "data";
    std::filesystem::create_directories(dataDir);
    // The preferences are placed in the data folder so that the final scan reads them as well.
    ManualHost host(dataDir, std::make_unique<Pcg32Random>(11), testing::kStart,
                    std::make_unique<FilePreferences>(dataDir / "prefs.json"));
    Exposure seen;

    // Warnings about the two malformed lines go to the host's log and are therefore searched with
    // the rest of it.
    const BuildSettings settings = loadBuildSettings(
        settingsFile, [&host](std::string_view w) { host.log(LogLevel::Warning, w); });
    // The fakes were read: a test of nothing would pass as well.
    ASSERT_EQ(settings.storeClientToken, kToken);
    ASSERT_EQ(settings.adMediaKey, kMediaKey);

    MemoryPreferences accountStore;
    Pcg32Random accountRandom(5);
    LocalStoreAccountProvider store(accountStore, accountRandom);
    LocalComplianceService compliance;
    Loader loader;
    LoggedInAccount account;
    {
        Scene start(host);
        auto& menu = start.add<StartMenu>(
            StartMenuPlatform{store, compliance, loader, nullptr, [] {}}, settings);
        start.start();
        // Gives the login at most 400 frames of 0.05 s, which is 20 s of game time, and stops at
        // the first frame that starts the load.
        for (int i = 0; i < 400 && !loader.started; ++i) {
            host.advance(0.05);
            start.frame(0.05);
        }
        ASSERT_TRUE(loader.started) << "the login scene never loaded the main scene";
        // Copied out because the menu belongs to the login scene, which ends with this block,
        // while both launches below need the account.
        account = menu.account();
        seen.addPanels(start);
    }
    ASSERT_TRUE(account.account.has_value());

    // Both launches share one host and one data folder, so the second starts from the files the
    // first left behind.
    for (int launch = 0; launch < 2; ++launch) {
        Scene scene(host);
        // Settings and account are provided before buildMainScene, so they are already there when
        // the scene is put together.
        ProvideBuildSettings(scene, settingsFile);
        scene.provide<const LoggedInAccount>(std::make_shared<const LoggedInAccount>(account));
        buildMainScene(scene, testing::ShippedTables(), MainSceneOptions{.autoClimb = true});
        scene.start();
        // Runs half-second frames: play(5) is ten of them. The host's clock moves by the scaled
        // time while the scene gets the plain 0.5, and the scale is read anew before each frame.
        auto play = [&](double seconds) {
            for (double t = 0; t < seconds; t += 0.5) {
                host.advance(0.5 * scene.timeScale());
                scene.frame(0.5);
            }
        };
        play(120);
        scene.actions().press("RewardedAdsButton.LoadRewardVideoAd", {});
        // Leaves the advertisement 5 s to load before it is played, then 40 s to run its course.
        play(5);
        scene.actions().press("RewardedAdsButton.PlayRewardVideoAd", {});
        play(40);
        scene.actions().press("LiBao.DuiHuan", {"GIFT"});
        // Waits for the answer to the gift code for at most 200 frames, or 100 s of play. A panel
        // without a "busy" field counts as finished.
        for (int i = 0; i < 200 && scene.actions().panel("LiBao").value("busy", false); ++i) {
            play(0.5);
        }
        seen.addPanels(scene);
        // The live record is searched too, in case it holds something the last save did not.
        seen.add("record", playerToJson(scene.get<PlayerManager>().player).dump());
        // Pending work has to end before the scene goes, so that the next launch and the file scan
        // below find finished files.
        scene.finishBackgroundWork();
    }
    seen.addLog(host);

    // Walks subfolders as well, so a file the game adds later is covered without changing this
    // test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::vector<char> bytes = testing::readBytes(entry.path());
        seen.add(entry.path().string(), std::string(bytes.begin(), bytes.end()));
    }
    const std::vector<char> save = testing::readBytes(dataDir / "myData.kelvora");
    // The scan above saw only the raw bytes of the save. The opened payload is searched
    // separately, since a secret inside it need not appear as plain text in the file.
    const std::vector<char> payload = openSavePayload(save);
    seen.add("save payload", std::string(payload.begin(), payload.end()));

    // With nothing collected the loop below would pass without checking anything.
    ASSERT_GT(seen.texts.size(), 10U);
    for (const auto& [where, text] : seen.texts) {
        for (const std::string& secret : {kToken, kMediaKey}) {
            EXPECT_EQ(text.find(secret), std::string::npos)
                << "a secret in " << where << ": " << text.substr(0, 300);
            // A prefix would still give most of the secret away.
            EXPECT_EQ(text.find(secret.substr(0, 16)), std::string::npos) << where;
        }
    }
}

// The cloud account's secret is kept in the preferences: other users of the
// machine may not read them, whatever the umask.
TEST(Secrets, ThePreferencesFileIsTheOwnersAlone) {
    // The mask is cleared so that it cannot hide a file created with wider rights: owner-only
    // access must come from FilePreferences itself. The mask belongs to the whole process, so it
    // is put back right after the write.
    testing::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    const auto oldMask = ::umask(0);
    FilePreferences prefs(file);
    prefs.setString("cloud.secret", kToken);
    ::umask(oldMask);
    namespace fs = std::filesystem;
    // Only the nine read, write and execute bits are compared; the result must be exactly 0600.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A second instance reads the file from disk, which shows that the value was stored and that
    // the owner can still read it.
    EXPECT_EQ(FilePreferences(file).getString("cloud.secret"), kToken);
}

}  // namespace
}  // namespace kelvora
