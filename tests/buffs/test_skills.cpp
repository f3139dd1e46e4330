/*
 * Drives the skill manager by name and judges a cast by the log lines it leaves and by the
 * cooldown that follows. The log is shared by the whole world, so a check drains it through
 * takeLog() and the next one sees just the newer lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buffs/Skills.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::BuffScene;

class SkillTest : public ::testing::Test {
  protected:
    // Runs after the member initialisers, so the manager is already in the scene when the world
    // starts.
    void SetUp() override { world.start(); }

    // Returns the lines since the last call and empties the log. Any level other than Warning gets
    // the prefix "I ".
    std::vector<std::string> takeLog() {
        std::vector<std::string> lines;
        for (const LogLine& line : world.host.logLines()) {
            lines.push_back((line.level == LogLevel::Warning ? "W " : "I ") + line.text);
        }
        world.host.clearLog();
        return lines;
    }

    BuffScene world;
    // Needs world to be declared above it, since members are initialised in declaration order.
    SkillManager& skills = world.scene.add<SkillManager>();
    SceneObjectPtr hero = std::make_shared<SceneObject>("勇者");
    FighterList enemies{std::make_shared<SceneObject>("哥布林1"),
                        std::make_shared<SceneObject>("哥布林2")};
};

TEST_F(SkillTest, TheManagerHoldsTheFireball) {
    ASSERT_EQ(skills.skills().size(), 1U);
    EXPECT_EQ(skills.skills()[0]->SkillName(), "Fireball");
    EXPECT_EQ(skills.skills()[0]->CooldownTime(), 5);
    EXPECT_FALSE(skills.skills()[0]->IsCooldown());
}

TEST_F(SkillTest, FireballOnlyWritesLogLinesThenCoolsDownForFiveSeconds) {
    skills.ExecuteSkill("Fireball", hero, enemies);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"I Fireball executed by 勇者",
                                                   "I Damaging 哥布林1 with fireball.",
                                                   "I Damaging 哥布林2 with fireball."}));
    EXPECT_TRUE(skills.skills()[0]->IsCooldown());
    // 0.125 is exact in binary, so 40 such frames add up to 5 s without rounding and the boundary
    // can be tested exactly.
    world.frames(39, 0.125);  // 4.875 s
    skills.ExecuteSkill("Fireball", hero, enemies);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"I Fireball is on cooldown."}));
    world.frames(1, 0.125);  // exactly 5 s
    EXPECT_FALSE(skills.skills()[0]->IsCooldown());
    // With no enemies the cast still succeeds and leaves just its opening line.
    skills.ExecuteSkill("Fireball", hero, {});
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"I Fireball executed by 勇者"}));
}

TEST_F(SkillTest, AnUnknownSkillIsAWarning) {
    // Differs from the held skill only in the case of its first letter, so lookup must be
    // case-sensitive.
    skills.ExecuteSkill("fireball", hero, enemies);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"W Skill not found: fireball"}));
}

}  // namespace
}  // namespace kelvora
