/*
 * Checks how the hero's fighting record is computed from the save. Tests write levels, rebirth
 * points, equipment, codex entries, artifacts and contribution into the save, then call the two
 * recipes: InitPlayerData for the main line and InitPlayerDataForFuBen for the dungeon, which
 * leaves out level gains and equipment below grade six. Further tests call the summing helpers
 * directly for equipment totals and amplification rates, and RefreshContributeAdd, which copies a
 * rank's rates into the save.
 */
#include <gtest/gtest.h>

#include <memory>

#include "attributes/BonusSources.h"
#include "attributes/PlayerAllAttribute.h"
#include "core/save/PlayerManager.h"
#include "engine/ManualHost.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// An EquiEntry is an id, a value and a second amount that is added to the value: {30002, 50, 12}
// gives 62 attack. Each piece built here is marked as worn.
ZhuangBeiPtr Piece(int32_t dengJie, EquiEntry fixed, std::vector<EquiEntry> affixes = {}) {
    auto piece = std::make_shared<ZhuangBeiData>();
    piece->dengJie = dengJie;
    piece->isChuanDai = true;
    piece->zhuangBeiGuDingShuXing = fixed;
    piece->zhuangBeiCiTiao = std::move(affixes);
    return piece;
}

// An entry yields its level times the value per level, so level 0 yields nothing.
MonsterData CodexEntry(int32_t id, int32_t zengFuId, int32_t lv, float perLevel) {
    MonsterData m;
    m.Id = id;
    m.shuLianDuZengFuId = zengFuId;
    m.shuLianDuLv = lv;
    m.meiJiZengFuValue = perLevel;
    return m;
}

ShenQiData Artifact(int32_t zengFuId, int32_t lv, float perLevel) {
    ShenQiData s;
    s.shenQiShuXinJiaChengId = zengFuId;
    s.shenQiLv = lv;
    s.shenQiMeiJiShuXinJiaChengValue = perLevel;
    return s;
}

class AttributesTest : public ::testing::Test {
  protected:
    AttributesTest()
        : host_("/tmp", std::make_unique<ScriptedRandom>(),
                DateTime::parse("2026-03-01T12:00:00").value()),
          scene_(host_) {
        scene_.add<PlayerManager>();
        attributes_ = &scene_.add<PlayerAllAttribute>();
        scene_.start();
    }
    PlayerSaveData& player() { return scene_.get<PlayerManager>().player; }

    ManualHost host_;
    Scene scene_;
    PlayerAllAttribute* attributes_ = nullptr;
};

TEST_F(AttributesTest, NewSaveGivesTheDefaultHeroInBothRecipes) {
    for (const PlayerData& p :
         {attributes_->InitPlayerData(), attributes_->InitPlayerDataForFuBen()}) {
        EXPECT_EQ(p.attack, 20);
        EXPECT_EQ(p.pDef, 5);
        EXPECT_EQ(p.Def, 5);
        EXPECT_EQ(p.maxHP, 100);
        EXPECT_EQ(p.HP, 100);
        EXPECT_EQ(p.attackInterval, 1);
        EXPECT_EQ(p.attackTiming, 0);
        EXPECT_EQ(p.criticalRate, 0);
        EXPECT_EQ(p.criticalDamage, 1.5F);
        EXPECT_EQ(p.hitRate, 1);
        EXPECT_EQ(p.dodgeRate, 0);
        EXPECT_EQ(p.STR + p.AGI + p.CON + p.INT, 0);
        EXPECT_EQ(p.level, 1);
    }
}

TEST_F(AttributesTest, LevelsCountOnTheMainLineOnly) {
    PlayerData& base = player().playerData;
    base.level = 11;
    base.attack = 70;
    base.pDef = 20;
    base.Def = 30;
    base.maxHP = 350;
    base.HP = 1;  // the live record is always at full health
    const PlayerData main = attributes_->InitPlayerData();
    EXPECT_EQ(main.attack, 70);
    EXPECT_EQ(main.pDef, 20);
    EXPECT_EQ(main.Def, 30);
    EXPECT_EQ(main.maxHP, 350);
    EXPECT_EQ(main.HP, 350);
    EXPECT_EQ(main.level, 1);  // the hero's level is read from the save
    // The dungeon recipe does not start from the saved base values: it returns to 20, 5, 5 and 100
    // whatever the levels added.
    const PlayerData dungeon = attributes_->InitPlayerDataForFuBen();
    EXPECT_EQ(dungeon.attack, 20);
    EXPECT_EQ(dungeon.pDef, 5);
    EXPECT_EQ(dungeon.Def, 5);
    EXPECT_EQ(dungeon.maxHP, 100);
}

