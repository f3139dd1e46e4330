#include "support/ScriptedGame.h"

namespace kelvora::testing {
namespace {

TEST(FirstRebirthScript, AFreshSaveToItsFirstRebirthAndBeyond) {
    ScriptedGame game("2026-03-01T08:00:00");
    game.run(TestsFile("progression/first_rebirth.qa"));
    // Rebirth and samsara each left a copy of the save behind.
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.dir.path())) {
        copies += entry.path().filename().string().starts_with("myData.kelvora.prestige");
    }
    EXPECT_EQ(copies, 2);
}

}  // namespace
}  // namespace kelvora::testing
