/*
 * Measures how memory grows over one game hour of a hard fight. measureMemory() plays past the
 * start, closes the tutorial, strengthens the hero, raises the difficulty and then reads resident
 * memory after minute 1 and minute 60. The second figure printed is also given as a JSON line.
 */
#include "MemoryRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <cstdio>
#include <iostream>

#include "GameBridge.h"
#include "ScriptedRuns.h"
#include "attributes/SavedPlayer.h"
#include "shell/tutorial/TutorialManager.h"

namespace {

long residentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // From "VmRSS:   51200 kB" this takes 51200. Where the file or the line is missing,
            // the result is -1.
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Ticks of 0.05 s (three game frames each), events handled after each, so
// the window lays out and draws as it would; a frame is drawn when due.
void playFor(GameBridge& bridge, double seconds) {
    constexpr double kTick = 0.05;
    // Rounded, so a quotient just under a whole number doesn't lose a tick: 60 s are 1200 ticks.
    const auto ticks = std::lround(seconds / kTick);
    for (long i = 0; i < ticks; ++i) {
        bridge.tick(kTick);
        QCoreApplication::processEvents();
    }
}

}  // namespace

int measureMemory(ScriptedRun& run) {
    GameBridge& bridge = run.bridge;
    // The cap keeps a start that never finishes from hanging the run.
    for (int i = 0; i < 600 && bridge.state() == "start"; ++i) {
        bridge.tick(GameBridge::kFrame);
        QCoreApplication::processEvents();
    }
    if (bridge.state() != "main") {
        std::cerr << "the game did not start\n";
        return 1;
    }
    auto& tutorials = bridge.scene()->get<kelvora::TutorialManager>();
    for (int i = 0; i < 50 && tutorials.currentModule() != nullptr; ++i) {
        bridge.press("TutorialManager.ShowNextStep");
    }
    // A hero who outlasts a full group of eight, so all of them keep hitting.
    kelvora::PlayerData& base = kelvora::SavedPlayer(*bridge.scene()).playerData;
    base.maxHP = base.HP = 5e6F;
    for (int i = 0; i < 7; ++i) {
        bridge.press("Maps.nextNanDu");
    }
    playFor(bridge, 60);
    const long minute = residentKiB();
    // Together with the 60 s before, this makes 3600 s.
    playFor(bridge, 3540);
    const long hour = residentKiB();
    // The ratio prints as 0.00 when the first reading failed.
    std::printf(
        "difficulty %d, resident memory after 1 game minute %ld KiB, after 1 game hour %ld KiB "
        "(x%.2f), log lines held %d\n",
        kelvora::SavedPlayer(*bridge.scene()).diTuData.curNanDu, minute, hour,
        minute > 0 ? static_cast<double>(hour) / static_cast<double>(minute) : 0.0,
        bridge.logModel().count());
    std::printf("{\"minuteKiB\":%ld,\"hourKiB\":%ld,\"logLines\":%d}\n", minute, hour,
                bridge.logModel().count());
    bridge.finalSave();
    return 0;
}
