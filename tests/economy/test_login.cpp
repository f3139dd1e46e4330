/*
 * Drives StartMenu frame by frame from the opening wait through login and compliance to the
 * loading screen, or to logout and quit when the player is refused. Start wires the menu to a
 * store passed in by the test and to its own compliance service and loader, which the tests script
 * before playing the frames that consult them. Time moves only through frames(), at 0.1 s a frame,
 * so the frame counts encode the delays under test.
 */
#include <gtest/gtest.h>

#include "economy/platform/BuildSettings.h"
#include "engine/Preferences.h"
#include "shell/login/StartMenu.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::World;

// Stands in for the engine's scene loading. The test sets value and finished by hand; starts and
// activationAllowed record what the menu asked for.
class ScriptedLoader : public SceneLoader {
  public:
    void startLoad() override { ++starts; }
    float progress() const override { return value; }
    void allowActivation() override { activationAllowed = true; }
    bool done() const override { return finished; }
    int starts = 0;
    float value = 0;
    bool activationAllowed = false;
    bool finished = false;
};

// A store whose login answers as scripted.
class ScriptedStore : public StoreAccountProvider {
  public:
    void init(const StoreSdkSettings& settings) override { clientId = settings.clientId; }
    // Reports that nobody is logged in, which sends the menu on to login().
    void currentAccount(std::function<void(std::optional<StoreAccount>)> done) override {
        done(std::nullopt);
    }
    void login(const std::vector<std::string>& scopes,
               std::function<void(LoginResult)> done) override {
        requestedScopes = scopes;
        // Answers before login() returns, so answer has to be filled in before the frames that
        // reach the login.
        done(answer);
    }
    void logout() override { ++logouts; }
    LoginResult answer;
    std::string clientId;
    std::vector<std::string> requestedScopes;
    int logouts = 0;
};

// The menu holds on to the loader and compliance members, and the quit callback captures this, so
// a Start must stay where it was built. The store and the integrity check belong to the caller and
// have to be declared before it.
struct Start : World {
    Start(StoreAccountProvider& store, ClockIntegrity* integrity = nullptr) {
        BuildSettings settings;
        settings.storeClientId = "testclientid000000";
        menu = &scene.add<StartMenu>(
            StartMenuPlatform{store, compliance, loader, integrity, [this] { ++quits; }}, settings);
        scene.start();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.frame(0.1);
        }
    }
    LocalComplianceService compliance;
    ScriptedLoader loader;
    StartMenu* menu = nullptr;
    int quits = 0;
};

TEST(StartMenuTest, FirstLaunchLogsInIsAdmittedAndLoads) {
    MemoryPreferences devicePrefs;
    ScriptedRandom ids;
    // Every draw gives 0xab: eight groups of 00ab form the 32-digit id, and 0xab is 171 in
    // decimal, which gives the 0171 in the name.
    ids.otherwiseInt(0xab);
    LocalStoreAccountProvider store(devicePrefs, ids);
    Start s(store);
    // 14 frames make 1.4 s, just short of the wait; two more reach 1.6 s and pass it.
    s.frames(14);
    EXPECT_FALSE(s.menu->userInfo().has_value());  // still in the 1.5 s wait
    s.frames(2);
    ASSERT_TRUE(s.menu->userInfo().has_value());
    const std::string unionId = s.menu->userInfo()->unionId;
    EXPECT_EQ(unionId, "00ab00ab00ab00ab00ab00ab00ab00ab");
    EXPECT_EQ(s.menu->userInfo()->name, "玩家0171");
    EXPECT_TRUE(s.host.logged("登录成功，当前用户 ID：" + unionId));
    EXPECT_EQ(s.compliance.checkedAccounts(), std::vector<std::string>{unionId});
    EXPECT_TRUE(s.host.logged("code: 500 error Message: "));
    EXPECT_EQ(s.menu->view().dengLuText, "已登录账号");

    // 0.5 reads as 50%, so progress is not stretched to the 0.9 mark, which would give 56%. At 0.9
    // the text and the slider go to full and the scene may activate.
    s.loader.value = 0.5F;
    s.frames(1);
    EXPECT_EQ(s.loader.starts, 1);
    EXPECT_TRUE(s.menu->view().loadScreenVisible);
    EXPECT_EQ(s.menu->view().text, "50%");
    EXPECT_FALSE(s.loader.activationAllowed);
    s.loader.value = 0.9F;
    s.frames(1);
    EXPECT_EQ(s.menu->view().text, "100%");
    EXPECT_FLOAT_EQ(s.menu->view().slider, 1);
    EXPECT_TRUE(s.loader.activationAllowed);
    s.loader.finished = true;
    s.frames(1);
    EXPECT_TRUE(s.menu->loaded());
    // Still one start, although further frames ran while the load was under way.
    EXPECT_EQ(s.loader.starts, 1);
    EXPECT_EQ(s.quits, 0);

    // The next launch finds the account logged in: no login, no compliance.
    Start again(store);
    // The second menu has its own loader and compliance service and shares only the store, so the
    // account it finds can only come from there.
    again.frames(16);
    ASSERT_TRUE(again.menu->userInfo().has_value());
    EXPECT_EQ(again.menu->userInfo()->unionId, unionId);
    EXPECT_TRUE(again.compliance.checkedAccounts().empty());
    again.frames(1);
    EXPECT_EQ(again.loader.starts, 1);
}

TEST(StartMenuTest, RefusalsLogOutAndQuitTwoSecondsLater) {
    struct Case {
        const char* name;
        LoginOutcome outcome;
        int32_t complianceCode;
        bool integrity;
        const char* logged;
    } cases[] = {
        {"compliance", LoginOutcome::Success, 1030, true, "code: 1030 error Message: 未成年"},
        {"cancelled", LoginOutcome::Cancelled, 500, true, "用户取消登录"},
        {"failed", LoginOutcome::Failed, 500, true, "登录失败，出现异常：网络错误"},
        {"clock", LoginOutcome::Success, 500, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that logouts counts from zero.
        ScriptedStore store;
        store.answer.outcome = c.outcome;
        store.answer.error = "网络错误";
        if (c.outcome == LoginOutcome::Success) {
            store.answer.account = StoreAccount{"u1", "o1", "名"};
        }
        struct Refuse : ClockIntegrity {
            bool admit() override { return false; }
        } refuse;
        // Without an integrity check the clock is not questioned; only the last case passes one,
        // and it always refuses.
        Start s(store, c.integrity ? nullptr : &refuse);
        // Early enough, since the menu asks for compliance only after its opening wait.
        s.compliance.setAnswer(c.complianceCode, "未成年");
        s.frames(16);
        EXPECT_TRUE(s.host.logged(c.logged));
        EXPECT_EQ(store.logouts, 1);
        EXPECT_EQ(s.quits, 0);
        // The refusal falls at about 1.5 s. 34 frames reach 3.4 s, just short of two seconds
        // later, and 36 reach 3.6 s, just past it.
        s.frames(18);
        EXPECT_EQ(s.quits, 0);
        s.frames(2);
        EXPECT_EQ(s.quits, 1);
        EXPECT_FALSE(s.menu->loading());
        EXPECT_EQ(s.loader.starts, 0);
    }
}

}  // namespace
}  // namespace kelvora
