#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "GameBridge.h"
#include "IconProvider.h"
#include "QtHost.h"
#include "shell/effects/PanelAnimation.h"
#include "shell/panels/Profile.h"
#include "shell/sound/SoundManager.h"
#include "shell/tutorial/TutorialManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        g_warnings.append(message);
    }
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    }
}

void play(QGuiApplication& app, GameBridge& bridge, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        bridge.advance(kFrame);
        app.processEvents();
    }
}

bool startToMain(QGuiApplication& app, GameBridge& bridge) {
    for (int i = 0; i < 600 && bridge.state() == "start"; ++i) {
        play(app, bridge, kFrame);
    }
    return bridge.state() == "main";
}

bool shoot(QQuickWindow* window, const QString& dir, const QString& name) {
    const QImage image = window->grabWindow();
    const QString path = QDir(dir).filePath(name + ".png");
    const bool ok = image.save(path);
    std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << '\n';
    return ok;
}

int screenshots(QGuiApplication& app, GameBridge& bridge, QQuickWindow* window,
                const QString& dir) {
    QDir().mkpath(dir);
    play(app, bridge, 1.6);
    play(app, bridge, kFrame * 2);
    shoot(window, dir, "01-start");
    if (!startToMain(app, bridge)) {
        shoot(window, dir, "00-error");
        return 1;
    }
    kelvora::Scene& scene = *bridge.scene();
    // The first start's own tutorial, at its first step.
    play(app, bridge, 0.6);
    shoot(window, dir, "08-tutorial");
    while (scene.get<kelvora::TutorialManager>().currentModule() != nullptr) {
        bridge.press("TutorialManager.ShowNextStep");
    }
    play(app, bridge, 12.0);
    shoot(window, dir, "02-main-fight");
    bridge.renameHero("");
    play(app, bridge, 0.4);
    shoot(window, dir, "04-tip");
    play(app, bridge, 1.2);
    bridge.openPanel("SheZhi");
    bridge.press("Setting.refreshSetting");
    play(app, bridge, 0.7);
    shoot(window, dir, "06-settings");
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    bridge.openPanel("GeRenXinXi");
    play(app, bridge, 0.7);
    shoot(window, dir, "07-profile");
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    bridge.openPanel("LiXianShouYi");
    play(app, bridge, 0.7);
    shoot(window, dir, "05-offline-summary");
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    play(app, bridge, 0.6);
    shoot(window, dir, "03-buff-row");
    return 0;
}

