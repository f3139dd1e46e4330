/*
 * Covers rebirth from the random split of points to the save copies kept on disk. A rebirth checks
 * the level, banks the points rolled earlier, rolls new ones, converts equipment and materials,
 * and resets the run's progress while permanent data stays. Random draws are scripted, so each
 * test fixes the cut points and can tell whether a roll happened. The backup tests call the
 * rotation directly on small sealed files, including cut ones and a simulated full disk.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "attributes/PlayerAllAttribute.h"
#include "core/save/SaveFile.h"
#include "items/ZhuangBeiPinFen.h"
#include "progression/RandomSplit.h"
#include "progression/Reincarnation.h"
#include "progression/SaveBackup.h"
#include "support/Scenes.h"

namespace kelvora::testing {
namespace {

TEST(RandomSplitAttributes, CutPointsAreDistinctAndPartsSumToTheTotal) {
    struct Case {
        int64_t total;
        std::vector<int32_t> draws;
        std::vector<int64_t> parts;
    };
    // Three distinct cuts divide the total into four parts, each the gap to the cut before. For 50
    // with cuts 12, 30 and 41 these are 12, 30 − 12 = 18, 41 − 30 = 11 and 50 − 41 = 9. Since cuts
    // lie between 1 and total − 1 and never repeat, no part can be zero.
    const std::vector<Case> cases = {
        {50, {12, 30, 41}, {12, 18, 11, 9}},
        {50, {41, 12, 30}, {12, 18, 11, 9}},          // sorted before the gaps are taken
        {50, {30, 30, 12, 30, 41}, {12, 18, 11, 9}},  // repeats are drawn again
        {95, {1, 2, 3}, {1, 1, 1, 92}},
        {95, {94, 93, 92}, {92, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        for (const int32_t d : c.draws) {
            random.thenInt(d);
        }
        EXPECT_EQ(RandomSplitAttributes(random, c.total, 4), c.parts) << c.total;
        // All scripted draws must be used up, which proves that a repeated cut costs an extra draw
        // and is not nudged to a neighbouring value.
        EXPECT_EQ(random.remaining(), 0U);
    }
}

TEST(RandomSplitAttributes, RefusesATotalTooSmallForPositiveParts) {
    ScriptedRandom random;
    // A total of 3 offers just the cut points 1 and 2, but four parts need three. Redrawing
    // repeats would never end, so the refusal has to come before the first draw.
    EXPECT_THROW(RandomSplitAttributes(random, 3, 4), std::invalid_argument);
    EXPECT_EQ(random.drawsMade(), 0);
}

TEST(ZhuanHuanShenBingDian, WornScoreBandsFromTheTop) {
    // The multiplier of the band applies to the whole score and not only to the part above its
    // edge. From 475 it is 10, from 300 it is 5, from 250 it is 4, from 150 it is 3, from 100 it
    // is 2, from 50 it is 1.5, and below that the score counts once. One point can therefore
    // double the result: 474 gives 2370, 475 gives 4750.
    const std::vector<std::pair<float, float>> cases = {
        {475, 4750}, {474, 2370}, {300, 1500},  {299, 1196}, {250, 1000}, {249, 747}, {150, 450},
        {149, 298},  {100, 200},  {99, 148.5F}, {50, 75},    {49, 49},    {0, 0}};
    for (const auto& [score, points] : cases) {
        EXPECT_EQ(Reincarnation::ZhuanHuanShenBingDian(score), points) << score;
    }
}

class RebirthTest : public ProgressionTest {
  protected:
    Reincarnation& rebirth() { return scene().get<Reincarnation>(); }
    // Queues the draws for one roll. A roll takes three distinct cuts, so three values serve
    // exactly one, and they must be queued before the press that uses them.
    void scriptCuts(std::initializer_list<int32_t> cuts) {
        for (const int32_t c : cuts) {
            random().thenInt(c);
        }
    }
};

TEST_F(RebirthTest, BelowTheRequiredLevelNothingChanges) {
    player().playerData.level = 99;
    // A map other than the first, so that a reset to map 1 would show up.
    player().diTuData.curMap = 3;
    // A copy taken before the press, to compare with the live save afterwards.
    const PlayerSaveData before = player();
    press("Reincarnation.ZhuanSheng");
    EXPECT_EQ(tips(), std::vector<std::string>{"等级不足"});
    EXPECT_EQ(player().zhuanShengData, before.zhuanShengData);
    EXPECT_EQ(player().diTuData.curMap, 3);
    EXPECT_EQ(player().playerData, before.playerData);
}

TEST_F(RebirthTest, FirstRebirthBanksThePointsAndRollsFiftyBeforeTheCountRises) {
    PlayerSaveData& p = player();
    p.playerData.level = 100;
    p.playerData.Exp = 1234;
    p.diTuData.curMap = 3;
    p.diTuData.curArea = 7;
    p.diTuData.curNanDu = 2;
    p.diTuData.mapJiLu.set(3, 7, 2, true);
    p.linShiZiYuanData->tongBi = 500;
    p.liXianData.fightCnt = 7;
    // Both references stay in use across the press, since the rebirth changes the save in place.
    ZhuanShengData& z = p.zhuanShengData;
    z.zhuanShengRandomSTR = 10;
    z.zhuanShengRandomAGI = 20;
    z.zhuanShengRandomCON = 5;
    z.zhuanShengRandomINT = 15;
    z.shengYuShuaXinCiShu = 2;
    // The roll has to run while the rebirth count is still 0. With the count raised first it would
    // share 95 points, and the last part would be 95 − 41 = 54 instead of 9.
    scriptCuts({12, 30, 41});  // 50 points: 12, 18, 11, 9

    press("Reincarnation.ZhuanSheng");

    EXPECT_EQ(tips(), (std::vector<std::string>{"获取随机属性点", "转生成功"}));
    // The points banked are those shown before the press; the ones rolled now wait for the next
    // rebirth.
    EXPECT_EQ(z.zhuanShengSTR, 10);
    EXPECT_EQ(z.zhuanShengAGI, 20);
    EXPECT_EQ(z.zhuanShengCON, 5);
    EXPECT_EQ(z.zhuanShengINT, 15);
    EXPECT_EQ(z.zhuanShengRandomSTR, 12);
    EXPECT_EQ(z.zhuanShengRandomAGI, 18);
    EXPECT_EQ(z.zhuanShengRandomCON, 11);
    EXPECT_EQ(z.zhuanShengRandomINT, 9);
    // The allowance is set back to five whatever was left, and the rebirth's own roll is not
    // charged to it.
    EXPECT_EQ(z.shengYuShuaXinCiShu, 5);
    EXPECT_EQ(z.reincarnationCnt, 1);
    EXPECT_EQ(z.zhuanShengExpRate, 0.5F);
    // The whole character record returns to its defaults, level and experience included.
    EXPECT_EQ(p.playerData, PlayerData{});
    EXPECT_EQ(p.diTuData.curMap, 1);
    EXPECT_EQ(p.diTuData.curArea, 1);
    EXPECT_EQ(p.diTuData.curNanDu, 1);
    EXPECT_TRUE(p.diTuData.mapJiLu.get(3, 7, 2)) << "cleared floors stay";
    EXPECT_EQ(p.linShiZiYuanData->tongBi, 0);
    EXPECT_EQ(p.liXianData.fightCnt, 0);
    // The banked points enter both attribute recipes.
    const auto& attributes = scene().add<PlayerAllAttribute>();
    EXPECT_EQ(attributes.InitPlayerData().STR, 10);
    EXPECT_EQ(attributes.InitPlayerDataForFuBen().AGI, 20);

    // The second rebirth needs level 200; a roll now shares 95 points.
    EXPECT_EQ(rebirth().RequiredLevel(), 200);
    p.playerData.level = 199;
    press("Reincarnation.ZhuanSheng");
    EXPECT_EQ(tips(), std::vector<std::string>{"等级不足"});
    // Queued after the refused rebirth, which must not draw. The cuts give 1, 1, 1 and 95 − 3 =
    // 92.
    scriptCuts({1, 2, 3});
    press("Reincarnation.RefreshRandomPoint");
    EXPECT_EQ(z.zhuanShengRandomSTR + z.zhuanShengRandomAGI + z.zhuanShengRandomCON +
                  z.zhuanShengRandomINT,
              95);
    EXPECT_EQ(z.zhuanShengRandomINT, 92);
    EXPECT_EQ(z.shengYuShuaXinCiShu, 4);
    EXPECT_EQ(panel("Reincarnation")["needLevelText"], "200级");
}

TEST_F(RebirthTest, BagConversion) {
    PlayerSaveData& p = player();
    p.playerData.level = 100;
    p.zhuanShengData.zhuanShengRandomSTR = 1;
    p.yongJiuZiYuanData.yinBi = 5;
    // The third number is the price of one unit: 3 × 10 = 30 and 2 × 7.5 = 15 silver. The second
    // stack shares its id with a material that bag equipment turns into, which exposes the order
    // of selling and converting.
    p.playerCaiLiaoBeiBaoLanData = {Stack(40001, 3, 10), Stack(40009, 2, 7.5F)};
    const ZhuangBeiPtr wornKeep = ScoredPiece(6);
    const ZhuangBeiPtr wornGone = ScoredPiece(3);
    // Both worn pieces count towards the score, but only the one of grade 6 survives the rebirth.
    p.playerZhuangBeiLanData = {wornGone, wornKeep};
    const ZhuangBeiPtr bagKeep = ScoredPiece(6);
    p.playerZhuangBeiBeiBaoLanData = {ScoredPiece(0), ScoredPiece(1), bagKeep,
                                      ScoredPiece(2), ScoredPiece(3), ScoredPiece(4),
                                      ScoredPiece(5), ScoredPiece(0)};
    // Scored before the press, because the rebirth removes one of the two pieces.
    const float wornScore =
        GetZhuangBeiPinFen(tables, *wornKeep) + GetZhuangBeiPinFen(tables, *wornGone);
    scriptCuts({10, 20, 30});

    press("Reincarnation.ZhuanSheng");

    EXPECT_EQ(p.yongJiuZiYuanData.yinBi, 5 + 30 + 15);
    // The worn score is converted by its band. The 200 on top matches the grade 5 piece in the
    // bag, the one removed piece that leaves no material behind.
    EXPECT_EQ(p.yongJiuZiYuanData.shenBingDian,
              Reincarnation::ZhuanHuanShenBingDian(wornScore) + 200);
    // These vectors hold pointers, so the very same pieces must remain, not equal copies.
    EXPECT_EQ(p.playerZhuangBeiLanData, std::vector<ZhuangBeiPtr>{wornKeep});
    EXPECT_EQ(p.playerZhuangBeiBeiBaoLanData, std::vector<ZhuangBeiPtr>{bagKeep});
    std::vector<std::pair<int32_t, float>> bag;
    for (const CaiLiaoData& stack : p.playerCaiLiaoBeiBaoLanData) {
        bag.emplace_back(stack.caiLiaoId, stack.caiLiaoNumb);
    }
    // Only what bag equipment of grades 0 … 4 turned into; the old stacks are sold.
    EXPECT_EQ(bag, (std::vector<std::pair<int32_t, float>>{
                       {40008, 200}, {40009, 60}, {40010, 30}, {40011, 10}, {40012, 5}}));
}

TEST_F(RebirthTest, AnEmptyMaterialBagLeavesSilverUnchanged) {
    player().playerData.level = 100;
    player().zhuanShengData.zhuanShengRandomSTR = 1;
    // A nonzero start tells "nothing added" apart from a purse set to the sale's total of zero.
    player().yongJiuZiYuanData.yinBi = 77;
    scriptCuts({10, 20, 30});
    press("Reincarnation.ZhuanSheng");
    EXPECT_EQ(player().yongJiuZiYuanData.yinBi, 77);
    EXPECT_TRUE(player().playerCaiLiaoBeiBaoLanData.empty());
}

TEST_F(RebirthTest, FiveReRollsThenNothingUntilTheNextRebirth) {
    // Opening a new save's panel rolls the first points itself.
    scriptCuts({10, 20, 30});
    press("Reincarnation.OnEnable");
    // The automatic first roll is charged like a re-roll, which leaves four of the five.
    EXPECT_EQ(player().zhuanShengData.shengYuShuaXinCiShu, 4);
    for (int i = 0; i < 4; ++i) {
        scriptCuts({5, 6, 7});
        press("Reincarnation.RefreshRandomPoint");
    }
    EXPECT_EQ(player().zhuanShengData.shengYuShuaXinCiShu, 0);
    // Drops the tips of the rolls so far, so the check below sees only what the refused press
    // shows.
    tips();
    const ZhuanShengData spent = player().zhuanShengData;
    press("Reincarnation.RefreshRandomPoint");  // no draw scripted: none may be made
    EXPECT_EQ(player().zhuanShengData, spent);
    EXPECT_TRUE(tips().empty());

    player().playerData.level = 100;
    scriptCuts({1, 2, 3});
    // A rebirth still rolls with no re-rolls left, and then restores all five.
    press("Reincarnation.ZhuanSheng");
    EXPECT_EQ(player().zhuanShengData.shengYuShuaXinCiShu, 5);
    EXPECT_EQ(random().remaining(), 0U);
}

TEST_F(RebirthTest, PanelTexts) {
    // Parts are handed out as strength, agility, constitution and intelligence. The panel text
    // lists intelligence before constitution, so the 20 appears third there.
    scriptCuts({10, 20, 30});  // 10, 10, 10, 20
    press("Reincarnation.OnEnable");
    EXPECT_TRUE(player().xinShouJiaoChengData.zhuanShengJieMianJiaoCheng);
    const nlohmann::json view = panel("Reincarnation");
    EXPECT_EQ(view["visible"], true);
    EXPECT_EQ(view["zhuanShengButtonEnabled"], false);
    EXPECT_EQ(view["needLevelText"], "100级");
    EXPECT_EQ(view["expRateText"], "50%");
    EXPECT_EQ(view["randomSTRText"], "10");
    EXPECT_EQ(view["randomINTText"], "20");
    EXPECT_EQ(view["shuaXinCiShuText"], "4");
    EXPECT_EQ(view["zhuangBeiFenShuText"], "0.0");
    EXPECT_EQ(
        view["guDingShouYiText"],
        "获得:\n<color=#77D955>一阶经验倍率+50%\n力量+10\n敏捷+10\n智力+20\n体质+10\n</color>");
    EXPECT_EQ(view["eWaiShouYiText"], "额外获得:\n<color=#77D955>神兵点+0.0</color>");

    player().playerData.level = 100;
    // Writing the level does not redraw the panel; the button follows at the next refresh.
    press("Reincarnation.RefreshrReincarnationPanel");
    EXPECT_EQ(panel("Reincarnation")["zhuanShengButtonEnabled"], true);

    press("Reincarnation.OnDisable");
    EXPECT_EQ(panel("Reincarnation")["visible"], false);
    EXPECT_TRUE(host_->logged("关闭GO"));
}

// A whole save file around the given text, and the text a kept copy holds.
void writeSealed(const std::filesystem::path& path, const std::string& text) {
    writeBytes(path, sealSavePayload(std::span<const char>(text.data(), text.size())));
}

// Texts come in the order the copies are listed, oldest first. Every copy is opened as a sealed
// save, so this suits only tests whose kept copies are whole.
std::vector<std::string> copyTexts(const std::filesystem::path& save) {
    std::vector<std::string> texts;
    for (const auto& path : SaveBackup::List(save)) {
        const std::vector<char> payload = openSavePayload(readWholeFile(path));
        texts.emplace_back(payload.begin(), payload.end());
    }
    return texts;
}

TEST_F(RebirthTest, EachRebirthKeepsABackupAndOnlyTheNewestThree) {
    std::filesystem::path save = dataDir_ / "myData.kelvora";
    for (int i = 1; i <= 4; ++i) {
        // New text on every round, so each copy shows which state of the file it was taken from.
        writeSealed(save, "save " + std::to_string(i));
        // Meets the rising requirement each time: 100, 200, 300, then 400.
        player().playerData.level = player().zhuanShengData.reincarnationCnt * 100 + 100;
        player().zhuanShengData.zhuanShengRandomSTR = 1;
        scriptCuts({1, 2, 3});
        press("Reincarnation.ZhuanSheng");
    }
    const std::vector<std::filesystem::path> kept = SaveBackup::List(save);
    ASSERT_EQ(kept.size(), 3U);
    // The fourth copy pushes out the first. Numbers keep rising and are not reused, so the newest
    // is number 4 although three remain.
    EXPECT_EQ(copyTexts(save), (std::vector<std::string>{"save 2", "save 3", "save 4"}));
    EXPECT_EQ(kept.back().filename(), "myData.kelvora.prestige4");
}

// Copies an older build made with a plain copy may be cut short: at the next
// rotation a cut one stops counting (set aside, not removed) and pushes out
// no whole one.
TEST(SaveBackup, AnOlderBuildsCutCopyIsSetAsideAtTheNextRotation) {
    TempDir dir;
    const auto save = dir.path() / "myData.kelvora";
    writeSealed(dir.path() / "myData.kelvora.prestige1", "save 1");
    std::vector<char> cut = sealSavePayload(std::span<const char>("save 2", 6));
    // Losing the last three bytes is enough for the copy not to count as whole.
    cut.resize(cut.size() - 3);
    writeBytes(dir.path() / "myData.kelvora.prestige2", cut);
    writeSealed(dir.path() / "myData.kelvora.prestige3", "save 3");
    writeSealed(save, "save 4");
    std::error_code error;
    ASSERT_TRUE(SaveBackup::Keep(save, error)) << error.message();
    // If the cut copy counted, the new one would make four and push out "save 1".
    EXPECT_EQ(copyTexts(save), (std::vector<std::string>{"save 1", "save 3", "save 4"}));
    // The renamed file keeps its bytes exactly as they were.
    EXPECT_EQ(readBytes(dir.path() / "myData.kelvora.prestige2.bad"), cut);
}

TEST(SaveBackup, NoSaveNoCopyAndMidSwapThePredecessorStandsIn) {
    // The process id keeps runs at the same time out of each other's directory, and the removal
    // clears leftovers of an earlier run under the same id.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kelvora-progression-nosave-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto save = dir / "myData.kelvora";
    std::error_code error;
    // False with no error set means there was nothing to copy; a real failure sets the error, so
    // callers have to look at both.
    EXPECT_FALSE(SaveBackup::Keep(save, error));
    EXPECT_FALSE(error);
    EXPECT_TRUE(SaveBackup::List(save).empty());

    // Between the writer's two renames only the predecessor exists.
    std::ofstream(dir / "myData.kelvora.bak") << "previous";
    EXPECT_TRUE(SaveBackup::Keep(save, error));
    ASSERT_EQ(SaveBackup::List(save).size(), 1U);
    std::ifstream in(SaveBackup::List(save)[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "previous");
    std::filesystem::remove_all(dir);
}

// A disk that fills after 8 KiB: the cut copy never counts, and the three
// whole ones stay.
TEST(SaveBackup, ACopyCutByAFullDiskPushesOutNoWholeOne) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kelvora-progression-full-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto save = dir / "myData.kelvora";
    std::error_code error;
    // Three whole copies are made with real writes, filling the allowance before the disk is made
    // to fail.
    for (int i = 1; i <= 3; ++i) {
        writeSealed(save, "save " + std::to_string(i));
        ASSERT_TRUE(SaveBackup::Keep(save, error)) << error.message();
    }
    // 25712 bytes, well over the 8192 the replaced write lets through, so the copy must fail
    // partway.
    std::ofstream(save, std::ios::trunc) << std::string(25712, 's');

    // Static, because the lambda below captures nothing and could not use an ordinary local. The
    // separate assignment resets it should the test run again in the same process.
    static size_t written;
    written = 0;
    // The write function is shared by the whole process, so the real set is saved here and put
    // back right after the call, before any check and before other tests write.
    const SaveFileSystem real = saveFileSystem();
    saveFileSystem().write = [](int fd, const void* data, size_t size) -> ssize_t {
        if (written >= 8192) {
            errno = ENOSPC;
            return -1;
        }
        // Passes on only what still fits, so the writer may get a short count first and the error
        // on its next call.
        const size_t n = std::min(size, 8192 - written);
        written += n;
        return ::write(fd, data, n);
    };
    const bool kept = SaveBackup::Keep(save, error);
    saveFileSystem() = real;

    EXPECT_FALSE(kept);
    EXPECT_EQ(error, std::make_error_code(std::errc::no_space_on_device));
    // The failed copy must neither be listed nor have cost an older one its place, so whole copies
    // may be dropped only once the new one is complete.
    EXPECT_EQ(copyTexts(save), (std::vector<std::string>{"save 1", "save 2", "save 3"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvora::testing
