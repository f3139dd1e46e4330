#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/save/PlayerManager.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/tables/Tables.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "items/CaiLiao.h"
#include "progression/Progression.h"

namespace kelvora::testing {

inline DateTime At(const char* text) {
    return DateTime::parse(text).value();
}

// A material row: id, price.
inline CaiLiaoData MaterialRow(int32_t id, float money) {
    CaiLiaoData row;
    row.type = 1;
    row.caiLiaoId = id;
    row.name = "材料" + std::to_string(id);
    row.money = money;
    return row;
}

inline CaiLiaoData Stack(int32_t id, float count, float money = 0) {
    CaiLiaoData stack = MaterialRow(id, money);
    stack.caiLiaoNumb = count;
    return stack;
}

inline ZhuangBeiPtr Piece(int32_t dengJie, int32_t pinZhi = 0, float pingFen = 0) {
    auto piece = std::make_shared<ZhuangBeiData>();
    piece->type = 0;
    piece->dengJie = dengJie;
    piece->pinZhi = pinZhi;
    piece->pingFen = pingFen;
    return piece;
}

// A started scene with the player holder, the given tables, the materials
// controller and the progression controllers, on a scripted random source
// and a clock that only moves when told to.
class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps two builds' runs of the same test apart.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("kelvora-progression-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        auto random = std::make_unique<ScriptedRandom>();
        random_ = random.get();
        host_ =
            std::make_unique<ManualHost>(dataDir_, std::move(random), At("2026-03-01T08:00:00"));
        for (int32_t id = 40001; id <= 40012; ++id) {
            tables.caiLiaoExcelData.push_back(MaterialRow(id, 10));
        }
    }

    void TearDown() override {
        scene_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    // Builds and starts the scene; change `tables` first.
    Scene& scene() {
        if (!scene_) {
            scene_ = std::make_unique<Scene>(*host_);
            scene_->provide(std::make_shared<const Tables>(tables));
            scene_->add<PlayerManager>();
            if (withSaveRunner) {
                scene_->add<PlayerSaveProgress>();
            }
            scene_->add<CaiLiao>();
            AddProgressionControllers(*scene_);
            scene_->start();
        }
        return *scene_;
    }

    // The next scene() builds a new scene (a new player record).
    void resetScene() { scene_.reset(); }
    // Saves the runner wrote since the scene was built, once all are served.
    int savesWritten() {
        auto& saves = scene().get<PlayerSaveProgress>();
        while (saves.isProcessing()) {
            scene().finishBackgroundWork();
        }
        return saves.stats().written;
    }
    PlayerSaveData& player() { return scene().get<PlayerManager>().player; }
    std::vector<std::string> tips() { return scene().presentation().takeTips(); }
    void press(const std::string& action, const ActionArgs& args = {}) {
        scene().actions().press(action, args);
    }
    nlohmann::json panel(const std::string& name) { return scene().actions().panel(name); }
    // Every row of a list, as the window's recycling view reads them.
    nlohmann::json rows(const std::string& list) {
        nlohmann::json out = nlohmann::json::array();
        for (int32_t i = 0; i < scene().actions().listCount(list); ++i) {
            out.push_back(scene().actions().listRow(list, i));
        }
        return out;
    }

    Tables tables;
    // Builds the scene with the real save runner (a new save file is made).
    bool withSaveRunner = false;
    ScriptedRandom* random_ = nullptr;
    std::unique_ptr<ManualHost> host_;
    std::filesystem::path dataDir_;

  private:
    std::unique_ptr<Scene> scene_;
};

}  // namespace kelvora::testing
