#include "PacingChecks.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ScriptedRun.h"
#include "UiDriver.h"
#include "combat/Fight.h"
#include "core/json/PlayerJson.h"
#include "core/save/PlayerManager.h"
#include "engine/ManualHost.h"
#include "engine/Random.h"
#include "feedback/tutorial/TutorialManager.h"

namespace {

using ui::Checks;
using ui::kFrame;
// Longer than the screen's short animations (a card fades in 300 ms).
constexpr int kSettled = 800;

// Lets the render loop draw what is due: a requested frame comes after a
// short platform timer, not within one pass of the event loop. Longer, it
// also sees out the screen's own short animations and pictures loading.
void settle(int ms = 40) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// A game on a scripted clock and seed, without a window, driven the way the
// window's game clock drives it.
struct ScriptedGame {
    kelvora::ManualHost host;
    GameBridge bridge;

    ScriptedGame(const QString& dir, const QString& tables)
        : host(dir.toStdString(), std::make_unique<kelvora::Pcg32Random>(7),
               kelvora::DateTime::parse("2026-03-01T08:00:00").value()),
          bridge(host, {tables, dir, {}, false}) {}

    bool start() {
        for (int i = 0; i < 600 && bridge.start()->state() == GameStart::State::Start; ++i) {
            BridgeProbe::tick(bridge, kFrame);
            host.advance(kFrame);
        }
        if (bridge.start()->state() != GameStart::State::Main) {
            return false;
        }
        ui::closeTutorial(bridge);
        return true;
    }
    // `seconds` of play in ticks of `framesPerTick` frames. The clock moves
    // 0.1 s every six frames, where the ticks of two and of three frames
    // both end, so both runs read the same clock in the same frame.
    void play(double seconds, int framesPerTick, const std::function<void()>& eachTick = {}) {
        const auto frames = std::lround(seconds / kFrame);
        for (long done = 0; done < frames;) {
            BridgeProbe::tick(bridge, framesPerTick * kFrame);
            // The save worker's pace is the machine's: each write finishes
            // before the next tick, in both runs alike.
            BridgeProbe::scene(bridge)->finishBackgroundWork();
            if (eachTick) {
                eachTick();
            }
            done += framesPerTick;
            if (done % 6 == 0) {
                host.advance(0.1);
            }
        }
    }
    std::string record() {
        return kelvora::playerToJson(
                   BridgeProbe::scene(bridge)->get<kelvora::PlayerManager>().player)
            .dump();
    }
    std::string log() {
        return std::string(BridgeProbe::scene(bridge)->get<kelvora::Fight>().combatLog().text());
    }
};

void batterySaverKeepsTheRecord(Checks& check, const QString& tables) {
    QTemporaryDir plainDir;
    QTemporaryDir saverDir;
    ScriptedGame plain(plainDir.path(), tables);
    check(plain.start(), "a scripted game reaches the main screen");
    // The account is the device's: both runs play the same one.
    QFile::copy(plainDir.filePath("account.ini"), saverDir.filePath("account.ini"));
    ScriptedGame saver(saverDir.path(), tables);
    check(saver.start(), "the second scripted game reaches the main screen");
    if (plain.bridge.start()->state() != GameStart::State::Main ||
        saver.bridge.start()->state() != GameStart::State::Main) {
        return;
    }
    check(saver.bridge.actions()->press("Setting.setShengDian"),
          "the battery saver switch is an action");
    check(saver.bridge.clock()->batterySaver() && saver.bridge.clock()->tickInterval() == 50 &&
              !plain.bridge.clock()->batterySaver() && plain.bridge.clock()->tickInterval() == 33,
          "with the saver on the game clock ticks at 20 Hz, without it at 30 Hz");
    const std::string startRecord = plain.record();

    int plainEffects = 0;
    int saverEffects = 0;
    constexpr double kPlay = 180;
    plain.play(kPlay, 2, [&] { plainEffects += plain.bridge.floats()->effectsShown(); });
    saver.play(kPlay, 3, [&] { saverEffects += saver.bridge.floats()->effectsShown(); });

    check(plain.record() != startRecord, "three minutes of play changed the record");
    const std::string a = plain.record();
    const std::string b = saver.record();
    check(a == b, "the record with the battery saver is the record without it");
    if (a != b) {
        const auto at = static_cast<size_t>(
            std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
        const size_t from = at > 60 ? at - 60 : 0;
        std::cout << "  without: ..." << a.substr(from, 120) << "\n  with:    ..."
                  << b.substr(from, 120) << '\n';
    }
    check(saver.log() == plain.log() && !plain.log().empty(),
          "the combat log with the battery saver is the log without it");
    check(BridgeProbe::scene(saver.bridge)->time() == BridgeProbe::scene(plain.bridge)->time(),
          "both games played the same game time");
    check(plainEffects > 0 && saverEffects == 0,
          "the saver shows no attack, death or victory effects");
}

}  // namespace

int pacingSelfTest(ScriptedRun& run, const QString& tablesDir) {
    Checks check;
    GameBridge& bridge = run.bridge;
    for (int i = 0; i < 600 && bridge.start()->state() == GameStart::State::Start; ++i) {
        BridgeProbe::tick(bridge, kFrame);
        QCoreApplication::processEvents();
    }
    check(bridge.start()->state() == GameStart::State::Main,
          "the game clock's ticks reach the main screen");
    if (bridge.start()->state() != GameStart::State::Main) {
        return check.finish() + 1;
    }
    // A real start has laid out its glyphs while the login waited.
    ui::awaitGlyphs(run.window);
    ui::closeTutorial(bridge);
    kelvora::Scene& scene = *BridgeProbe::scene(bridge);
    int drawn = 0;
    QObject::connect(
        run.window, &QQuickWindow::frameSwapped, run.window, [&drawn] { ++drawn; },
        Qt::DirectConnection);
    // What is still moving when the game stops must end first: floating
    // numbers and tips live on the host's clock, which only ticks advance
    // (a loaded machine ticks the window's own clock seldom), and the
    // level-up banner runs 1.4 s of wall time. So ticks are played until 20
    // in a row draw nothing and the banner has faded, for at most 10 s of
    // host time.
    const auto banners = ui::shownItems(run.window, "levelUpBanner");
    QQuickItem* levelUp = banners.empty() ? nullptr : banners.front();
    check(levelUp != nullptr, "the stage has its level-up banner");
    const auto settleStill = [&drawn, &bridge, levelUp] {
        int quiet = 0;
        for (int i = 0; i < 600 && quiet < 20; ++i) {
            drawn = 0;
            BridgeProbe::tick(bridge, kFrame);
            settle();
            const bool faded = levelUp == nullptr || levelUp->opacity() == 0;
            quiet = drawn == 0 && faded ? quiet + 1 : 0;
        }
    };

    // With the battery saver every tick draws one frame at most, also when it
    // makes monster cards, log lines and buffs that the frame lays out.
    // Ticked here alone: the window's own clock is not running yet.
    bridge.actions()->press("Setting.setShengDian");
    settle(kSettled);
    int mostInATick = 0;
    int cardsMade = 0;
    int lastCards = bridge.fight()->monsterCount();
    for (int i = 0; i < 240; ++i) {
        drawn = 0;
        BridgeProbe::tick(bridge, 3 * kFrame);
        settle();
        mostInATick = std::max(mostInATick, drawn);
        const int cards = bridge.fight()->monsterCount();
        cardsMade += std::max(0, cards - lastCards);
        lastCards = cards;
    }
    check(cardsMade > 0, "the saver's ticks made monster cards");
    check(mostInATick == 1, "with the battery saver a tick draws one frame, never a second");
    bridge.actions()->press("Setting.setShengDian");

    // As a shown window runs: the game clock's timer ticks beside the ticks
    // played here.
    bridge.clock()->attach(run.window);
    for (int i = 0; i < 120; ++i) {
        BridgeProbe::tick(bridge, kFrame);
        settle();
    }
    check(drawn > 0, "the fight draws frames while it moves");

    // Game time stands still: every tick still runs the game's frames, but
    // nothing on screen changes, so nothing is drawn.
    scene.setTimeScale(0);
    BridgeProbe::tick(bridge, kFrame);
    settleStill();
    drawn = 0;
    const uint64_t framesBefore = scene.frameCount();
    for (int i = 0; i < 60; ++i) {
        BridgeProbe::tick(bridge, kFrame);
        settle();
    }
    check(scene.frameCount() >= framesBefore + 60, "the game still runs its frames");
    check.equal(drawn, 0, "a screen with nothing moving draws no frame");
    if (drawn != 0 && levelUp != nullptr) {
        std::cout << "  level-up banner opacity: " << levelUp->opacity() << '\n';
    }
    scene.setTimeScale(1);
    for (int i = 0; i < 60; ++i) {
        BridgeProbe::tick(bridge, kFrame);
        settle();
    }
    check(drawn > 0, "moving again, it draws again");

    // Without the focus but shown (another window on top) the game plays on.
    bridge.clock()->notifyApplicationState(Qt::ApplicationInactive);
    const uint64_t framesInactive = scene.frameCount();
    BridgeProbe::tick(bridge, kFrame);
    check(!bridge.clock()->inBackground() && scene.frameCount() == framesInactive + 1,
          "an inactive application's window plays on");

    // In the background the game gets the pause and runs no frame; the time
    // away is the resume handler's, not frames.
    const double before = scene.time();
    const uint64_t framesPaused = scene.frameCount();
    bridge.clock()->notifyApplicationState(Qt::ApplicationSuspended);
    settleStill();
    drawn = 0;
    for (int i = 0; i < 60; ++i) {
        BridgeProbe::tick(bridge, kFrame);
        settle();
    }
    check(bridge.clock()->inBackground(), "a paused application is in the background");
    check(scene.frameCount() == framesPaused && scene.time() == before,
          "in the background the game runs no frame");
    check.equal(drawn, 0, "in the background nothing is drawn");
    QFile log(QString::fromStdString((scene.host().dataDir() / "kelvora.log").string()));
    check(log.open(QIODevice::ReadOnly) && log.readAll().contains("失焦存档"),
          "going to the background saves (the focus handler's line)");
    bridge.clock()->notifyApplicationState(Qt::ApplicationActive);
    BridgeProbe::tick(bridge, kFrame);
    check(!bridge.clock()->inBackground() && scene.frameCount() == framesPaused + 1,
          "back in front, the next tick plays one frame, not the time away");

    // A window that is hidden is in the background too.
    run.window->hide();
    settle();
    const uint64_t framesHidden = scene.frameCount();
    settle();
    settle();
    check(bridge.clock()->inBackground() && scene.frameCount() == framesHidden,
          "a hidden window's game clock stops");
    run.window->show();
    settle();
    settle();
    check(!bridge.clock()->inBackground() && scene.frameCount() > framesHidden,
          "shown again, its game clock runs");

    // The settings panel's switch: scripts/battery_saver.window.

    batterySaverKeepsTheRecord(check, tablesDir);
    for (const QString& w : collectedWarnings()) {
        std::cout << "  Qt warning: " << w.toStdString() << '\n';
    }
    check(collectedWarnings().isEmpty(), "no Qt warnings");
    return check.finish();
}
