#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "QtHost.h"
#include "core/tables/Tables.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "shell/login/StartMenu.h"

// The window's start scene: the device's own store account, the compliance
// check and the main scene prepared in steps behind the loading bar (tables,
// then the controllers and the save, then their start).
class StartUp final : public kelvora::SceneLoader {
  public:
    // `quit` ends the application after a refused login.
    StartUp(kelvora::Host& host, QString tablesDir, std::function<void()> quit);
    ~StartUp() override;

    // One frame of the start scene, then the next loading step. A table or
    // save fault is thrown as it comes.
    void frame(double dt);
    const kelvora::StartMenuView& view() const { return menu_->view(); }
    bool finished() const { return menu_->loaded(); }
    // The started main scene, once finished.
    std::unique_ptr<kelvora::Scene> takeMainScene() { return std::move(main_); }

    void startLoad() override { loading_ = true; }
    float progress() const override { return progress_; }
    void allowActivation() override { activation_ = true; }
    // Other settings for the main scene, before it is made (a test's local
    // gift-code service).
    void setBuildSettings(kelvora::BuildSettings settings) { settings_ = std::move(settings); }
    bool done() const override { return activation_ && step_ >= kSteps; }

    // The logout button leaves these.
    kelvora::StoreAccountProvider& store() { return store_; }
    kelvora::ComplianceService& compliance() { return compliance_; }

    static constexpr int kSteps = 3;
    // Wall milliseconds of each loading step: tables, controllers with the
    // save's decode, their start.
    const std::array<double, kSteps>& stepMs() const { return stepMs_; }

  private:
    void prepareStep();
    void checkDataDir();

    kelvora::Host& host_;
    QString tablesDir_;
    kelvora::BuildSettings settings_;
    // The account has its own store and random source: a new save clears the
    // game's preferences, and the game's draws must not depend on a window.
    SettingsPreferences accountStore_;
    kelvora::Pcg32Random accountRandom_;
    kelvora::LocalStoreAccountProvider store_;
    kelvora::LocalComplianceService compliance_;
    kelvora::Scene scene_;
    kelvora::StartMenu* menu_ = nullptr;
    std::shared_ptr<const kelvora::Tables> tables_;
    std::unique_ptr<kelvora::Scene> main_;
    int step_ = 0;
    bool loading_ = false;
    bool activation_ = false;
    float progress_ = 0;
    std::array<double, kSteps> stepMs_{};
};
