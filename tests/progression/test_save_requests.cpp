/*
 * Compares the number of saves written before and after a press, for prestige, cycle, codex and
 * artifact actions. The fixture's single row costs one stone and has no chance of success, and one
 * player is carried through all the steps.
 */
#include <gtest/gtest.h>

#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

// Which actions ask for a save, and how many times, through the real runner.
class SaveRequestTest : public ProgressionTest {
  protected:
    // The base set-up comes first, since the table and the save switch changed here belong to it.
    void SetUp() override {
        ProgressionTest::SetUp();
        LunHuiDiaoLuoPinZhiGaiLvData row;
        row.needCaiLiao = {1, 0, 0, 0, 0, 0, 0};
        row.gaiLv = 0;
        tables.lunHuiDiaoLuoPinZhiGaiLvExcelData = {row};
        withSaves = true;
    }
    // Saves written by one press.
    int savesBy(const std::string& action, const ActionArgs& args = {}) {
        const int before = savesWritten();
        press(action, args);
        return savesWritten() - before;
    }
};

TEST_F(SaveRequestTest, PrestigeAndUpgradesSaveTheCodexLeavesItToThePeriodicSave) {
    PlayerSaveData& p = player();
    p.zhuanShengData.zhuanShengRandomSTR = 1;
    EXPECT_EQ(savesBy("Reincarnation.ZhuanSheng"), 0) << "refused";
    p.playerData.level = 100;
    random().thenInt(1).thenInt(2).thenInt(3);
    EXPECT_EQ(savesBy("Reincarnation.ZhuanSheng"), 2) << "the re-roll and the end";

    p.playerCaiLiaoBeiBaoLanData = {Stack(40001, 1)};
    random().thenFloat(0.5F);
    EXPECT_EQ(savesBy("LunHui.StartLunHui"), 1) << "a failed attempt saves too";
    // The failed attempt above spent the only stone, so this press is refused.
    EXPECT_EQ(savesBy("LunHui.StartLunHui"), 0) << "no materials left";

    MonsterData entry;
    entry.Id = 1010001;
    entry.killCnt = 1;
    entry.shuLianDuExp = 5;
    entry.meiJiShuLianDuNeedKillCnt = 1;
    entry.maxShuLianDuLv = 3;
    p.playerTuJianData.add(entry.Id, entry);
    press("TuJian.ChaKanTuJianXiangQing", {"1010001"});
    EXPECT_EQ(savesBy("TuJian.TuJianShengJi"), 0);
    // Shows that the press did upgrade the entry, so the 0 above is not a refusal.
    EXPECT_EQ(p.playerTuJianData.find(1010001)->shuLianDuLv, 1);

    ShenQiData artifact;
    artifact.shenQiMaxLv = 2;
    artifact.shenQiShengJiNeedCaiLiao = {0, 0};
    p.playerShenQiData = {artifact};
    press("ShenQi.ChaKanShenQiXiangQing", {"0"});
    EXPECT_EQ(savesBy("ShenQi.ShenQiShengJi"), 1);
}

}  // namespace
}  // namespace kelvora::testing
