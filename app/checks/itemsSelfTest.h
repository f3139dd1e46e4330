#pragma once

#include <QString>

class QGuiApplication;
class QQuickWindow;
class GameBridge;

// Group A's panels (bag, detail views, forge, attributes, function menu,
// rebirth, samsara, contribution) driven offscreen through their buttons.
namespace panels_a {

// Wear and take off, enhance, the menu gates, each with a refusal; the texts
// shown are compared with the game's views. Returns the failure count as the
// exit status (0 when all pass).
int selfTest(QGuiApplication& app, GameBridge& bridge, QQuickWindow* window);
// One PNG per panel over a mid-game save (a bag of 60 mixed pieces).
int screenshots(QGuiApplication& app, GameBridge& bridge, QQuickWindow* window, const QString& dir);

}  // namespace panels_a
