#include <gtest/gtest.h>

#include <sstream>

#include "core/tables/Loader.h"
#include "engine/ManualHost.h"
#include "shell/console/QaConsole.h"
#include "shell/session/GameSession.h"
#include "support/TempDir.h"

namespace kelvora {
namespace {

// The three goods tabs as the window's lists read them: each tab is bound
// when shown and keeps its goods after another tab is shown.
TEST(ShopLists, EachTabListsItsGoods) {
    testing::TempDir dir;
    ManualHost host{dir.path(), std::make_unique<Pcg32Random>(3),
                    *DateTime::parse("2026-03-01T08:00:00")};
    GameSession session{host, loadTables(KELVORA_TABLES_DIR)};
    std::ostringstream out;
    QaConsole console{session, out};
    std::istringstream in(
        "rows ShangDian.1\n"
        "press ShangDian.ShowYinBiLan\n"
        "press ShangDian.ShowShenBingDianLan\n"
        "rows ShangDian.1\n"
        "rows ShangDian.3 0 1\n"
        "rows ShangDian.2\n");
    console.run(in);
    std::vector<RecordJson> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        answers.push_back(RecordJson::parse(line));
    }
    ASSERT_EQ(answers.size(), 4U);
    EXPECT_EQ(answers[0]["count"], 0);
    const auto& silver = answers[1]["rows"];
    ASSERT_GE(silver.size(), 2U);
    for (const auto& row : silver) {
        const int id = row["shangPinId"];
        EXPECT_TRUE(id >= 50100 && id <= 50199) << id;
        EXPECT_TRUE(std::string(row["shangPinMoneyText"]).ends_with("银币"));
    }
    const auto& divine = answers[2]["rows"];
    ASSERT_EQ(divine.size(), 1U);
    EXPECT_TRUE(std::string(divine[0]["shangPinMoneyText"]).ends_with("神兵点"));
    EXPECT_EQ(answers[3]["count"], 0);  // the gold tab was never shown
}

}  // namespace
}  // namespace kelvora
