#pragma once

#include <QCommandLineOption>
#include <QQmlApplicationEngine>
#include <QString>

#include "GameBridge.h"
#include "QtHost.h"

class QCommandLineParser;
class QGuiApplication;
class QQuickWindow;

// The window as every binary starts it: the host, the running game, the QML
// engine with the window's pictures, and the loaded main window. The player's
// binary attaches the game clock; the checks and measures drive frames
// themselves.
class GameWindow {
  public:
    struct Options {
        QString tablesDir;
        QString dataDir;
        // Checks and measures: no audio device, and the run's own clock.
        bool unattended = false;
    };
    GameWindow(QGuiApplication& app, const Options& options);

    // False, with the reason on standard error, when the QML did not load.
    bool load();

    GameBridge& bridge() { return bridge_; }
    QQmlApplicationEngine& engine() { return engine_; }
    QQuickWindow* window() const { return window_; }

  private:
    QtHost host_;
    GameBridge bridge_;
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
};

// The application's names and version, as every binary of the window sets
// them (the per-user data directory follows them).
void nameApplication();

// The options every binary of the window takes: --data-dir and --tables,
// whose default each binary gives.
class WindowOptions {
  public:
    WindowOptions(QCommandLineParser& parser, const QString& tablesDefault);
    GameWindow::Options read(const QCommandLineParser& parser, bool unattended = false) const;

  private:
    QCommandLineOption dataDir_;
    QCommandLineOption tables_;
};
