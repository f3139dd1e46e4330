/*
 * Runs a scripted game from a fixed start time, reading its steps from a file.
 */
#include "support/ScriptedGame.h"

namespace kelvora::testing {
namespace {

TEST(ForgeScript, DroppedPieceWornEnhancedToFifteenAndALegendaryPromoted) {
    ScriptedGame game("2026-03-01T08:00:00");
    game.run(TestsFile("items/forge_play.qa"));
}

}  // namespace
}  // namespace kelvora::testing
