/*
 * Checks that a row of icons follows the buffs on one hero: what it picks up at start, what an
 * icon displays, and when icons return to the pool. Frames here last 0.1 s, so 50 of them cover a
 * five-second buff, whose removal shows one frame later. Tests call open() themselves, because a
 * buff may have to be attached before the world starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buffs/MonsterTianFu.h"
#include "buffs/ShowBuff.h"
#include "buffs/StackBuffs.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::BuffScene;
using testing::MakeHero;
using testing::MakeMonster;

const FrameColor kRed{1, 0, 0, 1};
const FrameColor kGreen{0, 1, 0, 1};
const FrameColor kWhite{1, 1, 1, 1};

class ShowBuffTest : public ::testing::Test {
  protected:
    // Adds the row before starting the world, so the start itself can collect buffs the hero
    // already carries.
    ShowBuff& open() {
        ShowBuff& row = world.scene.add<ShowBuff>(hero);
        world.start();
        return row;
    }
    std::vector<std::string> iconPaths(const ShowBuff& row) const {
        std::vector<std::string> paths;
        for (const BuffIconView& icon : row.Icons()) {
            paths.push_back(icon.iconPath);
        }
        return paths;
    }

    BuffScene world;
    PlayerPtr hero = MakeHero();
    // One timed and one lasting debuff, in that order, so its icons read 21006 and then 21008.
    MonsterPtr monster = MakeMonster("哥布林1", {7006, 7008});
};

TEST_F(ShowBuffTest, FrameColourFollowsTheKind) {
    EXPECT_EQ(BuffFrameColor(BuffType::Debuff), kRed);
    EXPECT_EQ(BuffFrameColor(BuffType::Buff), kGreen);
    EXPECT_EQ(BuffFrameColor(BuffType::None), kWhite);
}

TEST_F(ShowBuffTest, TheRowShowsBuffsFoundAtStartThenEachNewOne) {
    MonsterTianFu(world.buffs, hero, MakeMonster("哥布林1", {7001}));
    // The first buff is already attached, so its icon can only come from what the row finds at
    // start.
    ShowBuff& row = open();
    EXPECT_EQ(iconPaths(row), (std::vector<std::string>{"Icon/buff/21001"}));
    MonsterTianFu(world.buffs, hero, monster);
    // Another fighter's buffs are not shown.
    MonsterTianFu(world.buffs, MakeHero(), MakeMonster("哥布林2", {7009}));
    EXPECT_EQ(iconPaths(row),
              (std::vector<std::string>{"Icon/buff/21001", "Icon/buff/21006", "Icon/buff/21008"}));
}

TEST_F(ShowBuffTest, ATimedDebuffShowsARedFrameNoNumberAndAFillingMask) {
    ShowBuff& row = open();
    MonsterTianFu(world.buffs, hero, MakeMonster("哥布林1", {7006}));
    // This copy keeps the state at attachment; later checks fetch the icons again to see the mask
    // move.
    BuffIconView icon = row.Icons().at(0);
    EXPECT_EQ(icon.frame, kRed);
    EXPECT_FALSE(icon.showLevel);
    EXPECT_TRUE(icon.showMask);
    EXPECT_EQ(icon.maskFill, 0);
    world.frames(25);  // half of the 5 s
    EXPECT_NEAR(row.Icons().at(0).maskFill, 0.5F, 1e-5F);
    // At 50 frames the mask is full but the buff is still attached, so the icon must still be
    // there.
    world.frames(25);
    EXPECT_NEAR(row.Icons().at(0).maskFill, 1.0F, 1e-5F);
    world.frames(1);  // the buff ends: its icon goes back to the pool
    EXPECT_TRUE(row.Icons().empty());
    EXPECT_EQ(row.IdleIcons(), 1U);
}

TEST_F(ShowBuffTest, ALastingDebuffShowsNoMaskAndStaysUntilCleared) {
    ShowBuff& row = open();
    MonsterTianFu(world.buffs, hero, MakeMonster("哥布林1", {7008}));
    // 30 s is ten times this debuff's maximum of 3 s; its time scale of 0 keeps it from running
    // down.
    world.frames(300);
    ASSERT_EQ(row.Icons().size(), 1U);
    EXPECT_FALSE(row.Icons()[0].showMask);
    EXPECT_FALSE(row.Icons()[0].showLevel);
}

TEST_F(ShowBuffTest, AStackingBuffShowsItsLevel) {
    ShowBuff& row = open();
    world.buffs.AddBuff<Buff002>(hero, hero, "勇者", 0, 1);
    EXPECT_EQ(row.Icons().at(0).frame, kGreen);
    EXPECT_TRUE(row.Icons()[0].showLevel);
    EXPECT_EQ(row.Icons()[0].levelText, "1");
    // The levels join in one buff, 1 + 2 = 3, and the text is read after a frame has passed.
    world.buffs.AddBuff<Buff002>(hero, hero, "勇者", 0, 2);
    world.frames(1);
    EXPECT_EQ(row.Icons().at(0).levelText, "3");
}

TEST_F(ShowBuffTest, ClearingReleasesEveryIconInTheNextFrameAndIconsAreReused) {
    ShowBuff& row = open();
    MonsterTianFu(world.buffs, hero, monster);
    world.frames(3);
    world.buffs.RemoveAllBuff(hero);
    EXPECT_EQ(row.Icons().size(), 2U);  // until the next frame
    world.frames(1);
    EXPECT_TRUE(row.Icons().empty());
    EXPECT_EQ(row.IdleIcons(), 2U);
    // Both pooled icons go back into use, taking the idle count from 2 to 0.
    MonsterTianFu(world.buffs, hero, monster);
    EXPECT_EQ(row.IdleIcons(), 0U);
    ASSERT_EQ(row.Icons().size(), 2U);
    EXPECT_EQ(row.Icons()[1].iconPath, "Icon/buff/21008");
    EXPECT_FALSE(row.Icons()[1].showMask);  // nothing kept from the icon's last buff
}

TEST_F(ShowBuffTest, ThePanelListsTheIcons) {
    open();
    MonsterTianFu(world.buffs, hero, monster);
    world.buffs.AddBuff<Buff002>(hero, hero, "勇者", 0, 2);
    const nlohmann::json panel = world.scene.actions().panel("ShowBuff");
    // Absent keys count too: the lasting debuff has no mask and neither debuff has a level. No
    // frame has run, so the masks present are still 0.
    const nlohmann::json expected = nlohmann::json::parse(R"({"icons": [
        {"icon": "Icon/buff/21006", "frame": [1, 0, 0, 1], "mask": 0},
        {"icon": "Icon/buff/21008", "frame": [1, 0, 0, 1]},
        {"icon": "Icon/buff/1036", "frame": [0, 1, 0, 1], "level": "2", "mask": 0}
    ]})");
    EXPECT_EQ(panel, expected);
}

}  // namespace
}  // namespace kelvora
