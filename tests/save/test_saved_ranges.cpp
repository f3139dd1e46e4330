/*
 * Checks that saved fields outside their allowed range are moved to the nearest bound while the
 * rest of the save keeps its values. The first test runs ClampSavedRanges directly over a table of
 * inputs; the second puts one bad value through a save, a close and a second open, and expects the
 * log line as well.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/upgrade/SavedRanges.h"
#include "support/Records.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

TEST(SavedRanges, OutOfRangeFieldsArePulledBackAndTheRestKept) {
    struct Case {
        DiTuData place;
        FuBenData fuBen;
        DiTuData expectedPlace;
        FuBenData expectedFuBen;
        // Counts fields moved, not rows. {11, 51, -3} becomes {10, 50, 1}, so 3; in the last row
        // 50 and 8 sit on their upper bounds and stay, and the 3 come from INT_MIN, -1 and
        // INT_MAX.
        size_t changes;
    } cases[] = {
        {{3, 7, 2, {}}, {4, 0}, {3, 7, 2, {}}, {4, 0}, 0},
        {{1, 1, INT_MAX, {}}, {}, {1, 1, 8, {}}, {}, 1},
        {{1, 1, 0, {}}, {}, {1, 1, 1, {}}, {}, 1},
        {{11, 51, -3, {}}, {}, {10, 50, 1, {}}, {}, 3},
        {{INT_MIN, 50, 8, {}}, {-1, INT_MAX}, {1, 50, 8, {}}, {0, 1289}, 3},
    };
    for (const Case& c : cases) {
        PlayerSaveData p;
        p.diTuData = c.place;
        p.diTuData.mapJiLu.set(2, 7, 3, true);
        p.playerFuBenData = c.fuBen;
        p.playerData.level = 37;
        const auto changes = ClampSavedRanges(p);
        SCOPED_TRACE(c.place.curNanDu);
        EXPECT_EQ(changes.size(), c.changes);
        EXPECT_EQ(p.diTuData.curMap, c.expectedPlace.curMap);
        EXPECT_EQ(p.diTuData.curArea, c.expectedPlace.curArea);
        EXPECT_EQ(p.diTuData.curNanDu, c.expectedPlace.curNanDu);
        EXPECT_EQ(p.playerFuBenData, c.expectedFuBen);
        EXPECT_TRUE(p.diTuData.mapJiLu.get(2, 7, 3));
        EXPECT_EQ(p.playerData.level, 37);
    }
}

TEST(SavedRanges, ALoadedSaveIsClampedAndLogged) {
    testing::SaveGame game;
    game.open();
    game.player().diTuData.curNanDu = INT_MAX;
    game.player().playerData.level = 12;
    game.saver().UpdateSaveData();
    game.close();

    game.open();
    EXPECT_EQ(game.player().diTuData.curNanDu, 8);
    EXPECT_EQ(game.player().playerData.level, 12);
    EXPECT_TRUE(game.host.logged("Saved curNanDu 2147483647 out of range 1..8, set to 8"));
}

}  // namespace
}  // namespace kelvora
