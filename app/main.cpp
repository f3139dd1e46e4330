#include <unistd.h>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>

#include "GameBridge.h"
#include "IconProvider.h"
#include "MemoryRun.h"
#include "PacingChecks.h"
#include "QtHost.h"
#include "ScriptedRuns.h"
#include "StageArt.h"
#include "StartCheck.h"
#include "StartReport.h"
#include "WindowReport.h"
#include "engine/DataLocation.h"
#include "panels/collectionEconomyRuns.h"
#include "panels/itemsSelfTest.h"

namespace {

// A stop signal writes one byte here; the event loop wakes on it, so an idle
// window needs no timer to notice.
int g_stopPipe[2] = {-1, -1};

void onStopSignal(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_stopPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("kelvora");
    QGuiApplication::setOrganizationName("kelvora");
    QGuiApplication::setApplicationVersion(KELVORA_VERSION);

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption shotsOpt("screenshots", "Render the main screens to PNGs in DIR.", "DIR");
    QCommandLineOption measureOpt("measure-frames",
                                  "Record the frame cost of 60 busy seconds at difficulty 8.");
    QCommandLineOption selfTestOpt("self-test", "Run the window's offscreen checks.");
    QCommandLineOption errorOpt("expect-error-screen",
                                "Check that a start which cannot load shows the error screen.");
    QCommandLineOption panelsBOpt("self-test-panels-b",
                                  "Run the checks of the collection, dungeon and shop panels.");
    QCommandLineOption panelsAOpt("self-test-panels-a",
                                  "Run the checks of the bag, forge, attribute and menu panels.");
    QCommandLineOption panelsAShotsOpt(
        "screenshots-panels-a", "Render the bag, forge, attribute and menu panels to DIR.", "DIR");
    QCommandLineOption panelsAMeasureOpt(
        "measure-frames-panels-a",
        "Record the frame cost of a 500-piece bag scrolling and those panels opening.");
    QCommandLineOption panelsBMeasureOpt(
        "measure-frames-panels-b",
        "Record the frame cost of the collection and economy panels' first openings.");
    QCommandLineOption pacingOpt(
        "self-test-pacing",
        "Check that a still screen and the background draw nothing and the battery saver keeps the "
        "game's record.");
    QCommandLineOption memoryOpt("measure-memory",
                                 "Record resident memory over one game hour at difficulty 8.");
    QCommandLineOption hideOpt(
        "hide-after", "Hide the window after SECONDS, as the system hides a paused game's.",
        "SECONDS");
    QCommandLineOption startOpt("report-start",
                                "Print the parts of the start-up once the fight screen has drawn "
                                "its first frame, and quit.");
    QCommandLineOption startCheckOpt("start-check",
                                     "Start, draw the fight screen, print one line and quit "
                                     "(for packagers).");
    QCommandLineOption dataOpt("data-dir", "Keep the save in DIR.", "DIR");
    QCommandLineOption reportOpt(
        "report-state", "Write the game's state and the controls' places to FILE.", "FILE");
    QCommandLineOption tablesOpt(
        "tables",
        "Read the design tables from DIR (default: share/kelvora/tables beside the program).",
        "DIR",
        QString::fromStdString(
            kelvora::defaultTablesDir(QCoreApplication::applicationDirPath().toStdString())
                .string()));
    parser.addOptions(
        {shotsOpt, measureOpt, selfTestOpt, errorOpt, panelsBOpt, dataOpt, tablesOpt});
    parser.addOptions({panelsAOpt, panelsAShotsOpt, panelsAMeasureOpt, reportOpt, startOpt,
                       pacingOpt, memoryOpt, hideOpt, panelsBMeasureOpt, startCheckOpt});
    parser.process(app);

    const bool scripted = parser.isSet(shotsOpt) || parser.isSet(measureOpt) ||
                          parser.isSet(selfTestOpt) || parser.isSet(errorOpt) ||
                          parser.isSet(panelsBOpt) || parser.isSet(pacingOpt) ||
                          parser.isSet(memoryOpt) || parser.isSet(panelsBMeasureOpt);
    const bool unattended = scripted || parser.isSet(panelsAOpt) || parser.isSet(panelsAShotsOpt) ||
                            parser.isSet(panelsAMeasureOpt);
    if (unattended) {
        collectWarnings();
    }
    QtHost host(parser.value(dataOpt));
    GameBridge bridge(host, {parser.value(tablesOpt), parser.value(dataOpt),
                             [] { QCoreApplication::exit(1); }, !unattended});

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty("game", &bridge);
    engine.rootContext()->setContextProperty("iconCredits", iconCredits());
    engine.rootContext()->setContextProperty("artCredits", StageArt::credits());
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &bridge,
                     [&bridge](Qt::ApplicationState s) { bridge.notifyApplicationState(s); });
    // The last save is written before the window goes.
    QObject::connect(&app, &QGuiApplication::aboutToQuit, &bridge,
                     [&bridge] { bridge.finalSave(); });
    engine.load(QUrl(QStringLiteral("qrc:/Kelvora/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        std::cerr << "the window's QML did not load\n";
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    const auto qmlLoaded = std::chrono::steady_clock::now();
    ScriptedRun run{app, engine, bridge, window};
    if (parser.isSet(shotsOpt)) {
        return run.screenshots(parser.value(shotsOpt));
    }
    if (parser.isSet(measureOpt)) {
        return run.measureFrames();
    }
    if (parser.isSet(selfTestOpt)) {
        return run.selfTest();
    }
    if (parser.isSet(panelsAOpt)) {
        return panels_a::selfTest(app, bridge, window);
    }
    if (parser.isSet(panelsAShotsOpt)) {
        return panels_a::screenshots(app, bridge, window, parser.value(panelsAShotsOpt));
    }
    if (parser.isSet(panelsAMeasureOpt)) {
        return panels_a::measureFrames(app, bridge, window);
    }
    if (parser.isSet(panelsBOpt)) {
        return panelsBSelfTest(run);
    }
    if (parser.isSet(panelsBMeasureOpt)) {
        return panelsBMeasure(run);
    }
    if (parser.isSet(memoryOpt)) {
        return measureMemory(run);
    }
    if (parser.isSet(pacingOpt)) {
        return pacingSelfTest(run, parser.value(tablesOpt));
    }
    if (parser.isSet(errorOpt)) {
        return run.expectErrorScreen();
    }
    std::unique_ptr<StartReport> startReport;
    if (parser.isSet(startOpt)) {
        startReport = std::make_unique<StartReport>(bridge, window, launched, qmlLoaded);
    }
    std::unique_ptr<StartCheck> startCheck;
    if (parser.isSet(startCheckOpt)) {
        startCheck = std::make_unique<StartCheck>(bridge, window);
    }
    bridge.attach(window);
    std::unique_ptr<WindowReport> report;
    if (parser.isSet(reportOpt)) {
        report = std::make_unique<WindowReport>(bridge, window, parser.value(reportOpt));
    }
    if (parser.isSet(hideOpt)) {
        QTimer::singleShot(static_cast<int>(parser.value(hideOpt).toDouble() * 1000), window,
                           [window] { window->hide(); });
    }
    // Ctrl-C or a stop from the system closes the window the normal way, so
    // the final save runs.
    if (::pipe(g_stopPipe) == 0) {
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
    }
    QSocketNotifier stopWatch(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopWatch, &QSocketNotifier::activated, &app,
                     [] { QCoreApplication::quit(); });
    return QGuiApplication::exec();
}