int measureFrames(QGuiApplication& app, GameBridge& bridge) {
    if (!startToMain(app, bridge)) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    bridge.press("Maps.nextNanDu");
    std::vector<double> costs;
    for (double t = 0; t < 60.0; t += kFrame) {
        const auto begin = std::chrono::steady_clock::now();
        bridge.advance(kFrame);
        app.processEvents();
        costs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    std::sort(costs.begin(), costs.end());
    const auto at = [&](double q) {
        return costs[std::min(costs.size() - 1, static_cast<size_t>(q * costs.size()))];
    };
    std::printf("frames %zu  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", costs.size(), at(0.5),
                at(0.99), costs.back());
    return 0;
}

// The window's own checks, run offscreen by the test suite.
int selfTest(QGuiApplication& app, GameBridge& bridge, QQuickWindow* window) {
    int failures = 0;
    int passed = 0;
    auto check = [&](bool ok, const std::string& what) {
        std::cout << (ok ? "ok   " : "FAIL ") << what << '\n';
        (ok ? passed : failures) += 1;
    };
    check(startToMain(app, bridge), "start scene reaches the main screen at 100%");
    check(bridge.loadText() == "100%" && bridge.loginText() == "已登录账号",
          "login status and the full loading bar");
    if (bridge.state() != "main") {
        std::printf("%d passed, %d failed\n", passed, failures + 1);
        return 1;
    }
    kelvora::Scene& scene = *bridge.scene();
    while (scene.get<kelvora::TutorialManager>().currentModule() != nullptr) {
        bridge.press("TutorialManager.ShowNextStep");
    }
    play(app, bridge, 60.0);
    if (bridge.hasPanel("Fight")) {
        const QVariantMap fight = bridge.fight();
        auto* place = window->findChild<QObject*>("placeText");
        auto* hp = window->findChild<QObject*>("heroHpText");
        check(place != nullptr && place->property("text") == fight.value("curDiDianText"),
              "place label shows the fight's place");
        check(hp != nullptr && hp->property("text") == fight.value("playerHPText"),
              "HP label shows the fight's HP");
        check(bridge.logModel().count() > 0, "combat log has lines after 60 s");
    } else {
        std::cout << "skip fight screen checks: no fight panel in this build\n";
    }
    if (bridge.hasAction("Maps.nextProgress")) {
        const QVariant before = bridge.fight().value("curDiDianText");
        bridge.press("Maps.nextProgress");
        play(app, bridge, 0.6);
        const bool moved = bridge.fight().value("curDiDianText") != before;
        auto* floats = &bridge.floaterModel();
        check(moved || floats->count() > 0, "a navigation button moves or shows a tip");
    }
    auto& sound = scene.get<kelvora::SoundManager>();
    bridge.press("UIQieHuan.SwitchTab", {"2"});
    check(sound.sourceMuted(kelvora::AudioSource::Death), "tab 2 mutes the death sound");
    bridge.press("UIQieHuan.SwitchTab", {"1"});
    check(!sound.sourceMuted(kelvora::AudioSource::Death), "tab 1 unmutes it");
    bridge.openPanel("GeRenXinXi");
    bridge.openPanel("NickName");
    play(app, bridge, 0.6);
    check(bridge.renameHero(QString::fromUtf8("七个字的名字啊")), "a 7-character name is taken");
    check(!bridge.renameHero(QString::fromUtf8("八个字的名字啊啊")),
          "an 8-character name is refused");
    play(app, bridge, 0.3);
    auto* nameLabel = window->findChild<QObject*>("profileName");
    check(nameLabel != nullptr &&
              nameLabel->property("text").toString() == QString::fromUtf8("七个字的名字啊"),
          "the profile shows the new name");
    check(g_warnings.isEmpty(), "no QML warnings");
    for (const auto& w : g_warnings) {
        std::cout << "  warning: " << w.toStdString() << '\n';
    }
    std::printf("%d passed, %d failed\n", passed, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("kelvora");
    QGuiApplication::setOrganizationName("kelvora");

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption shotsOpt("screenshots", "Render the main screens to PNGs in DIR.", "DIR");
    QCommandLineOption measureOpt("measure-frames", "Record frame cost over 60 busy seconds.");
    QCommandLineOption selfTestOpt("self-test", "Run the window's offscreen checks.");
    QCommandLineOption dataOpt("data-dir", "Keep the save in DIR.", "DIR");
    QCommandLineOption tablesOpt("tables", "Read the design tables from DIR.", "DIR",
                                 KELVORA_TABLES_DIR);
    parser.addOptions({shotsOpt, measureOpt, selfTestOpt, dataOpt, tablesOpt});
    parser.process(app);

    const bool scripted =
        parser.isSet(shotsOpt) || parser.isSet(measureOpt) || parser.isSet(selfTestOpt);
    if (scripted) {
        g_previous = qInstallMessageHandler(collectWarnings);
    }
    QtHost host(parser.value(dataOpt));
    GameBridge bridge(
        host, {parser.value(tablesOpt), parser.value(dataOpt), [] { QCoreApplication::exit(1); }});

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
    engine.rootContext()->setContextProperty("game", &bridge);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &bridge,
                     [&bridge](Qt::ApplicationState s) {
                         bridge.notifyApplicationState(s == Qt::ApplicationActive);
                     });
    QObject::connect(&app, &QGuiApplication::aboutToQuit, &bridge,
                     [&bridge] { bridge.finalSave(); });
    engine.load(QUrl(QStringLiteral("qrc:/Kelvora/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        std::cerr << "the window's QML did not load\n";
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (parser.isSet(shotsOpt)) {
        return screenshots(app, bridge, window, parser.value(shotsOpt));
    }
    if (parser.isSet(measureOpt)) {
        return measureFrames(app, bridge);
    }
    if (parser.isSet(selfTestOpt)) {
        return selfTest(app, bridge, window);
    }
    bridge.attach(window);
    return QGuiApplication::exec();
}
