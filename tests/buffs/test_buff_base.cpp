/*
 * Tests a single buff without a manager: its defaults, the clamping in its setters, the level hook
 * and the binding of owner and provider. Settable opens the protected setters and logs each hook
 * call, which lets a test compare the whole sequence of level changes. Expected refusals arrive as
 * BuffError and are compared by message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buffs/BuffBase.h"

namespace kelvora {
namespace {

// Opens the protected setters and records every level change.
class Settable : public BuffBase {
  public:
    using BuffBase::SetDemotion;
    using BuffBase::SetMaxDuration;
    using BuffBase::SetMaxLevel;
    void OnLevelChange(int32_t change) override { seen.push_back({CurrentLevel(), change}); }
    std::vector<std::pair<int32_t, int32_t>> seen;  // (level before, change)
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

TEST(BuffBase, DefaultsAreTheGameDefaults) {
    const Settable buff;
    EXPECT_EQ(buff.MaxDuration(), 3);
    EXPECT_EQ(buff.ResidualDuration(), 3);
    EXPECT_EQ(buff.TimeScale(), 1);
    EXPECT_EQ(buff.MaxLevel(), 1);
    EXPECT_EQ(buff.Demotion(), 1);
    EXPECT_EQ(buff.CurrentLevel(), 0);
    EXPECT_EQ(buff.GetBuffType(), BuffType::None);
    EXPECT_EQ(buff.GetConflictResolution(), ConflictResolution::cover);
    EXPECT_TRUE(buff.Dispellable());
    EXPECT_EQ(buff.Name(), "默认名称");
    EXPECT_EQ(buff.Description(), "这个Buff没有介绍");
    EXPECT_EQ(buff.IconPath(), "");
    EXPECT_FALSE(buff.Initialized());
}

TEST(BuffBase, DurationsAndTimeScaleAreClamped) {
    struct Case {
        float in;
        float duration;
        float timeScale;
    };
    // Durations are held between 0 and the largest float and the time scale between 0 and 10, so
    // 11 stays 11 as a duration but becomes 10 as a scale.
    const Case cases[] = {
        {-1, 0, 0},       {0, 0, 0},     {2.5F, 2.5F, 2.5F},    {10, 10, 10}, {11, 11, 10},
        {kInf, kMax, 10}, {-kInf, 0, 0}, {std::nanf(""), 0, 0},  // a NaN would never count down
    };
    for (const Case& c : cases) {
        Settable buff;
        buff.SetMaxDuration(c.in);
        buff.SetResidualDuration(c.in);
        buff.SetTimeScale(c.in);
        EXPECT_EQ(buff.MaxDuration(), c.duration) << c.in;
        EXPECT_EQ(buff.ResidualDuration(), c.duration) << c.in;
        EXPECT_EQ(buff.TimeScale(), c.timeScale) << c.in;
    }
}

TEST(BuffBase, LevelCapAndDemotionAreClamped) {
    Settable buff;
    // The cap cannot fall below 1, and the demotion is held between 0 and the cap, so 9 becomes 4
    // under a cap of 4.
    buff.SetMaxLevel(-5);
    EXPECT_EQ(buff.MaxLevel(), 1);
    buff.SetMaxLevel(4);
    buff.SetDemotion(9);
    EXPECT_EQ(buff.Demotion(), 4);
    buff.SetDemotion(-1);
    EXPECT_EQ(buff.Demotion(), 0);
    // Demotion is clamped with the cap of the moment, not a later one.
    buff.SetDemotion(4);
    buff.SetMaxLevel(2);
    EXPECT_EQ(buff.Demotion(), 4);
}

TEST(BuffBase, LevelChangeHookSeesTheOldLevelAndTheClampedChange) {
    Settable buff;
    buff.SetMaxLevel(3);
    buff.SetCurrentLevel(2);
    // 7 is cut to the cap of 3, so the hook is told +1, not +5; asking for 3 again still calls it,
    // with a change of 0.
    buff.SetCurrentLevel(7);
    buff.SetCurrentLevel(3);
    buff.SetCurrentLevel(-4);
    EXPECT_EQ(buff.CurrentLevel(), 0);
    EXPECT_EQ(buff.seen,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 1}, {3, 0}, {3, -3}}));
}

TEST(BuffBase, InitializeBindsOnceAndRefusesMissingValues) {
    auto owner = std::make_shared<SceneObject>("勇者");
    auto provider = std::make_shared<SceneObject>("哥布林1");
    auto gone = std::make_shared<SceneObject>("哥布林2");
    gone->destroy();
    // Only BuffError is caught here; another exception escapes and fails the test.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const BuffError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    struct Case {
        SceneObjectPtr owner;
        SceneObjectPtr provider;
        std::optional<std::string> name;
    };
    // A destroyed object counts as missing although its pointer is not null, and nullopt is
    // refused where an empty string is accepted.
    const Case refused[] = {{nullptr, provider, "a"},
                            {owner, nullptr, "a"},
                            {gone, provider, "a"},
                            {owner, gone, "a"},
                            {owner, provider, std::nullopt}};
    for (const Case& c : refused) {
        Settable buff;
        EXPECT_EQ(message([&] { buff.Initialize(c.owner, c.provider, c.name, 0); }),
                  "初始化值不能为空");
        // A refused call binds nothing, so the buff does not count as initialized.
        EXPECT_FALSE(buff.Initialized());
    }

    Settable buff;
    buff.Initialize(owner, provider, "", 3);  // an empty name is a name
    EXPECT_TRUE(buff.Initialized());
    EXPECT_EQ(buff.X(), 3);
    EXPECT_EQ(message([&] { buff.Initialize(owner, provider, "b", 0); }),
              "不能对已经初始化的buff再次初始化");
    EXPECT_EQ(buff.Owner(), owner);

    // Held weakly: a freed owner reads as none.
    Settable held;
    // The temporary pointer is the sole strong reference and dies at the end of this statement;
    // provider is still held by the test.
    held.Initialize(std::make_shared<SceneObject>("short-lived"), provider, "c", 0);
    EXPECT_EQ(held.Owner(), nullptr);
    EXPECT_EQ(held.Provider(), provider);
}

}  // namespace
}  // namespace kelvora
