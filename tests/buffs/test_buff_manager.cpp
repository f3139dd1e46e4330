/*
 * Checks the buff registry through probe buffs that write their hooks into a shared journal, which
 * lets a test compare the exact order of calls. The probes take their conflict rule, level cap and
 * level loss as template arguments, so one class covers stacking, separate and replacing buffs.
 * Some tests call FixedUpdate with whole seconds to count duration passes by hand; others play
 * frames in a scene of their own to check ticks, fixed steps and the periodic clean-up.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "buffs/BuffManager.h"
#include "support/Scenes.h"

namespace kelvora {
namespace {

using testing::BuffScene;

// Shared by every probe in the file, whichever registry holds it, so SetUp empties it before each
// test.
std::vector<std::string> journal;

// A buff that writes every hook into the journal, with the settings of its
// template arguments.
template <ConflictResolution Rule, int32_t Cap = 1, int32_t Loss = 1>
class Probe : public BuffBase {
  public:
    // The base runs first and the probe's settings follow, so they replace whatever the base has
    // set. The duration is 5 s for every probe.
    void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                    std::optional<std::string> providerName, int32_t x) override {
        BuffBase::Initialize(owner, provider, std::move(providerName), x);
        SetConflictResolution(Rule);
        SetMaxLevel(Cap);
        SetMaxDuration(5);
        SetDemotion(Loss);
    }
    void OnGet() override { note("get"); }
    void OnLost() override { note("lost"); }
    void OnTick() override { ++ticks; }
    // Runs while CurrentLevel still holds the level before the change: going from 0 to 2 writes
    // "level 0+2". A negative number brings its own sign, so a plus is added just for zero and
    // above, as in "level 2-2" and "level 1+0".
    void OnLevelChange(int32_t change) override {
        note("level " + std::to_string(CurrentLevel()) + (change < 0 ? "" : "+") +
             std::to_string(change));
    }

    // Counted apart from the journal, so ticks do not disturb the comparisons of hook order.
    int ticks = 0;

  private:
    void note(const std::string& what) { journal.push_back(ProviderName() + " " + what); }
};

using Combine = Probe<ConflictResolution::combine>;
using Combine3 = Probe<ConflictResolution::combine, 3>;
using Separate = Probe<ConflictResolution::separate>;
using Cover = Probe<ConflictResolution::cover>;
using Forever = Probe<ConflictResolution::combine, 3, 0>;
using Stepwise = Probe<ConflictResolution::combine, 3, 1>;
using AllAtOnce = Probe<ConflictResolution::combine, 3, 3>;

// A buff of another class with the same settings as Combine.
class OtherCombine : public Combine {};

class BuffManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        world.start();
    }

    template <class T>
    std::shared_ptr<T> only(const SceneObjectPtr& owner) {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. An empty result gives null, and with several matches the first is
        // returned.
        const auto found = world.buffs.FindBuff<T>(owner);
        EXPECT_EQ(found.size(), 1U);
        return found.empty() ? nullptr : found.front();
    }

    BuffScene world;
    // The tests hold the strong references to the fighters, because the registry keeps none.
    SceneObjectPtr hero = std::make_shared<SceneObject>("勇者");
    SceneObjectPtr goblin = std::make_shared<SceneObject>("哥布林1");
    SceneObjectPtr goblin2 = std::make_shared<SceneObject>("哥布林2");
};

TEST_F(BuffManagerTest, AttachSetsDurationThenLevelThenCallsOnGet) {
    world.buffs.AddBuff<Combine3>(hero, goblin, "哥布林1", 7, 2);
    const auto buff = only<Combine3>(hero);
    // The level is raised before OnGet, so a buff can already rely on its level in that hook.
    EXPECT_EQ(journal, (std::vector<std::string>{"哥布林1 level 0+2", "哥布林1 get"}));
    EXPECT_EQ(buff->CurrentLevel(), 2);
    EXPECT_EQ(buff->ResidualDuration(), 5);
    EXPECT_EQ(buff->X(), 7);
    EXPECT_EQ(buff->Owner(), hero);
    EXPECT_EQ(buff->Provider(), goblin);
}

TEST_F(BuffManagerTest, CombineRaisesTheFirstBuffUpToItsCap) {
    world.buffs.AddBuff<Combine3>(hero, goblin, "a", 0, 1);
    world.buffs.AddBuff<Combine3>(hero, goblin2, "b", 0, 1);
    EXPECT_EQ(only<Combine3>(hero)->CurrentLevel(), 2);
    // Level 2 plus 5 would be 7; the cap of 3 holds it.
    world.buffs.AddBuff<Combine3>(hero, goblin2, "b", 0, 5);
    EXPECT_EQ(only<Combine3>(hero)->CurrentLevel(), 3);

    // With a cap of 1 the second application changes nothing.
    journal.clear();
    world.buffs.AddBuff<Combine>(hero, goblin, "a", 0, 1);
    world.buffs.AddBuff<Combine>(hero, goblin, "a", 0, 1);
    EXPECT_EQ(only<Combine>(hero)->CurrentLevel(), 1);
    // The last entry is the second application: the level hook still runs, with a change of 0, and
    // there is no second "get".
    EXPECT_EQ(journal, (std::vector<std::string>{"a level 0+1", "a get", "a level 1+0"}));
}

TEST_F(BuffManagerTest, SeparateKeepsOneBuffPerProviderName) {
    world.buffs.AddBuff<Separate>(hero, goblin, "哥布林1", 0, 1);
    world.buffs.AddBuff<Separate>(hero, goblin2, "哥布林2", 0, 1);
    EXPECT_EQ(world.buffs.FindBuff<Separate>(hero).size(), 2U);
    // Another object under a known name counts as that provider.
    world.buffs.AddBuff<Separate>(hero, goblin2, "哥布林1", 0, 1);
    // The third application came from goblin2 but under the name 哥布林1, so it met the first buff
    // and the count stayed at 2. The name decides, not the object.
    const auto buffs = world.buffs.FindBuff<Separate>(hero);
    ASSERT_EQ(buffs.size(), 2U);
    EXPECT_EQ(buffs[0]->ProviderName(), "哥布林1");
    EXPECT_EQ(buffs[1]->ProviderName(), "哥布林2");
}

TEST_F(BuffManagerTest, CoverRemovesTheOldBuffBeforeTheNewOneArrives) {
    world.buffs.AddBuff<Cover>(hero, goblin, "old", 0, 1);
    const auto first = only<Cover>(hero);
    journal.clear();
    world.buffs.AddBuff<Cover>(hero, goblin2, "new", 0, 1);
    // The replaced buff drops to level 0 and hears OnLost before the new one gets its level, so
    // the two are not in force together.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old level 1-1", "old lost", "new level 0+1", "new get"}));
    const auto second = only<Cover>(hero);
    EXPECT_NE(second, first);
    // The test's own pointer keeps the replaced buff alive, so its final level can still be read.
    EXPECT_EQ(first->CurrentLevel(), 0);
}

TEST_F(BuffManagerTest, AnUnknownRuleLeavesTheExistingBuffAsItIs) {
    using Unknown = Probe<static_cast<ConflictResolution>(7), 3>;
    world.buffs.AddBuff<Unknown>(hero, goblin, "a", 0, 1);
    journal.clear();
    world.buffs.AddBuff<Unknown>(hero, goblin2, "b", 0, 1);
    // Not even a level change of 0 is reported, unlike a combine that is already at its cap.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(only<Unknown>(hero)->CurrentLevel(), 1);
}

TEST_F(BuffManagerTest, OnlyBuffsOfTheSameClassConflict) {
    world.buffs.AddBuff<Combine>(hero, goblin, "a", 0, 1);
    world.buffs.AddBuff<OtherCombine>(hero, goblin, "a", 0, 1);
    // FindBuff matches derived classes too, as the class test of AddBuff does.
    EXPECT_EQ(world.buffs.FindBuff<Combine>(hero).size(), 2U);
    EXPECT_EQ(world.buffs.FindBuff<OtherCombine>(hero).size(), 1U);
    EXPECT_EQ(world.buffs.FindAllBuff(hero).size(), 2U);
    // The goblin provided these buffs but owns none; lookups go by owner.
    EXPECT_TRUE(world.buffs.FindAllBuff(goblin).empty());
}

TEST_F(BuffManagerTest, DurationPassDemotesAndRemoves) {
    // Steps of exactly 1 s: five passes use up the 5 s, the sixth demotes.
    world.buffs.AddBuff<Stepwise>(hero, goblin, "step", 0, 3);
    world.buffs.AddBuff<AllAtOnce>(hero, goblin, "all", 0, 3);
    world.buffs.AddBuff<Forever>(hero, goblin, "forever", 0, 2);
    const auto step = only<Stepwise>(hero);
    const auto all = only<AllAtOnce>(hero);
    const auto forever = only<Forever>(hero);
    for (int i = 0; i < 5; ++i) {
        world.buffs.FixedUpdate(1);
    }
    // A remaining time of 0 does not yet cost a level: that happens on the next pass, which finds
    // it at 0.
    EXPECT_EQ(step->ResidualDuration(), 0);
    EXPECT_EQ(step->CurrentLevel(), 3);
    EXPECT_EQ(all->CurrentLevel(), 3);
    world.buffs.FixedUpdate(1);
    EXPECT_EQ(step->CurrentLevel(), 2);
    EXPECT_EQ(step->ResidualDuration(), 4);  // refilled, then this pass's step
    // This probe loses 3 levels at once, so one demotion takes it from 3 to 0 and the same pass
    // removes it.
    EXPECT_EQ(all->CurrentLevel(), 0);
    EXPECT_EQ(world.buffs.FindBuff<AllAtOnce>(hero).size(), 0U);
    // Starting at level 2 with 4 s left, passes 1 to 4 use up the time and pass 5 demotes to 1.
    // Passes 6 to 9 use it up again and pass 10 demotes to 0, so the buff is gone within the 12.
    for (int i = 0; i < 12; ++i) {
        world.buffs.FixedUpdate(1);
    }
    EXPECT_EQ(world.buffs.FindBuff<Stepwise>(hero).size(), 0U);
    for (int i = 0; i < 1000; ++i) {
        world.buffs.FixedUpdate(1);
    }
    // A loss of 0 means the time runs out and refills again and again without touching the level.
    EXPECT_EQ(forever->CurrentLevel(), 2);
    EXPECT_EQ(world.buffs.FindAllBuff(hero).size(), 1U);
}

TEST_F(BuffManagerTest, FixedStepsOfTheSceneDriveTheDurationPass) {
    BuffScene game(0.02);  // the engine's own step
    game.start();
    game.buffs.AddBuff<Combine>(hero, goblin, "a", 0, 1);
    // The two checks lie 0.1 s on either side of the 5 s duration, so small rounding in the sum of
    // 0.02 s steps cannot change the outcome.
    game.frames(49);  // 4.9 s
    EXPECT_EQ(game.buffs.FindAllBuff(hero).size(), 1U);
    game.frames(2);  // 5.1 s
    EXPECT_TRUE(game.buffs.FindAllBuff(hero).empty());
}

TEST_F(BuffManagerTest, RemoveAllBuffFinishesAtOnceAndDetachesOnTheNextStep) {
    world.buffs.AddBuff<Combine3>(hero, goblin, "a", 0, 2);
    world.buffs.AddBuff<Separate>(hero, goblin, "b", 0, 1);
    journal.clear();
    EXPECT_TRUE(world.buffs.RemoveAllBuff(hero));
    // The levels fall at once, the last attached buff first, but no "lost" appears yet and both
    // buffs can still be found at level 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"b level 1-1", "a level 2-2"}));
    const auto held = world.buffs.FindAllBuff(hero);
    ASSERT_EQ(held.size(), 2U);
    EXPECT_EQ(held[0]->CurrentLevel(), 0);
    EXPECT_EQ(held[1]->CurrentLevel(), 0);

    journal.clear();
    world.buffs.FixedUpdate(0.05F);
    // Walked backwards; the setter still runs with change 0 before OnLost.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b level 0+0", "b lost", "a level 0+0", "a lost"}));
    EXPECT_TRUE(world.buffs.FindAllBuff(hero).empty());
    // The goblin owns no buff, so there was nothing to clear and the answer is false.
    EXPECT_FALSE(world.buffs.RemoveAllBuff(goblin));
}

TEST_F(BuffManagerTest, ClearedBuffsWaitUntickedForTheNextFixedStep) {
    BuffScene slow(1.0);  // one fixed step per second
    slow.start();
    // A probe with no level loss, so the clearing below is the one thing that can bring its level
    // to 0.
    slow.buffs.AddBuff<Forever>(hero, goblin, "a", 0, 1);
    const auto buff = slow.buffs.FindBuff<Forever>(hero).front();
    // 0.125 is exact in binary. Two frames make 0.25 s, enough for the ticks at 0.1 and 0.2 s.
    slow.frames(2, 0.125);
    EXPECT_EQ(buff->ticks, 2);
    slow.buffs.RemoveAllBuff(hero);
    slow.frames(5, 0.125);  // 0.875 s: five ticks pass, no fixed step yet
    EXPECT_EQ(buff->ticks, 2);
    EXPECT_EQ(slow.buffs.FindAllBuff(hero).size(), 1U);
    // Still the entry written by the clearing, so OnLost has not run in the 0.875 s so far.
    EXPECT_EQ(journal.back(), "a level 1-1");
    // The eighth frame completes 1.0 s and with it the first fixed step, which detaches the buff.
    slow.frames(1, 0.125);
    EXPECT_EQ(journal.back(), "a lost");
    EXPECT_TRUE(slow.buffs.FindAllBuff(hero).empty());
}

TEST_F(BuffManagerTest, RemoveBuffDetachesOneBuffAtOnce) {
    world.buffs.AddBuff<Combine3>(hero, goblin, "a", 0, 2);
    const auto buff = only<Combine3>(hero);
    const BuffPtr stranger = std::make_shared<Combine>();
    // Two ways to be refused: the right buff under the wrong owner, and a buff that was never
    // attached. Neither disturbs the attached one, as the removal below shows.
    EXPECT_FALSE(world.buffs.RemoveBuff(goblin, buff));
    EXPECT_FALSE(world.buffs.RemoveBuff(hero, stranger));
    journal.clear();
    EXPECT_TRUE(world.buffs.RemoveBuff(hero, buff));
    // Both hooks run inside the call, where RemoveAllBuff leaves OnLost to the next fixed step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a level 2-2", "a lost"}));
    EXPECT_TRUE(world.buffs.FindAllBuff(hero).empty());
    EXPECT_FALSE(world.buffs.RemoveBuff(hero, buff));
}

TEST_F(BuffManagerTest, ObserversHearOnlyLaterBuffs) {
    world.buffs.AddBuff<Combine>(hero, goblin, "early", 0, 1);
    std::vector<std::string> heard;
    const auto listener = std::make_shared<const BuffListener>(
        [&](const BuffPtr& buff) { heard.push_back(buff->ProviderName()); });
    // Buffs already held come back as the return value and are not sent to the listener, so a new
    // observer has to handle both sources.
    const BuffList already = world.buffs.StartObserving(hero, listener);
    ASSERT_EQ(already.size(), 1U);
    EXPECT_EQ(already[0]->ProviderName(), "early");

    world.buffs.AddBuff<Separate>(hero, goblin, "late", 0, 1);
    world.buffs.AddBuff<Separate>(goblin, hero, "elsewhere", 0, 1);
    world.buffs.AddBuff<Combine>(hero, goblin, "raised", 0, 1);  // no new buff
    // "elsewhere" has another owner and "raised" met a buff that already existed, which leaves one
    // notification.
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));

    world.buffs.StopObsveving(hero, listener);
    world.buffs.AddBuff<Cover>(hero, goblin, "unheard", 0, 1);
    EXPECT_EQ(heard.size(), 1U);
    // The last listener took the entry with it.
    try {
        world.buffs.StopObsveving(hero, listener);
        // Reached if the call returns normally; without it a missing exception would go unnoticed.
        ADD_FAILURE() << "stopping twice must fail";
    } catch (const BuffError& e) {
        EXPECT_STREQ(e.what(), "要停止观察的对象不存在");
    }
    // Observing a fighter without buffs is allowed and yields an empty list.
    EXPECT_TRUE(world.buffs.StartObserving(goblin2, listener).empty());
}

TEST_F(BuffManagerTest, TicksComeEveryTenthOfASecondOfGameTime) {
    BuffScene game;
    game.start();
    game.buffs.AddBuff<Combine>(hero, goblin, "a", 0, 1);
    const auto buff = game.buffs.FindBuff<Combine>(hero).front();
    game.scene.frame(0.05);
    EXPECT_EQ(buff->ticks, 0);  // the first tick is 0.1 s after the registry
    game.scene.frame(0.05);
    EXPECT_EQ(buff->ticks, 1);
    game.frames(20);  // 2 s more
    // One tick from the first 0.1 s plus 20 from the next 2 s.
    EXPECT_EQ(buff->ticks, 21);
    // Scaled time: a paused game does not tick.
    game.scene.setTimeScale(0);
    game.frames(10);
    EXPECT_EQ(buff->ticks, 21);
}

TEST_F(BuffManagerTest, DestroyedFightersAreNotTickedAndForgottenAtTheCleanUp) {
    BuffScene game;
    game.start();
    auto doomed = std::make_shared<SceneObject>("哥布林3");
    auto vanished = std::make_shared<SceneObject>("哥布林4");
    game.buffs.AddBuff<Forever>(hero, goblin, "a", 0, 1);
    game.buffs.AddBuff<Forever>(doomed, hero, "a", 0, 1);
    game.buffs.AddBuff<Forever>(vanished, hero, "a", 0, 1);
    game.buffs.AddBuff<Combine>(goblin, hero, "a", 0, 1);  // ends after 5 s
    // Held by the test so the tick counts stay readable after the owners are gone.
    const auto doomedBuff = game.buffs.FindBuff<Forever>(doomed).front();
    const auto vanishedBuff = game.buffs.FindBuff<Forever>(vanished).front();
    doomed->destroy();
    vanished.reset();  // freed entirely: the registry holds no strong reference
    // Frames of 1/8 s add up to exactly 10 s.
    game.frames(3, 0.125);
    // A living owner's buff would have ticked by now, as 0.375 s have passed.
    EXPECT_EQ(doomedBuff->ticks, 0);
    EXPECT_EQ(vanishedBuff->ticks, 0);
    // Hero, doomed, vanished and goblin: an entry outlives its fighter until the clean-up.
    EXPECT_EQ(game.buffs.OwnerCount(), 4U);
    game.frames(76, 0.125);  // 9.875 s
    // 79 frames of 0.125 s make 9.875 s. The goblin's buff ended after about 5 s, yet its empty
    // entry still counts.
    EXPECT_EQ(game.buffs.OwnerCount(), 4U);
    game.frames(1, 0.125);  // 10 s: destroyed, freed and emptied entries go
    // The hero's entry stays because its buff does not lose levels.
    EXPECT_EQ(game.buffs.OwnerCount(), 1U);
    EXPECT_EQ(game.buffs.FindAllBuff(hero).size(), 1U);
    EXPECT_TRUE(game.buffs.FindAllBuff(doomed).empty());
}

TEST_F(BuffManagerTest, LevelsAddUpWithoutWrapping) {
    using Huge = Probe<ConflictResolution::combine, std::numeric_limits<int32_t>::max(), 0>;
    world.buffs.AddBuff<Huge>(hero, goblin, "a", 0, std::numeric_limits<int32_t>::max());
    // The buff already stands at 2147483647, so a plain 32-bit addition of 1 would overflow; the
    // level has to be held at the cap without forming that sum.
    world.buffs.AddBuff<Huge>(hero, goblin, "a", 0, 1);
    EXPECT_EQ(only<Huge>(hero)->CurrentLevel(), std::numeric_limits<int32_t>::max());
}

TEST_F(BuffManagerTest, MissingBindingsAreRefused) {
    auto gone = std::make_shared<SceneObject>("x");
    gone->destroy();
    // In turn a null provider, a destroyed provider that still has a pointer, and a null owner.
    EXPECT_THROW(world.buffs.AddBuff<Combine>(hero, nullptr, "a", 0, 1), BuffError);
    EXPECT_THROW(world.buffs.AddBuff<Combine>(hero, gone, "a", 0, 1), BuffError);
    EXPECT_THROW(world.buffs.AddBuff<Combine>(nullptr, goblin, "a", 0, 1), BuffError);
    // The refused calls left nothing half attached to the hero.
    EXPECT_TRUE(world.buffs.FindAllBuff(hero).empty());
}

// Final kinds are told apart by their exact type, the others by their class
// tree: a buff of a derived kind still counts as its base's kind.
TEST(BuffKinds, FinalKindsMatchExactlyOthersThroughTheirBase) {
    struct Derived : Combine {};
    struct Leaf final : Combine {};
    // Default-made and never initialized: the class alone decides the answer here.
    const Combine base;
    const Derived derived;
    const Leaf leaf;
    EXPECT_TRUE(IsBuffOf<Combine>(base));
    EXPECT_TRUE(IsBuffOf<Combine>(derived));
    EXPECT_TRUE(IsBuffOf<Combine>(leaf));
    EXPECT_TRUE(IsBuffOf<Leaf>(leaf));
    EXPECT_FALSE(IsBuffOf<Leaf>(base));
    // Leaf and Derived are siblings under Combine, so neither counts as the other, while both
    // count as Combine.
    EXPECT_FALSE(IsBuffOf<Leaf>(derived));
    EXPECT_FALSE(IsBuffOf<Derived>(leaf));
}

}  // namespace
}  // namespace kelvora
