#pragma once

#include <QString>

class QGuiApplication;
class QQmlEngine;
class QQuickWindow;
class GameBridge;

// The window's runs without a player: the offscreen checks of the test
// suite, the screenshots of the main screens and the frame-cost record.
// Each drives the bridge's frames itself, so game time does not depend on
// how fast the machine renders.
struct ScriptedRun {
    QGuiApplication& app;
    QQmlEngine& engine;
    GameBridge& bridge;
    QQuickWindow* window;

    int selfTest();
    // A start that cannot load its tables must end on the error screen.
    int expectErrorScreen();
    int screenshots(const QString& dir);
    int measureFrames();
};

// Collects every Qt warning from now on; a scripted run fails on any.
void collectWarnings();
QStringList collectedWarnings();
