/*
 * Plays one scripted day of the game from a fixed start time.
 */
#include "support/ScriptedGame.h"

namespace kelvora::testing {
namespace {

TEST(EconomyScript, PlaysADay) {
    ScriptedGame game("2026-03-10T08:00:00");
    game.run(TestsFile("economy/play_a_day.qa"));
}

}  // namespace
}  // namespace kelvora::testing