TEST_F(AttributesTest, PrimaryAttributesAreAmplifiedAndFeedTheDerivedOnes) {
    player().zhuanShengData.zhuanShengSTR = 10;
    player().zhuanShengData.zhuanShengINT = 2;
    player().zhuanShengData.zhuanShengAGI = 4;
    player().zhuanShengData.zhuanShengCON = 1;
    // Grade 6, so the 0.2 affix also counts in the dungeon recipe checked at the end; the fixed
    // entry is worth 0 and adds no attack of its own.
    player().playerZhuangBeiLanData.push_back(Piece(6, {30002, 0, 0}, {{30009, 0.2F, 0}}));
    player().playerTuJianData.add(1, CodexEntry(1, 2001, 1, 0.5F));
    const PlayerData p = attributes_->InitPlayerData();
    // The two rates multiply; added together they would give 10 × 1.7 = 17.
    EXPECT_FLOAT_EQ(p.STR, 18);  // 10 × 1.2 × 1.5
    // Each point of STR is worth 10 attack, of INT 5 pDef, of AGI 5 Def and of CON 60 maxHP; the
    // four different inputs show which one feeds which.
    EXPECT_FLOAT_EQ(p.attack, 20 + 180);
    EXPECT_EQ(p.pDef, 5 + 2 * 5);
    EXPECT_EQ(p.Def, 5 + 4 * 5);
    EXPECT_EQ(p.maxHP, 100 + 60);
    EXPECT_FLOAT_EQ(attributes_->InitPlayerDataForFuBen().STR, 18);
}

TEST_F(AttributesTest, ContributionScalesTheIntervalInBothRecipes) {
    // The rate multiplies the base interval of 1, and unlike level gains it reaches the dungeon
    // recipe too.
    player().playerShenMiLiLiangData.gongXianDengJiData.contributeIntervalRate = 0.8F;
    EXPECT_FLOAT_EQ(attributes_->InitPlayerData().attackInterval, 0.8F);
    EXPECT_FLOAT_EQ(attributes_->InitPlayerDataForFuBen().attackInterval, 0.8F);
}

TEST_F(AttributesTest, EquipmentBelowGradeSixCountsOnTheMainLineOnly) {
    player().playerZhuangBeiLanData.push_back(Piece(5, {30002, 50, 12}, {{30007, 0.1F, 0}}));
    player().playerZhuangBeiLanData.push_back(Piece(6, {30001, 40, 0}));
    const PlayerData main = attributes_->InitPlayerData();
    // 50 + 12 from the grade 5 piece; the dungeon recipe below drops it with its affix and keeps
    // just the 40 maxHP of the grade 6 piece.
    EXPECT_EQ(main.attack, 20 + 62);
    EXPECT_FLOAT_EQ(main.criticalRate, 0.1F);
    EXPECT_EQ(main.maxHP, 140);
    const PlayerData dungeon = attributes_->InitPlayerDataForFuBen();
    EXPECT_EQ(dungeon.attack, 20);
    EXPECT_EQ(dungeon.criticalRate, 0);
    EXPECT_EQ(dungeon.maxHP, 140);
}

TEST_F(AttributesTest, EquipmentSumsCountEachIdOnlyWhereItBelongs) {
    // Flat attributes count as the fixed attribute, primaries only as affixes.
    player().playerZhuangBeiLanData.push_back(
        Piece(0, {30009, 7, 0}, {{30002, 9, 0}, {30005, 0.25F, 0.05F}, {30012, 0.1F, 0}}));
    player().playerZhuangBeiLanData.push_back(Piece(6, {30002, 50, 12}, {{99999, 5, 0}}));
    player().playerZhuangBeiLanData.push_back(Piece(2, {30008, 0.5F, 0}));
    const ZhuangBeiShuXingJiaChengData all = GetChuanDaiRenYiZhuangBeiShuXing(player());
    // 30009 stood as a fixed entry, so its 7 is ignored; likewise the affix 30002 is left out,
    // which keeps attack at 62 instead of 71.
    EXPECT_EQ(all.STR, 0);
    EXPECT_EQ(all.attack, 62);
    EXPECT_FLOAT_EQ(all.dodgeRate, 0.3F);
    EXPECT_FLOAT_EQ(all.CON, 0.1F);
    EXPECT_FLOAT_EQ(all.criticalDamage, 0.5F);
    EXPECT_EQ(all.attackInterval, 0);
    EXPECT_EQ(all.attackTiming, 0);
    // Takes the grade 6 piece alone; comparing the whole record shows that the affixes and
    // critical damage of the lower grades left no trace.
    const ZhuangBeiShuXingJiaChengData lasting = GetChuanDaiYongJiuZhuangBeiShuXing(player());
    ZhuangBeiShuXingJiaChengData expected;
    expected.attack = 62;
    EXPECT_EQ(lasting, expected);
}

