/*
 * Serves the engine's clock, log, random numbers and preferences from Qt and the standard library.
 * The constructor settles the data directory first, because the preferences file and the log both
 * live in it. Both clocks pass through one conversion to the engine's calendar type, and each
 * preference change is synced at once.
 */
#include "QtHost.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTimeZone>
#include <iostream>

namespace {

kelvora::DateTime fromQt(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    // The last field counts units of 100 nanoseconds: 250 ms becomes 2,500,000.
    kelvora::CalendarFields f{
        d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second(), int64_t{c.msec()} * 10'000};
    // Fields that form no valid date give a default DateTime instead of an error.
    return kelvora::DateTime::fromFields(f).value_or(kelvora::DateTime{});
}

}  // namespace

SettingsPreferences::SettingsPreferences(const QString& file)
    : settings_(file, QSettings::IniFormat) {}

std::optional<std::string> SettingsPreferences::getString(const std::string& key) const {
    const QString k = QString::fromStdString(key);
    // Tells a missing key from a stored empty string, which value() alone would not.
    if (!settings_.contains(k)) {
        return std::nullopt;
    }
    return settings_.value(k).toString().toStdString();
}

void SettingsPreferences::setString(const std::string& key, const std::string& value) {
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings_.sync();
}

void SettingsPreferences::deleteAll() {
    settings_.clear();
    settings_.sync();
}

bool SettingsPreferences::empty() const {
    return settings_.allKeys().isEmpty();
}

QtHost::QtHost(const QString& dataDir) {
    QString dir = dataDir;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // Must come before the log is opened: an ofstream creates a file but not its directory.
    QDir().mkpath(dir);
    dataDir_ = std::filesystem::path(dir.toStdString());
    const auto seed = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    random_ = std::make_unique<kelvora::Pcg32Random>(seed);
    preferences_ = std::make_unique<SettingsPreferences>(dir + "/preferences.ini");
    logFile_.open(dataDir_ / "kelvora.log", std::ios::app);
}

kelvora::DateTime QtHost::localNow() {
    return fromQt(QDateTime::currentDateTime());
}

kelvora::DateTime QtHost::utcNow() {
    return fromQt(QDateTime::currentDateTimeUtc());
}

void QtHost::log(kelvora::LogLevel level, std::string_view text) {
    const char* tag = level == kelvora::LogLevel::Error     ? "error"
                      : level == kelvora::LogLevel::Warning ? "warning"
                                                            : "info";
    // Keeps lines from different threads whole, and in the same order on stderr and in the file.
    std::lock_guard lock(logMutex_);
    std::cerr << "[" << tag << "] " << text << '\n';
    if (logFile_) {
        logFile_ << "[" << tag << "] " << text << '\n';
        // Flushed per line so that the last messages survive a crash.
        logFile_.flush();
    }
}
