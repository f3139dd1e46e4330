/*
 * Builds the host, the game bridge and the QML engine in that order, ties the application's state
 * changes and its end to the game clock, and loads the main window on request. WindowOptions turns
 * the command line into the Options this starts from.
 */
#include "GameWindow.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <iostream>

#include "IconProvider.h"

GameWindow::GameWindow(QGuiApplication& app, const Options& options)
    : host_(options.dataDir),
      bridge_(host_, {options.tablesDir, options.dataDir, [] { QCoreApplication::exit(1); },
                      !options.unattended}) {
    engine_.addImportPath(QStringLiteral("qrc:/"));
    engine_.addImageProvider(QStringLiteral("icons"), new IconProvider);
    // `bridge_` is the context object of both connections, so they end with it and neither lambda
    // can run on a destroyed bridge.
    QObject::connect(
        &app, &QGuiApplication::applicationStateChanged, &bridge_,
        [this](Qt::ApplicationState s) { bridge_.clock()->notifyApplicationState(s); });
    // The last save is written before the window goes.
    QObject::connect(&app, &QGuiApplication::aboutToQuit, &bridge_,
                     [this] { bridge_.clock()->finalSave(); });
}

bool GameWindow::load() {
    engine_.load(QUrl(QStringLiteral("qrc:/Kelvora/qml/Main.qml")));
    if (engine_.rootObjects().isEmpty()) {
        std::cerr << "the window's QML did not load\n";
        return false;
    }
    // The engine owns the root object; `window_` only points to it and is null until a load
    // succeeds.
    window_ = qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
    return window_ != nullptr;
}

void nameApplication() {
    QGuiApplication::setApplicationName("kelvora");
    QGuiApplication::setOrganizationName("kelvora");
    QGuiApplication::setApplicationVersion(KELVORA_VERSION);
}

WindowOptions::WindowOptions(QCommandLineParser& parser, const QString& tablesDefault)
    : dataDir_("data-dir", "Keep the save in DIR.", "DIR"),
      tables_("tables", "Read the design tables from DIR.", "DIR", tablesDefault) {
    parser.addOptions({dataDir_, tables_});
}

// Needs a parser that has already processed the arguments. Without --tables the value is the
// default given to the constructor.
GameWindow::Options WindowOptions::read(const QCommandLineParser& parser, bool unattended) const {
    return {parser.value(tables_), parser.value(dataDir_), unattended};
}
