#pragma once

#include <QString>
#include <QStringList>

class QGuiApplication;
class QQmlEngine;
class QQuickWindow;
class GameBridge;

// A window run without a player (the checks, the screenshots, the measures).
// Each drives the bridge's frames itself, so game time does not depend on
// how fast the machine renders.
struct ScriptedRun {
    QGuiApplication& app;
    QQmlEngine& engine;
    GameBridge& bridge;
    QQuickWindow* window;
};

// Collects every Qt warning from now on; a scripted run fails on any.
void collectWarnings();
QStringList collectedWarnings();
