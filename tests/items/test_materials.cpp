/*
 * Checks how materials enter the player's bag, are counted and spent there, and are shown in the
 * detail view. Most tests fill the bag directly, call the materials controller and compare the
 * whole bag as pairs of id and count, so the position of each stack is part of the expectation.
 * Rolls are scripted, which makes the drops exact. The last test goes through the action and the
 * panel instead.
 */
#include <gtest/gtest.h>

#include "feedback/tutorial/TutorialManager.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

using MaterialsTest = ItemsTest;

// Keeps bag order, repeated ids and stacks at or below zero, so that leftovers show up in a
// comparison.
std::vector<std::pair<int32_t, float>> Counts(const std::vector<CaiLiaoData>& bag) {
    std::vector<std::pair<int32_t, float>> out;
    for (const CaiLiaoData& s : bag) {
        out.emplace_back(s.caiLiaoId, s.caiLiaoNumb);
    }
    return out;
}

// One number is drawn per call and compared with each threshold: 0.1 reaches 0.5 and 0.2 but not
// 0.05. Equality is enough, as the rolls 0.05 and 0.5 show.
TEST_F(MaterialsTest, OneDropRollGivesEveryMaterialWhoseThresholdReachesIt) {
    // Thresholds in table order: 40001 0.5, 40008 0.2, 40002 0.05.
    const struct {
        float r;
        std::vector<std::pair<int32_t, float>> bag;
    } cases[] = {
        {0.1F, {{40001, 2}, {40008, 2}}},
        {0.6F, {}},
        {0.05F, {{40001, 2}, {40008, 2}, {40002, 2}}},
        {0.5F, {{40001, 2}}},
    };
    for (const auto& c : cases) {
        materials().clear();
        random().thenFloat(c.r);
        // An id of -1 asks for a roll, and the 2 is the amount given for each material hit.
        caiLiao().CaiLiaoGeneration(-1, 2);
        EXPECT_EQ(Counts(materials()), c.bag) << c.r;
        EXPECT_EQ(random().remaining(), 0U);
    }
}

// An id already held grows in place, 3 + 2 = 5, while a new one is appended behind it.
TEST_F(MaterialsTest, NewMaterialGetsAStackAtTheEndCopiedFromTheTable) {
    materials() = {Stack(40008, 3)};
    caiLiao().CaiLiaoGeneration(40003, 7);
    caiLiao().CaiLiaoGeneration(40008, 2);
    EXPECT_EQ(Counts(materials()),
              (std::vector<std::pair<int32_t, float>>{{40008, 5}, {40003, 7}}));
    EXPECT_EQ(materials().back(), Stack(40003, 7));

    // An id the table lacks still gets a stack, with only type and id-less
    // defaults besides the count.
    caiLiao().CaiLiaoGeneration(49999, 1);
    EXPECT_EQ(materials().back().type, 1);
    EXPECT_EQ(materials().back().caiLiaoId, 0);
    EXPECT_EQ(materials().back().caiLiaoNumb, 1);
}

TEST_F(MaterialsTest, CountingClearingAndAdding) {
    materials() = {Stack(40001, 2.9F), Stack(40002, 0), Stack(40003, -1), Stack(40001, 1)};
    EXPECT_EQ(caiLiao().GetCaiLiaoQuantity(40001), 3);  // 2 + 1
    EXPECT_EQ(caiLiao().GetCaiLiaoQuantity(40009), 0);
    // A stack counts as present even when its count is 0.
    EXPECT_TRUE(caiLiao().GetCurCaiLiaoInBeiBao(40002));
    EXPECT_FALSE(caiLiao().GetCurCaiLiaoInBeiBao(40004));

    caiLiao().CaiLiaoInBeiBaoADD(40001, 2);  // every stack of the id
    caiLiao().CaiLiaoInBeiBaoADD(40005, 2);  // none: nothing happens
    // Clearing removes the stack at exactly 0; the one at -1 stays.
    caiLiao().CaiLiaoInBeiBaoClear();
    EXPECT_EQ(Counts(materials()),
              (std::vector<std::pair<int32_t, float>>{{40001, 4.9F}, {40003, -1}, {40001, 3}}));
}

