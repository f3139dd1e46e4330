/*
 * Waits for the first frame swapped while the game is in its main state, then splits the time
 * since launch into parts, prints them as text and as one JSON line, and asks the application to
 * quit. The time points handed to the constructor and the ones taken here come from the same
 * steady clock, which is what lets them be subtracted.
 */
#include "StartReport.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "core/save/SaveFile.h"

namespace {

double msBetween(StartReport::Clock::time_point a, StartReport::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A steady clock's epoch is no calendar date, so these numbers only compare with readings of the
// same clock.
long long sinceEpochNs(StartReport::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

StartReport::StartReport(GameBridge& bridge, QQuickWindow* window, Clock::time_point launched,
                         Clock::time_point qmlLoaded)
    : bridge_(bridge), launched_(launched), qmlLoaded_(qmlLoaded) {
    // With this object as context, a swap signalled from a render thread is delivered in the
    // object's own thread, so the flag is touched by one thread only.
    connect(window, &QQuickWindow::frameSwapped, this, [this] {
        if (!done_ && bridge_.start()->state() == GameStart::State::Main) {
            // Set first, as the signal comes with every later frame too and the report is to run
            // once.
            done_ = true;
            report();
        }
    });
}

void StartReport::report() {
    // Taken before anything else, so that the extra decode below does not count towards the total.
    const auto drawn = Clock::now();
    const auto& steps = BridgeProbe::startUp(bridge_)->stepMs();
    // The save's decode happens inside the controllers' step; it is timed on
    // its own here, after the frame, from the same file.
    double decodeMs = -1;
    const auto file = BridgeProbe::scene(bridge_)->host().dataDir() / "myData.kelvora";
    try {
        const auto begin = Clock::now();
        const auto bytes = kelvora::readWholeFile(file);
        [[maybe_unused]] const auto record = kelvora::decodeSaveFile(bytes);
        // Assigned last: a read or decode that throws leaves -1, which is printed as it is.
        decodeMs = msBetween(begin, Clock::now());
    } catch (const std::exception&) {
        decodeMs = -1;
    }
    const double total = msBetween(launched_, drawn);
    const double qml = msBetween(launched_, qmlLoaded_);
    // What no part accounts for: of 900 ms in all, with 300 for QML, steps of 100, 200 and 50 and
    // 150 for the main screen, 100 ms remain.
    const double waited =
        total - qml - steps[0] - steps[1] - steps[2] - BridgeProbe::mainScreenMs(bridge_);
    std::printf(
        "start-up from main() to the fight screen's first frame: %.1f ms\n"
        "  Qt and the QML start screen   %.1f ms\n"
        "  tables                        %.1f ms\n"
        "  controllers and save          %.1f ms (the save's decode alone %.1f ms)\n"
        "  their start                   %.1f ms\n"
        "  main screen (QML)             %.1f ms\n"
        "  frames and ticks between      %.1f ms (start screen frames, the first fight frame)\n",
        total, qml, steps[0], steps[1], decodeMs, steps[2], BridgeProbe::mainScreenMs(bridge_),
        waited);
    std::printf(
        "{\"mainNs\":%lld,\"firstFrameNs\":%lld,\"qmlMs\":%.3f,\"tablesMs\":%.3f,"
        "\"sceneMs\":%.3f,\"decodeMs\":%.3f,\"startMs\":%.3f,\"mainScreenMs\":%.3f,"
        "\"otherMs\":%.3f}\n",
        sinceEpochNs(launched_), sinceEpochNs(drawn), qml, steps[0], steps[1], decodeMs, steps[2],
        BridgeProbe::mainScreenMs(bridge_), waited);
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}
