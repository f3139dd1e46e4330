// kelvora-window-measure: the shipped window's frame cost, start-up, memory
// and background, for scripts/bench-window and scripts/bench.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <memory>

#include "FrameMeasure.h"
#include "GameWindow.h"
#include "MemoryRun.h"
#include "PanelsMeasure.h"
#include "ScriptedRun.h"
#include "StartReport.h"

// Refers to the plugin by name so that a static link keeps it and its QML types can be found.
Q_IMPORT_QML_PLUGIN(KelvoraPlugin)

int main(int argc, char** argv) {
    // Read before the application object exists, so that Qt's own start counts in the report.
    const auto launched = std::chrono::steady_clock::now();
    QGuiApplication app(argc, argv);
    nameApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    // The source tree's tables: these binaries are never installed.
    const WindowOptions common(parser, KELVORA_TABLES_DIR);
    QCommandLineOption measureOpt("measure-frames",
                                  "Record the frame cost of 60 busy seconds at difficulty 8.");
    QCommandLineOption panelsAOpt(
        "measure-frames-panels-a",
        "Record the frame cost of a 500-piece bag scrolling and those panels opening.");
    QCommandLineOption panelsBOpt(
        "measure-frames-panels-b",
        "Record the frame cost of the collection and economy panels' first openings.");
    QCommandLineOption memoryOpt("measure-memory",
                                 "Record resident memory over one game hour at difficulty 8.");
    QCommandLineOption startOpt("report-start",
                                "Print the parts of the start-up once the fight screen has drawn "
                                "its first frame, and quit.");
    QCommandLineOption hideOpt(
        "hide-after", "Hide the window after SECONDS, as the system hides a paused game's.",
        "SECONDS");
    parser.addOptions({measureOpt, panelsAOpt, panelsBOpt, memoryOpt, startOpt, hideOpt});
    // Has to come before any option is asked for; it also ends the program itself on a help
    // request or an unknown option.
    parser.process(app);

    // The start report and the background play on the game's own clock.
    const bool clocked = parser.isSet(startOpt) || parser.isSet(hideOpt);
    // Installed before the window loads, so that warnings from loading are collected as well.
    if (!clocked) {
        collectWarnings();
    }
    GameWindow game(app, common.read(parser, !clocked));
    if (!game.load()) {
        return 1;
    }
    const auto qmlLoaded = std::chrono::steady_clock::now();
    ScriptedRun run{app, game.engine(), game.bridge(), game.window()};
    // The scripted measures are tried in this order and the first one set returns, so only one
    // runs per launch, and none of them reaches the event loop at the end.
    if (parser.isSet(measureOpt)) {
        return measureFrames(run);
    }
    if (parser.isSet(panelsAOpt)) {
        return measurePanelsA(run);
    }
    if (parser.isSet(panelsBOpt)) {
        return measurePanelsB(run);
    }
    if (parser.isSet(memoryOpt)) {
        return measureMemory(run);
    }
    // Without any option there is nothing to do: this prints the help and exits with code 1,
    // without returning here.
    if (!clocked) {
        parser.showHelp(1);
    }
    // Declared out here so that the report lives until the event loop ends.
    std::unique_ptr<StartReport> startReport;
    if (parser.isSet(startOpt)) {
        startReport = std::make_unique<StartReport>(run.bridge, run.window, launched, qmlLoaded);
    }
    // Attached after the report has connected to the window, and only for runs on the game's own
    // clock.
    run.bridge.clock()->attach(run.window);
    if (parser.isSet(hideOpt)) {
        // Fractions count: 1.5 becomes 1500 ms. Text that is no number converts to 0 and hides the
        // window as soon as the event loop runs.
        QTimer::singleShot(static_cast<int>(parser.value(hideOpt).toDouble() * 1000), run.window,
                           [&run] { run.window->hide(); });
    }
    return QGuiApplication::exec();
}