TEST_F(MaterialsTest, StonesAndCommonMaterialsAreCountedAndSpentByTier) {
    // The stacks are deliberately not in id order: the tiers below must be found by id, not by
    // position.
    materials() = {Stack(40012, 5), Stack(40008, 10), Stack(40001, 4), Stack(40007, 9),
                   Stack(40010, 1)};
    const QiangHuaCaiLiaoXiaoHaoData stones = caiLiao().GetQiangHuaCaiLiaoFromBeiBao();
    EXPECT_EQ(stones.yiJieCaiLiao, 10);
    EXPECT_EQ(stones.erJieCaiLiao, 0);
    EXPECT_EQ(stones.sanJieCaiLiao, 1);
    EXPECT_EQ(stones.wuJieCaiLiao, 5);
    const TongYongCaiLiaoXiaoHaoData common = caiLiao().GetTongYongCaiLiaoFromBeiBao();
    EXPECT_EQ(common, (TongYongCaiLiaoXiaoHaoData{4, 0, 0, 0, 0, 0, 9}));

    // The amounts are listed by tier, starting at 40008: 10 - 3 = 7 for the first and 5 - 6 = -1
    // for the fifth. The common materials start at 40001 in the same way.
    caiLiao().XiaoHaoQiangHuaCaiLiaoFromBeiBao({3, 2, 1, 0, 6});
    caiLiao().XiaoHaoTongYongCaiLiaoFromBeiBao({1, 0, 0, 0, 0, 0, 9});
    // No check here: 40012 goes below zero, missing 40009 is skipped, and
    // emptied stacks stay until the bag view clears them.
    EXPECT_EQ(Counts(materials()),
              (std::vector<std::pair<int32_t, float>>{
                  {40012, -1}, {40008, 7}, {40001, 3}, {40007, 0}, {40010, 0}}));
}

// Each hit adds one to the tally: 0.1 raises 40008 from 3 to 4 and starts 40001 at 1, and 0.9 is
// above every threshold.
TEST_F(MaterialsTest, OfflineRollTalliesWithoutTouchingTheBag) {
    OrderedMap<float, float> tally;
    tally.add(40008, 3);
    random().thenFloat(0.1F).thenFloat(0.9F);
    caiLiao().CaiLiaoGenerationForOffline(tally);
    caiLiao().CaiLiaoGenerationForOffline(tally);
    ASSERT_EQ(tally.size(), 2U);
    EXPECT_EQ(*tally.find(40008), 4);
    EXPECT_EQ(*tally.find(40001), 1);
    EXPECT_TRUE(materials().empty());
}

TEST_F(MaterialsTest, DetailViewTextsAndItsTutorialFlag) {
    materials() = {Stack(40010, 200)};
    player().xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    auto& tutorial = scene().add<TutorialManager>();
    // The bag's tutorial tells of materials: the detail only marks its flag.
    press("CaiLiao.ChaKanCaiLiaoXiangQing", {"0"});
    EXPECT_EQ(tutorial.currentModule(), nullptr);
    // The panel is compared whole, so a field added to the view also needs an entry here.
    EXPECT_EQ(panel("CaiLiao"), (nlohmann::json{{"open", true},
                                                {"icon", "icon/40010"},
                                                {"frame", "icon/1000"},
                                                {"name", "材料40010"},
                                                {"pinZhi", "<color=#85FF64>精良</color>"},
                                                {"count", "数量:200"},
                                                {"money", "价值:10"},
                                                {"jianJie", "材料简介:说明40010"}}));
    EXPECT_EQ(caiLiao().caiLiaoIndex(), 0);
    EXPECT_TRUE(player().xinShouJiaoChengData.caiLiaoXiangQingJieMianJiaoCheng);
    // With one stack held, index 1 is out of range and the action is rejected.
    EXPECT_THROW(press("CaiLiao.ChaKanCaiLiaoXiangQing", {"1"}), ActionError);

    // A tutorial already running must remain the current one when the detail view opens.
    tutorial.StartTutorial("背包界面教程");
    press("CaiLiao.ChaKanCaiLiaoXiangQing", {"0"});
    EXPECT_EQ(tutorial.currentModule()->moduleName, "背包界面教程");
}

}  // namespace
}  // namespace kelvora::testing
