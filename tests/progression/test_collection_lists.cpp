#include <gtest/gtest.h>

#include <sstream>

#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "feedback/FeatureContext.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

// The codex pages, the achievements and the artifacts as the window's
// recycling lists read them through the console, bound at the panel's last
// refresh. The lists alone carry the cells; the panel views do not.
struct Console {
    testing::TempDir dir;
    ManualHost host{dir.path(), std::make_unique<Pcg32Random>(3),
                    *DateTime::parse("2026-03-01T08:00:00")};
    GameSession session{host, loadTables(KELVORA_TABLES_DIR)};
    std::ostringstream out;
    QaConsole console{session, out};

    RecordJson last(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        console.run(in);
        std::string line;
        std::string answer;
        std::istringstream lines(out.str());
        while (std::getline(lines, line)) {
            answer = line;
        }
        return RecordJson::parse(answer);
    }
    nlohmann::json panel(const std::string& name) { return session.scene().actions().panel(name); }
};

TEST(CollectionLists, ReadTheCellsOfTheirPanels) {
    Console c;
    // Nothing is bound before the panels are first filled.
    EXPECT_EQ(c.last("rows TuJian.1\n")["count"], 0);
    EXPECT_EQ(c.last("rows ChengJiu\n")["count"], 0);

    // Page 2 with one entry unlocked by kills: the list is the panel's page.
    const auto bound = c.last("press TuJian.RefreshTuJianPanel 2\nrows TuJian.2\n");
    std::vector<int32_t> page;
    for (const auto& [id, entry] : GamePlayer(c.session.scene()).playerTuJianData) {
        if (id >= 1020001 && id <= 1030000) {
            page.push_back(id);
        }
    }
    ASSERT_GT(page.size(), 1U);
    EXPECT_EQ(bound["count"], page.size());
    EXPECT_FALSE(c.panel("TuJian").contains("cells"));
    const auto rows =
        c.last("set /playerTuJianData/" + std::to_string(page[0]) + "/killCnt 4\nrows TuJian.2\n");
    EXPECT_EQ(rows["rows"][0]["id"], page[0]);
    EXPECT_EQ(rows["rows"][1]["tuPian"], "icon/" + std::to_string(page[1]));
    // Drawn from the entry as it is now: the kills unmask the first cell.
    EXPECT_EQ(rows["rows"][0]["zheZhao"], false);
    EXPECT_EQ(rows["rows"][0]["clickable"], true);
    EXPECT_EQ(rows["rows"][1]["zheZhao"], true);
    EXPECT_EQ(c.last("rows TuJian.3\n")["count"], 0);  // other pages stay unbound

    const auto achievements = c.last("press ChengJiu.RefreshChengJiuPanel\nrows ChengJiu 0 2\n");
    const auto& table = c.session.tables().chengJiuExcelData;
    EXPECT_EQ(achievements["count"], table.size());
    EXPECT_EQ(achievements["rows"][1]["chengJiuNameText"], table[1].chengJiuName);

    // One artifact bought: the list shows it after the panel refresh.
    const auto artifacts = c.last(
        "set /yongJiuZiYuanData/jinBi 100000\n"
        "press ShangDian.gouMaiShangPin 50204\n"
        "press ShenQi.RefreshPanel\n"
        "rows ShenQi\n");
    ASSERT_EQ(artifacts["count"], 1);
    const auto& owned = GamePlayer(c.session.scene()).playerShenQiData;
    ASSERT_EQ(owned.size(), 1U);
    EXPECT_EQ(artifacts["rows"][0]["shenQiNameText"], owned[0].shenQiName);
}

}  // namespace
}  // namespace kelvora
