/*
 * Presses the actions of the LunHui panel and reads the outcome back from the tips, the player
 * data, the panel's JSON and the list of save backups. Each scene test first replaces the drop
 * table with a few small rows, then sets the bag or the count, and queues a draw before a press
 * that is expected to reach one. A refused press queues nothing, because it ends before the draw.
 * The last test needs no scene and calls the chance conversion directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "progression/LunHui.h"
#include "progression/SaveBackup.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

LunHuiDiaoLuoPinZhiGaiLvData Row(int32_t cnt, float gaiLv, float duTe,
                                 std::vector<float> need = {5, 0, 0, 0, 0, 0, 0},
                                 std::vector<float> pinZhi = {0.5F, 0.8F, 0.95F, 1.0F}) {
    LunHuiDiaoLuoPinZhiGaiLvData row;
    row.lunHuiCnt = cnt;
    row.gaiLv = gaiLv;
    row.duTeGaiLv = duTe;
    row.needCaiLiao = std::move(need);
    row.pinZhiGaiLv = std::move(pinZhi);
    return row;
}

class SamsaraTest : public ProgressionTest {
  protected:
    // Adds up every stack with this id. A missing stack and an emptied one both give 0.
    float bagCount(int32_t id) {
        float n = 0;
        for (const CaiLiaoData& s : player().playerCaiLiaoBeiBaoLanData) {
            n += s.caiLiaoId == id ? s.caiLiaoNumb : 0;
        }
        return n;
    }
};

TEST_F(SamsaraTest, TheDrawDecidesAndTheMaterialsAreSpentEitherWay) {
    struct Case {
        float gaiLv;
        float r;
        bool success;
    };
    // A chance of 1 succeeds even on the top draw; a chance of 0 never does.
    for (const Case c : {Case{1, 1.0F, true}, Case{1, 0, true}, Case{0, 0, false},
                         Case{0.5F, 0.5F, false}, Case{0.5F, 0.49F, true}}) {
        tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {Row(0, c.gaiLv, 0.01F), Row(1, 0, 0.02F)};
        // A success leaves the count at 1, where the second row with its chance of 0 would apply.
        // The reset brings the count back to 0, and the bag has to be filled after it.
        resetScene();
        player().playerCaiLiaoBeiBaoLanData = {Stack(40001, 7)};
        press("LunHui.RefreshPanel");
        // A draw equal to the chance fails at 0.5 while 0.49 succeeds, so these two cases pin the
        // boundary.
        random().thenFloat(c.r);
        press("LunHui.StartLunHui");
        EXPECT_EQ(tips(), std::vector<std::string>{c.success ? "轮回成功" : "轮回失败"})
            << c.gaiLv << " " << c.r;
        EXPECT_EQ(player().zhuanShengData.lunHuiCnt, c.success ? 1 : 0);
        // 7 held minus the cost of 5, after a failure as well.
        EXPECT_EQ(bagCount(40001), 2);
        EXPECT_EQ(panel("LunHui")["visible"], !c.success);
    }
}

TEST_F(SamsaraTest, AnAttemptKeepsABackupARefusalDoesNot) {
    tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {Row(0, 0, 0.01F), Row(1, 0, 0.02F)};
    const std::filesystem::path save = dataDir_ / "myData.kelvora";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // press. They are no valid save, which shows that the backup is a plain copy.
    std::ofstream(save, std::ios::binary) << "before the attempt";
    player().playerCaiLiaoBeiBaoLanData = {Stack(40001, 4)};
    press("LunHui.StartLunHui");
    EXPECT_EQ(tips(), std::vector<std::string>{"材料不足"});
    EXPECT_TRUE(SaveBackup::List(save).empty());

    // One more stone meets the cost of 5. With a chance of 0 the attempt still fails, so the
    // backup does not depend on success.
    player().playerCaiLiaoBeiBaoLanData = {Stack(40001, 5)};
    random().thenFloat(0.5F);
    press("LunHui.StartLunHui");
    EXPECT_EQ(tips(), std::vector<std::string>{"轮回失败"});
    const std::vector<std::filesystem::path> kept = SaveBackup::List(save);
    ASSERT_EQ(kept.size(), 1U);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "before the attempt");
}

TEST_F(SamsaraTest, TooFewMaterialsSpendNothingAndAZeroTierNeverBlocks) {
    // The fifth cost is 0 and the bag holds no 40005: that slot is hidden and must not count as a
    // shortage.
    tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {Row(0, 1, 0.01F, {2, 1, 1, 1, 0, 1, 1}),
                                                Row(1, 1, 0.02F)};
    player().playerCaiLiaoBeiBaoLanData = {Stack(40001, 2), Stack(40002, 1), Stack(40003, 1),
                                           Stack(40004, 1), Stack(40006, 1), Stack(40007, 0.5F)};
    press("LunHui.RefreshPanel");
    const nlohmann::json slots = panel("LunHui")["caiLiaoGos"];
    EXPECT_EQ(slots[0]["countText"], "2/2");
    EXPECT_EQ(slots[4]["visible"], false);
    EXPECT_EQ(slots[6]["countText"], "0/1");  // whole counts in the label
    // Short in red: the half stone counts as none.
    EXPECT_EQ(slots[0]["lack"], false);
    EXPECT_EQ(slots[6]["lack"], true);

    const auto before = player().playerCaiLiaoBeiBaoLanData;
    press("LunHui.StartLunHui");  // tier 7 short: no draw is made
    EXPECT_EQ(tips(), std::vector<std::string>{"材料不足"});
    EXPECT_EQ(player().playerCaiLiaoBeiBaoLanData, before);

    // Relies on 40007 being the last stack put in the bag. Raising it from 0.5 to 1 removes the
    // only shortage.
    player().playerCaiLiaoBeiBaoLanData.back().caiLiaoNumb = 1;
    random().thenFloat(0.3F);
    press("LunHui.StartLunHui");
    EXPECT_EQ(tips(), std::vector<std::string>{"轮回成功"});
    EXPECT_EQ(bagCount(40001), 0);
    EXPECT_EQ(bagCount(40007), 0);
}

TEST_F(SamsaraTest, PanelRowsByCountAndTheLastRow) {
    tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {Row(0, 0.9F, 0.01F), Row(1, 0.8F, 0.02F),
                                                Row(2, 0.7F, 0.03F), Row(3, 0.25F, 0.04F)};
    struct Case {
        int32_t cnt;
        const char* current;
        const char* next;
        const char* chance;
    };
    // Current and next come from the rows for the count and the count plus one. At 3 there is no
    // later row, so 0.04 shows twice; at 4 both texts stay on the last row and the chance drops to
    // 0.
    for (const Case c : {Case{0, "Boss:1.0000%", "Boss:2.0000%", "90.0%"},
                         Case{2, "Boss:3.0000%", "Boss:4.0000%", "70.0%"},
                         Case{3, "Boss:4.0000%", "Boss:4.0000%", "25.0%"},
                         Case{4, "Boss:4.0000%", "Boss:4.0000%", "0.0%"}}) {
        player().zhuanShengData.lunHuiCnt = c.cnt;
        press("LunHui.RefreshPanel");
        const nlohmann::json view = panel("LunHui");
        EXPECT_EQ(view["dangQianLunHuiDuTeText"], c.current) << c.cnt;
        EXPECT_EQ(view["xiaCiLunHuiDuTeText"], c.next) << c.cnt;
        EXPECT_EQ(view["lunHuiGaiLv"], c.chance) << c.cnt;
    }
    // Count 4 is past the last row: every slot shows ∞ and the attempt is refused.
    const nlohmann::json last = panel("LunHui");
    for (const auto& slot : last["caiLiaoGos"]) {
        EXPECT_EQ(slot["visible"], true);
        EXPECT_EQ(slot["countText"], "∞");
    }
    press("LunHui.StartLunHui");
    EXPECT_EQ(tips(), std::vector<std::string>{"已达到最大轮回次数"});
    EXPECT_EQ(player().zhuanShengData.lunHuiCnt, 4);
}

TEST_F(SamsaraTest, AClosingRowWithoutCostOrChanceEndsTheCycle) {
    const std::vector<float> free(7, 0.0F);
    // Count 1 does have a row, but one with neither cost nor chance, which is treated like running
    // past the table.
    tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {Row(0, 0.9F, 0.01F), Row(1, 0, 0.02F, free)};
    const std::filesystem::path save = dataDir_ / "myData.kelvora";
    std::ofstream(save, std::ios::binary) << "save";
    player().zhuanShengData.lunHuiCnt = 1;
    press("LunHui.RefreshPanel");
    const nlohmann::json view = panel("LunHui");
    for (const auto& slot : view["caiLiaoGos"]) {
        EXPECT_EQ(slot["countText"], "∞");
    }
    press("LunHui.StartLunHui");
    EXPECT_EQ(tips(), std::vector<std::string>{"已达到最大轮回次数"});
    EXPECT_EQ(player().zhuanShengData.lunHuiCnt, 1);
    // The save file exists, so an empty list means that the refusal came before the backup step.
    EXPECT_TRUE(SaveBackup::List(save).empty());

    // A free row that can still succeed is an attempt like any other.
    tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {Row(0, 0.5F, 0.01F, free), Row(1, 0, 0.02F, free)};
    // Puts the count back to 0, so the row with chance 0.5 applies and a draw of 0.2 succeeds.
    resetScene();
    random().thenFloat(0.2F);
    press("LunHui.StartLunHui");
    EXPECT_EQ(tips(), std::vector<std::string>{"轮回成功"});
}

TEST_F(SamsaraTest, CumulativeChancesShownPerQuality) {
    tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {
        Row(0, 1, 0.01F), Row(1, 1, 0.02F, {}, {0.6F, 0.9F, 0.97F, 0.99F, 1, 1, 1, 1})};
    press("LunHui.RefreshPanel");
    EXPECT_TRUE(player().xinShouJiaoChengData.lunHuiJieMianJiaoCheng);
    const nlohmann::json view = panel("LunHui");
    // A row shorter than the labels leaves nothing for the qualities past it;
    // the fractions read as percentages.
    EXPECT_EQ(view["dangQianLunHuiText"],
              (std::vector<std::string>{"50.00%", "30.00%", "15.00%", "5.00%", "0.00%", "0.00%",
                                        "0.00%", "0.00%"}));
    // Each text is the difference to the entry before: 0.97 - 0.9 gives 7.00% and 1 - 0.99 gives
    // 1.00%. The repeated 1s give 0.00%.
    EXPECT_EQ(view["xiaCiLunHuiText"],
              (std::vector<std::string>{"60.00%", "30.00%", "7.00%", "2.00%", "1.00%", "0.00%",
                                        "0.00%", "0.00%"}));
}

// Works in place, so the order matters: 0.95 - 0.8 needs the second entry still cumulative. Going
// upwards, that entry would already be 0.3 and the third would come out as 0.65.
TEST(ZhuanHuaGaiLv, SubtractsFromTheTopDown) {
    std::vector<float> d = {0.5F, 0.8F, 0.95F, 1.0F};
    LunHui::ZhuanHuaGaiLv(d);
    EXPECT_FLOAT_EQ(d[0], 0.5F);
    EXPECT_FLOAT_EQ(d[1], 0.3F);
    EXPECT_FLOAT_EQ(d[2], 0.15F);
    EXPECT_FLOAT_EQ(d[3], 0.05F);
}

}  // namespace
}  // namespace kelvora::testing
