// kelvora-window-checks: the shipped window under the offscreen checks, the
// screenshots and the state report of the real-window check.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <memory>

#include "GameWindow.h"
#include "PacingChecks.h"
#include "ScriptedRun.h"
#include "WindowChecks.h"
#include "WindowReport.h"
#include "WindowScript.h"
#include "collectionEconomyRuns.h"
#include "itemsSelfTest.h"

// In a static build the linker drops a QML plugin that nothing refers to. This macro makes that
// reference, and without it the engine could not find the plugin's types at load.
Q_IMPORT_QML_PLUGIN(KelvoraPlugin)

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    nameApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    // The source tree's tables: these binaries are never installed.
    const WindowOptions common(parser, KELVORA_TABLES_DIR);
    QCommandLineOption selfTestOpt("self-test", "Run the window's offscreen checks.");
    QCommandLineOption panelsAOpt("self-test-panels-a",
                                  "Run the checks of the bag, forge, attribute and menu panels.");
    QCommandLineOption panelsBOpt("self-test-panels-b",
                                  "Run the checks of the collection, dungeon and shop panels.");
    QCommandLineOption pacingOpt(
        "self-test-pacing",
        "Check that a still screen and the background draw nothing and the battery saver keeps the "
        "game's record.");
    QCommandLineOption scriptOpt("script", "Run the window script FILE (click, shows, text, …).",
                                 "FILE");
    QCommandLineOption shotsOpt("screenshots", "Render the main screens to PNGs in DIR.", "DIR");
    QCommandLineOption panelsAShotsOpt(
        "screenshots-panels-a", "Render the bag, forge, attribute and menu panels to DIR.", "DIR");
    QCommandLineOption reportOpt(
        "report-state", "Show the window and write its state and controls' places to FILE.",
        "FILE");
    parser.addOptions({selfTestOpt, panelsAOpt, panelsBOpt, pacingOpt, scriptOpt, shotsOpt,
                       panelsAShotsOpt, reportOpt});
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // a command line that parsed. The options must all be added before this call.
    parser.process(app);

    // The real-window check plays on the game's own clock, as a player does.
    const bool shown = parser.isSet(reportOpt);
    // Has to come before the window is built and loaded, so that warnings from loading are
    // collected too.
    if (!shown) {
        collectWarnings();
    }
    const GameWindow::Options options = common.read(parser, !shown);
    GameWindow game(app, options);
    if (!game.load()) {
        return 1;
    }
    ScriptedRun run{app, game.engine(), game.bridge(), game.window()};
    // The modes are tried in this order and the first one set returns, its result becoming the
    // exit status. With both --self-test and --script given, the script is not run.
    if (parser.isSet(selfTestOpt)) {
        return windowSelfTest(run);
    }
    if (parser.isSet(panelsAOpt)) {
        return panels_a::selfTest(app, run.bridge, run.window);
    }
    if (parser.isSet(panelsBOpt)) {
        return panelsBSelfTest(run);
    }
    if (parser.isSet(pacingOpt)) {
        return pacingSelfTest(run, options.tablesDir);
    }
    if (parser.isSet(scriptOpt)) {
        return runWindowScript(run, parser.value(scriptOpt));
    }
    if (parser.isSet(shotsOpt)) {
        return screenshots(run, parser.value(shotsOpt));
    }
    if (parser.isSet(panelsAShotsOpt)) {
        return panels_a::screenshots(app, run.bridge, run.window, parser.value(panelsAShotsOpt));
    }
    // Reached with no earlier mode chosen. Without --report-state this prints the help and exits
    // with 1; showHelp does not return, so what follows runs only for the shown window.
    if (!shown) {
        parser.showHelp(1);
    }
    run.bridge.clock()->attach(run.window);
    // A named local, so it lives until the event loop ends; an unnamed temporary would be
    // destroyed before exec() began.
    const WindowReport report(run.bridge, run.window, parser.value(reportOpt));
    return QGuiApplication::exec();
}
