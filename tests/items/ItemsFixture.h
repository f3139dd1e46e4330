/*
 * Builds the common ground for the item tests: small hand-made design tables, ready-made pieces
 * and stacks, a scripted random source and a test base class around a running scene. A test
 * adjusts the tables first; the first call that needs the scene copies them in and starts it, so
 * later table changes no longer reach it. Player data, controllers, actions and panels are all
 * reached through that one scene. Random draws are answered from a script the test fills
 * beforehand, and the ranges asked for are kept beside it.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/tables/Tables.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "items/BeiBao.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/Equi.h"
#include "items/Items.h"

namespace kelvora::testing {

// A grade row: slot, grade, fixed attribute and its base value with a ±10 %
// spread, affix ranges of [0.01, 0.02] (STR…CON), [0.03, 0.04] (critical
// rate) and [0.05, 0.06] (critical damage).
inline ZhuangBeiDengJieXiangGuanData GradeRow(int32_t slot, float grade, int32_t fixedId,
                                              float guDingShuXing) {
    ZhuangBeiDengJieXiangGuanData row;
    row.chuanDaiLeiXing = slot;
    row.zhuangBeiDengJie = grade;
    // Slot and grade both go into the image id, so slot 0 at grade 1 gives 1000002. Two rows of
    // one slot and grade that differ only in the fixed attribute share it.
    row.imageId = (slot + 1) * 1000000 + static_cast<int32_t>(grade) + 1;
    row.pingFen = grade * 10;
    row.name = "装备" + std::to_string(slot) + "-" + std::to_string(static_cast<int>(grade));
    row.jianJie = "简介" + std::to_string(slot);
    row.guDingShuXingId = fixedId;
    row.guDingShuXing = guDingShuXing;
    row.guDingShuXingFloat = 0.1F;
    row.siWeiQiangHuaQuJian = {0.01F, 0.02F};
    row.baoJiLvQiangHuaQuJian = {0.03F, 0.04F};
    row.baoJiShangHaiQiangHuaQuJian = {0.05F, 0.06F};
    return row;
}

// Frame and quality follow from the id by remainder: 40008 gets frame 1008 and quality 0, 40001
// gets frame 1001 and quality 1.
inline CaiLiaoData MaterialRow(int32_t id) {
    CaiLiaoData row;
    row.type = 1;
    row.caiLiaoId = id;
    row.name = "材料" + std::to_string(id);
    row.imageId = id;
    row.waiKuangId = 1000 + id % 10;
    row.jianJie = "说明" + std::to_string(id);
    row.money = 10;
    row.pinZhi = id % 8;
    return row;
}

inline CaiLiaoData Stack(int32_t id, float count) {
    CaiLiaoData stack = MaterialRow(id);
    stack.caiLiaoNumb = count;
    return stack;
}

// The fixed attribute is 30001 whatever the slot, and image and frame do not follow from grade or
// quality; a test that depends on them sets them afterwards. The shared pointer lets a test check
// that the very same piece moved between lists, and read its state later.
inline ZhuangBeiPtr Piece(int32_t slot, int32_t dengJie, int32_t pinZhi) {
    auto piece = std::make_shared<ZhuangBeiData>();
    piece->type = 0;
    piece->zhuangBeiLeiXing = static_cast<float>(slot);
    piece->dengJie = dengJie;
    piece->pinZhi = pinZhi;
    piece->imageId = 7;
    piece->waiKuangId = 1001;
    piece->name = "件" + std::to_string(slot);
    piece->zhuangBeiGuDingShuXing.Id = 30001;
    return piece;
}

// Small design tables: grade rows for every slot at grades 0 … 5 (base value
// 10 × (grade + 1)), qualities 0 … 7 with pinZhi affixes up to 4 and 5 above,
// three affixes, the twelve materials, a drop table, 15 cost rows and one
// samsara row per count 0 … 2.
inline Tables SmallTables() {
    Tables t;
    for (int32_t slot = 0; slot < 5; ++slot) {
        for (int32_t grade = 0; grade <= 5; ++grade) {
            const float base = 10.0F * static_cast<float>(grade + 1);
            // A zero pads the slots that have a single fixed attribute and is skipped below. Slots
            // 0 and 1 thus get 6 rows each and the other three 12 each, 48 in all.
            static const int32_t kIds[5][2] = {
                {30001, 0}, {30002, 0}, {30003, 30004}, {30007, 30008}, {30006, 30005}};
            for (int32_t id : kIds[slot]) {
                if (id == 0) {
                    continue;
                }
                auto row = GradeRow(slot, static_cast<float>(grade), id, base);
                if (grade == 5) {
                    row.duTeZhuangBeiFuJiaCiTiaoId = {30012, 30011, 30010, 30009, 30007};
                }
                t.zhuangBeiDengJiXiangGuanExcelData.push_back(row);
            }
        }
    }
    for (int32_t q = 0; q <= 7; ++q) {
        t.zhuangBeiPinZhiXiangGuanExcelData.push_back({q, q <= 4 ? q : 5, 1001 + q});
    }
    // Thresholds are cumulative: a draw up to 0.5 gives 30009, up to 0.8 gives 30007, the rest
    // 30008. Ending at 1.0 leaves no draw in [0, 1] without an id.
    t.fuJiaCiTiaoGaiLvExcelData = {{30009, 0.5F}, {30007, 0.8F}, {30008, 1.0F}};
    for (int32_t id = 40001; id <= 40012; ++id) {
        t.caiLiaoExcelData.push_back(MaterialRow(id));
    }
    t.caiLiaoDiaoLvExcelData = {{40001, 0.5F}, {40008, 0.2F}, {40002, 0.05F}};
    for (int i = 0; i < 15; ++i) {
        t.qiangHuaCaiLiaoXiaoHaoExcelData.push_back(
            {static_cast<float>(10 + i), i >= 5 ? 5.0F : 0.0F, 0, 0, i == 14 ? 1.0F : 0.0F});
    }
    // The higher need must come first, as the tests expect the first row the player qualifies for
    // to be used.
    t.zhuanShengDiaoLuoDengJieGaiLvExcelData = {{10, {0.1F, 0.2F, 0.4F, 0.7F, 1.0F}},
                                                {0, {0.5F, 0.8F, 1.0F}}};
    for (int32_t k = 0; k <= 2; ++k) {
        LunHuiDiaoLuoPinZhiGaiLvData row;
        row.lunHuiCnt = k;
        // The position of the entry is the quality, so a draw of 0.6 gives 1. Six entries reach 0
        // … 5; quality 6 or 7 cannot come from here.
        row.pinZhiGaiLv = {0.3F, 0.6F, 0.8F, 0.9F, 0.97F, 1.0F};
        row.duTeGaiLv = 0.1F * static_cast<float>(k + 1);
        t.lunHuiDiaoLuoPinZhiGaiLvExcelData.push_back(row);
    }
    return t;
}

// Scripted draws that also note the range each draw was asked for.
class RecordingRandom final : public Random {
  public:
    float rangeFloat(float a, float b) override {
        // The range is noted before the script answers, so the two lists keep the order in which
        // draws were requested.
        ranges.emplace_back(a, b);
        return script.rangeFloat(a, b);
    }
    int32_t rangeInt(int32_t a, int32_t b) override {
        intRanges.emplace_back(a, b);
        return script.rangeInt(a, b);
    }
    ScriptedRandom script;
    std::vector<std::pair<float, float>> ranges;
    std::vector<std::pair<int32_t, int32_t>> intRanges;
};

// A started scene with the player holder, the given tables and the item
// controllers, on a scripted random source.
class ItemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("kelvora-items-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        auto random = std::make_unique<RecordingRandom>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty. It
        // owns nothing and serves only to reach the script and the ranges.
        random_ = random.get();
        host_ = std::make_unique<ManualHost>(dataDir_, std::move(random),
                                             DateTime::parse("2026-03-01T08:00:00").value());
    }

    void TearDown() override {
        // The scene goes first, so nothing of it is still running on the directory when that is
        // deleted.
        scene_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    // Builds and starts the scene; change `tables` and `withSaves` first.
    Scene& scene() {
        if (!scene_) {
            scene_ = std::make_unique<Scene>(*host_);
            // This is a copy, so editing `tables` after the first scene() call changes only the
            // fixture's own member. Code that is handed `tables` directly still sees the edit.
            scene_->provide(std::make_shared<const Tables>(tables));
            scene_->add<PlayerManager>();
            if (withSaves) {
                scene_->add<PlayerSaveProgress>();
            }
            AddItemControllers(*scene_);
            scene_->start();
        }
        return *scene_;
    }
    // Saves written since the scene started, once the worker is done.
    int savesWritten() {
        // The worker has to finish first, or the count could miss a save still under way. Needs
        // `withSaves` set before the scene is built, since only then is PlayerSaveProgress added.
        scene().finishBackgroundWork();
        return scene().get<PlayerSaveProgress>().stats().written;
    }

    PlayerSaveData& player() { return scene().get<PlayerManager>().player; }
    std::vector<ZhuangBeiPtr>& bag() { return player().playerZhuangBeiBeiBaoLanData; }
    std::vector<ZhuangBeiPtr>& worn() { return player().playerZhuangBeiLanData; }
    std::vector<CaiLiaoData>& materials() { return player().playerCaiLiaoBeiBaoLanData; }
    Equi& equi() { return scene().get<Equi>(); }
    CaiLiao& caiLiao() { return scene().get<CaiLiao>(); }
    DaZao& daZao() { return scene().get<DaZao>(); }
    BeiBao& beiBao() { return scene().get<BeiBao>(); }
    // Does not start the scene. Assigning a new ScriptedRandom here drops the old script but keeps
    // the noted ranges.
    ScriptedRandom& random() { return random_->script; }
    std::vector<std::pair<float, float>>& ranges() { return random_->ranges; }
    // Reading takes the tips away, so each check sees only those shown since the previous one.
    std::vector<std::string> tips() { return scene().presentation().takeTips(); }
    void press(const std::string& action, const ActionArgs& args = {}) {
        scene().actions().press(action, args);
    }
    nlohmann::json panel(const std::string& name) { return scene().actions().panel(name); }

    Tables tables = SmallTables();
    bool withSaves = false;
    RecordingRandom* random_ = nullptr;
    std::unique_ptr<ManualHost> host_;
    std::filesystem::path dataDir_;

  private:
    // Declared after `host_` and so destroyed before it, which matters because the scene is built
    // on a reference to the host.
    std::unique_ptr<Scene> scene_;
};

}  // namespace kelvora::testing
