#include "StartUp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/tables/Loader.h"
#include "engine/LocalTimeZone.h"
#include "shell/MainScene.h"
#include "shell/login/LogOut.h"

StartUp::StartUp(kelvora::Host& host, QString tablesDir, std::function<void()> quit)
    : host_(host),
      tablesDir_(std::move(tablesDir)),
      settings_(kelvora::loadBuildSettings(
          kelvora::defaultBuildSettingsPath(),
          [&host](std::string_view w) { host.log(kelvora::LogLevel::Warning, w); })),
      accountStore_(QString::fromStdString((host.dataDir() / "account.ini").string())),
      accountRandom_(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch())),
      store_(accountStore_, accountRandom_),
      scene_(host) {
    menu_ = &scene_.add<kelvora::StartMenu>(
        kelvora::StartMenuPlatform{store_, compliance_, *this, nullptr, std::move(quit)},
        settings_);
    scene_.start();
}

StartUp::~StartUp() = default;

void StartUp::frame(double dt) {
    scene_.frame(dt);
    if (loading_ && step_ < kSteps) {
        prepareStep();
    }
}

void StartUp::checkDataDir() {
    // A directory that cannot hold the save would lose every change of the
    // run without a word; the player is told at once instead.
    const std::filesystem::path dir = host_.dataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path probe = dir / ".kelvora-write-check";
    bool written = false;
    {
        std::ofstream out(probe, std::ios::trunc);
        written = static_cast<bool>(out << "ok" << std::flush);
    }
    std::filesystem::remove(probe, ec);
    if (!written) {
        throw std::runtime_error("存档目录无法写入：" + dir.string());
    }
}

void StartUp::prepareStep() {
    const auto begin = std::chrono::steady_clock::now();
    switch (step_) {
        case 0:
            tables_ = kelvora::loadTables(tablesDir_.toStdString());
            break;
        case 1:
            checkDataDir();
            main_ = std::make_unique<kelvora::Scene>(host_);
            // Offline time is measured in real time across daylight-saving changes.
            main_->provide<const kelvora::LocalTimeZone>(
                std::make_shared<const kelvora::SystemTimeZone>());
            // The main scene's gift codes and ads read the build's settings.
            main_->provide<const kelvora::BuildSettings>(
                std::make_shared<const kelvora::BuildSettings>(settings_));
            main_->provide<const kelvora::LoggedInAccount>(
                std::make_shared<const kelvora::LoggedInAccount>(menu_->account()));
            kelvora::buildMainScene(*main_, tables_);
            // The logout button's action, which its confirmation presses.
            kelvora::AddLogOut(*main_, [this] {
                kelvora::LogOuts(*main_, store_, compliance_, [] { QCoreApplication::quit(); });
            });
            break;
        default:
            main_->start();
            break;
    }
    stepMs_[static_cast<size_t>(step_)] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    ++step_;
    // Quarters read as whole percentages on the bar; the last step reaches
    // 0.9, where the bar shows full.
    progress_ = step_ >= kSteps ? 0.9F : 0.25F * static_cast<float>(step_);
}
