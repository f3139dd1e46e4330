#pragma once

#include <QSettings>
#include <QString>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/Host.h"

// Preferences in QSettings (an ini file in the data directory).
class SettingsPreferences final : public kelvora::Preferences {
  public:
    explicit SettingsPreferences(const QString& file);
    std::optional<std::string> getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteAll() override;
    bool empty() const override;

  private:
    mutable QSettings settings_;
};

// The host of the game window: the device clock, a time-seeded random
// source, the log on stderr and in a file, the per-user data directory.
class QtHost final : public kelvora::Host {
  public:
    // An empty `dataDir` takes the platform's per-user application data.
    explicit QtHost(const QString& dataDir = {});
    kelvora::DateTime localNow() override;
    kelvora::DateTime utcNow() override;
    kelvora::Random& random() override { return *random_; }
    void log(kelvora::LogLevel level, std::string_view text) override;
    std::filesystem::path dataDir() override { return dataDir_; }
    kelvora::Preferences& preferences() override { return *preferences_; }
    std::string appVersion() override { return KELVORA_VERSION; }

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<kelvora::Random> random_;
    std::unique_ptr<SettingsPreferences> preferences_;
    std::mutex logMutex_;
    std::ofstream logFile_;
};