TEST_F(AttributesTest, AmplificationsSumCodexArtifactsRebirthAndContribution) {
    player().zhuanShengData.zhuanShengExpRate = 0.25F;
    player().playerShenMiLiLiangData.gongXianDengJiData.contributeFlnalExpRate = 0.2F;
    player().playerTuJianData.add(1, CodexEntry(1, 2001, 3, 0.01F));
    player().playerTuJianData.add(2, CodexEntry(2, 2001, 2, 0.02F));
    player().playerTuJianData.add(3, CodexEntry(3, 2004, 0, 9));  // level 0: nothing
    player().playerTuJianData.add(4, CodexEntry(4, 2003, 1, 0.5F));
    player().playerShenQiData.push_back(Artifact(2009, 4, 0.05F));
    player().playerShenQiData.push_back(Artifact(2005, 0, 9));  // level 0: nothing
    player().playerShenQiData.push_back(Artifact(2006, 2, 0.1F));
    const ZengFuJiaChengData z = GetZengFuJiaCheng(scene_);
    ZengFuJiaChengData expected;
    expected.yiJieExpZengFu = 0.25F;
    // Two entries share the id 2001 and add up: 3 × 0.01 + 2 × 0.02 = 0.07.
    expected.yiJieSTRZengFu = 0.01F * 3 + 0.02F * 2;
    expected.yiJieCONZengFu = 0.5F;
    expected.erJieExpZengFu = 0.05F * 4;
    expected.erJieINTZengFu = 0.1F * 2;
    expected.finalExpRate = 0.2F;
    EXPECT_EQ(z, expected);
    EXPECT_FLOAT_EQ(z.yiJieSTRZengFu, 0.07F);
    EXPECT_FALSE(host_.logged("未知图鉴增幅ID"));
}

TEST_F(AttributesTest, UnknownAmplificationIdsAreLoggedAndSkipped) {
    // Codex and artifact ids are looked up separately: 2001 raises STR for a codex entry in the
    // test above but is unknown for an artifact.
    player().playerTuJianData.add(1, CodexEntry(1, 2005, 1, 0.5F));
    player().playerShenQiData.push_back(Artifact(2001, 1, 0.5F));
    EXPECT_EQ(GetZengFuJiaCheng(scene_), ZengFuJiaChengData{});
    EXPECT_TRUE(host_.logged("未知图鉴增幅ID"));
    EXPECT_TRUE(host_.logged("未知二级增幅ID"));
}

TEST(RefreshContributeAdd, PicksTheRankReachedOrKeepsTheOldValues) {
    // The four copied values derive from exp, so a single expected number tells which row was
    // taken.
    auto rank = [](float need, float exp) {
        GongXianDengJiData row;
        row.contribute = need;
        row.contributeFlnalExpRate = exp;
        row.contributeIntervalRate = 1 - exp;
        row.contributeOfflineTime = 6 + exp;
        row.contributeOfflineShouYiRate = 1 + exp;
        return row;
    };
    struct Case {
        float firstNeed;
        float points;
        float expectedExpRate;  // -1: values unchanged
    };
    // The row with the highest threshold not above the points wins: 499.9 stays on 100, 500
    // reaches the last row and 10000 keeps it. With a first threshold of 10, 5 points reach no
    // row.
    for (const Case& c :
         {Case{0, 100, 0.1F}, Case{0, 499.9F, 0.1F}, Case{0, 500, 0.2F}, Case{0, 10000, 0.2F},
          Case{0, 0, 0}, Case{0, 99.9F, 0}, Case{10, 5, -1}}) {
        Tables tables;
        tables.gongXianDengJiExcelData = {rank(c.firstNeed, 0), rank(100, 0.1F), rank(500, 0.2F)};
        PlayerSaveData player;
        GongXianDengJiData& mine = player.playerShenMiLiLiangData.gongXianDengJiData;
        mine.contribute = c.points;
        mine.contributeFlnalExpRate = 0.7F;  // something the rank would overwrite
        RefreshContributeAdd(player, tables);
        SCOPED_TRACE(c.points);
        if (c.expectedExpRate < 0) {
            EXPECT_EQ(mine.contributeFlnalExpRate, 0.7F);
            EXPECT_EQ(mine.contributeIntervalRate, 1);
        } else {
            EXPECT_EQ(mine.contributeFlnalExpRate, c.expectedExpRate);
            EXPECT_EQ(mine.contributeIntervalRate, 1 - c.expectedExpRate);
            EXPECT_EQ(mine.contributeOfflineTime, 6 + c.expectedExpRate);
            EXPECT_EQ(mine.contributeOfflineShouYiRate, 1 + c.expectedExpRate);
        }
        // The points are the input of the lookup and must not be overwritten by the row's own
        // threshold, or 499.9 would fall to 100.
        EXPECT_EQ(mine.contribute, c.points);
    }
}

}  // namespace
}  // namespace kelvora
