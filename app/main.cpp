#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

#include "GameWindow.h"
#include "StartCheck.h"
#include "engine/DataLocation.h"

Q_IMPORT_QML_PLUGIN(KelvoraPlugin)

namespace {

// A stop signal writes one byte here; the event loop wakes on it, so an idle
// window needs no timer to notice.
int g_stopPipe[2] = {-1, -1};

// Runs in signal context, where just async-signal-safe calls such as write() are allowed. Quitting
// through Qt isn't one of them, so that is left to the socket notifier in main.
void onStopSignal(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_stopPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    nameApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    // Installed, the tables are share/kelvora/tables beside the program.
    const WindowOptions common(
        parser, QString::fromStdString(
                    kelvora::defaultTablesDir(QCoreApplication::applicationDirPath().toStdString())
                        .string()));
    QCommandLineOption startCheckOpt("start-check",
                                     "Start, draw the fight screen, print one line and quit "
                                     "(for packagers).");
    parser.addOption(startCheckOpt);
    parser.process(app);

    GameWindow game(app, common.read(parser));
    if (!game.load()) {
        return 1;
    }
    std::unique_ptr<StartCheck> startCheck;
    if (parser.isSet(startCheckOpt)) {
        startCheck = std::make_unique<StartCheck>(game.bridge(), game.window());
    }
    game.bridge().clock()->attach(game.window());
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
