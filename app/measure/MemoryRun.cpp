#include "MemoryRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ScriptedRun.h"
#include "attributes/SavedPlayer.h"
#include "feedback/tutorial/TutorialManager.h"

namespace {

long residentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

}  // namespace

int measureMemory(ScriptedRun& run) {
    GameBridge& bridge = run.bridge;
    for (int i = 0; i < 600 && bridge.start()->state() == GameStart::State::Start; ++i) {
        BridgeProbe::tick(bridge, GameBridge::kFrame);
        QCoreApplication::processEvents();
    }
    if (bridge.start()->state() != GameStart::State::Main) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    auto& tutorials = BridgeProbe::scene(bridge)->get<kelvora::TutorialManager>();
    for (int i = 0; i < 50 && tutorials.currentModule() != nullptr; ++i) {
        bridge.actions()->press("TutorialManager.ShowNextStep");
    }
    // A hero who outlasts a full group of eight, so all of them keep hitting.
    kelvora::PlayerData& base = kelvora::SavedPlayer(*BridgeProbe::scene(bridge)).playerData;
    base.maxHP = base.HP = 5e6F;
    for (int i = 0; i < 7; ++i) {
        bridge.actions()->press("Maps.nextNanDu");
    }
    // Ticks of 0.05 s (three game frames each) as fast as the event loop
    // runs them, inside the application's own loop, so the window lays out,
    // draws what is due and deletes what QML let go, as a running game does.
    constexpr double kTick = 0.05;
    constexpr long kMinute = 1200;
    constexpr long kHour = 72000;
    long ticks = 0;
    long minute = 0;
    long hour = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &bridge, [&] {
        BridgeProbe::tick(bridge, kTick);
        ++ticks;
        if (ticks == kMinute) {
            minute = residentKiB();
        } else if (ticks == kHour) {
            hour = residentKiB();
            clock.stop();
            QCoreApplication::quit();
        }
    });
    clock.start(0);
    QCoreApplication::exec();
    std::printf(
        "difficulty %d, resident memory after 1 game minute %ld KiB, after 1 game hour %ld KiB "
        "(x%.2f), log lines held %d\n",
        kelvora::SavedPlayer(*BridgeProbe::scene(bridge)).diTuData.curNanDu, minute, hour,
        minute > 0 ? static_cast<double>(hour) / static_cast<double>(minute) : 0.0,
        bridge.fight()->logModel().count());
    std::printf("{\"minuteKiB\":%ld,\"hourKiB\":%ld,\"logLines\":%d}\n", minute, hour,
                bridge.fight()->logModel().count());
    bridge.clock()->finalSave();
    return 0;
}
