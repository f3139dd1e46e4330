/*
 * Brings the started game into a long fight, then times its frames one by one and prints their
 * percentiles. Setup and settling come before the recorder exists, so their cost stays out of the
 * figures.
 */
#include "FrameMeasure.h"

#include <QQuickWindow>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ScriptedRun.h"
#include "UiDriver.h"
#include "attributes/SavedPlayer.h"

int measureFrames(ScriptedRun& run) {
    GameBridge& bridge = run.bridge;
    QQuickWindow* window = run.window;
    ui::playPastStart(bridge);
    // The wait also ends on the error screen or after 600 frames, so the state decides.
    if (bridge.start()->state() != GameStart::State::Main) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    ui::closeTutorial(bridge);
    // A hero who outlasts a full group of eight, so all of them keep hitting
    // and dying for the whole minute.
    kelvora::PlayerData& base = kelvora::SavedPlayer(*BridgeProbe::scene(bridge)).playerData;
    base.maxHP = base.HP = 5e6F;
    for (int i = 0; i < 7; ++i) {
        bridge.actions()->press("Maps.nextNanDu");
    }
    ui::play(bridge, 2.0);
    int rendered = 0;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&rendered] { ++rendered; },
        Qt::DirectConnection);
    // Built right before the loop: its constructor waits for the glyph warm-up and starts the
    // pacing.
    ui::FrameRecorder recorder(bridge, window);
    // 60 s at 1/60 s gives 3600; rounding keeps an inexact quotient from losing a frame.
    const int frames = static_cast<int>(std::lround(60.0 / ui::kFrame));
    for (int i = 0; i < frames; ++i) {
        recorder.frame();
    }
    // Of 3600 sorted costs, p99 is index 3564, the 36th highest.
    const auto f = recorder.figures();
    std::printf(
        "difficulty %d, %zu frames of 1/60 s paced in real time (%d rendered)\n"
        "frame cost, main thread CPU:  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "  without drawing:            p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "  of which game and bridge:   p50 %.3f ms  p99 %.3f ms\n"
        "frame cost, wall clock:       p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "one frame at 60 Hz: 16.7 ms\n",
        kelvora::SavedPlayer(*BridgeProbe::scene(bridge)).diTuData.curNanDu, f.frames, rendered,
        f.cpu50, f.cpu99, f.cpuMax, f.ui50, f.ui99, f.uiMax, f.game50, f.game99, f.wall50, f.wall99,
        f.wallMax);
    return 0;
}
