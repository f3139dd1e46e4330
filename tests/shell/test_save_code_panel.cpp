// The settings' save-code window through its actions, as the buttons press
// them: export in one install, import with confirmation in another.

#include <gtest/gtest.h>

#include "core/save/PlayerManager.h"
#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

const DateTime kMorning = *DateTime::parse("2026-03-01T08:00:00");

struct Install {
    testing::TempDir dir;
    ManualHost host{dir.path(), std::make_unique<Pcg32Random>(3), kMorning};
    GameSession session{host, loadTables(KELVORA_TABLES_DIR)};

    nlohmann::json panel() { return session.scene().actions().panel("CunDangMa"); }
    void press(const std::string& action, const ActionArgs& args = {}) {
        session.scene().actions().press(action, args);
    }
    PlayerSaveData& player() { return session.scene().get<PlayerManager>().player; }
};

TEST(CunDangMa, AnExportedCodeImportsAfterConfirmation) {
    Install from;
    from.player().name = "远方的勇者";
    from.player().playerData.level = 42;
    from.press("CunDangMa.DaoChu");
    const std::string code = from.panel()["code"];
    EXPECT_EQ(from.panel()["tipText"], "存档码已生成，请复制保存");

    Install to;
    // A bad code first: told why, nothing to confirm.
    to.press("CunDangMa.DaoRu", {code.substr(0, code.size() - 9)});
    EXPECT_EQ(to.panel()["confirming"], false);
    EXPECT_EQ(to.panel()["tipText"], "存档码不完整");

    to.press("CunDangMa.DaoRu", {code.substr(0, 30), code.substr(30)});
    ASSERT_EQ(to.panel()["confirming"], true);
    EXPECT_EQ(to.panel()["summary"],
              "昵称：远方的勇者\n等级：42\n转生：0次\n存档时间：2026-03-01 08:00:00");
    // Cancelling changes nothing; confirming makes the code the save.
    to.press("CunDangMa.QuXiao");
    EXPECT_EQ(to.panel()["confirming"], false);
    to.press("CunDangMa.QueRen");
    EXPECT_NE(to.player().name, "远方的勇者");
    to.press("CunDangMa.DaoRu", {code});
    to.press("CunDangMa.QueRen");
    EXPECT_EQ(to.panel()["tipText"], "存档已导入，重新进入游戏后生效");
    EXPECT_EQ(to.session.scene().actions().panel("SaveNotice")["text"],
              "存档已导入，重新进入游戏后生效");

    to.session.restart();
    EXPECT_EQ(to.player().name, "远方的勇者");
    EXPECT_EQ(to.player().playerData.level, 42);
}

}  // namespace
}  // namespace kelvora
