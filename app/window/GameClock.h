#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include "FrameClock.h"

class GameBridge;

// The game's clock for a shown window, the background and the saves around
// it: the whole frames due on each timer tick, the pause while hidden, the
// battery saver's slower clock and the last save at the close.
class GameClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the game's clock comes with it")
    // The saved preference, as the window follows it: a slower clock and no
    // cosmetic effects.
    Q_PROPERTY(bool batterySaver READ batterySaver NOTIFY batterySaverChanged)

  public:
    explicit GameClock(GameBridge& game);

    // Starts the game clock for a shown window and follows its visibility.
    void attach(QQuickWindow* window);
    // Saves and waits for the write; the window closes after it.
    void finalSave();
    void notifyApplicationState(Qt::ApplicationState state);
    // A suspended application, or a hidden or minimised window, is in the
    // background: the game loses the focus, gets the pause and stops until
    // it is shown. An inactive one only loses the focus and plays on.
    void notifyWindowShown(bool shown);
    bool inBackground() const { return background_; }
    bool batterySaver() const { return batterySaver_; }
    // How long the game clock waits between ticks now, in milliseconds.
    int tickInterval() const;

  Q_SIGNALS:
    void batterySaverChanged();

  private:
    friend class GameBridge;
    // The checks' and measures' reads (app/drive).
    friend struct BridgeProbe;
    // What the clock does on each of its timer ticks: the whole frames of
    // kFrame in `elapsed` wall seconds (the rest carried), then what they
    // changed handed to the screen once. The window draws only when a shown
    // item changed; nothing runs in the background.
    void tick(double elapsed);
    // The tick's interval after the state or the battery saver changed.
    void followInterval();
    void followBatterySaver();
    void setBackground(bool background);
    void setFocus(bool focused);
    void followState();
    void drainSaves();

    GameBridge& game_;
    QElapsedTimer clock_;
    QTimer gameTimer_;
    // A hitch past half a second is dropped; real absences are the pause's.
    FrameClock frames_;
    bool attached_ = false;
    Qt::ApplicationState appState_ = Qt::ApplicationActive;
    bool focused_ = true;
    bool windowShown_ = true;
    bool background_ = false;
    bool batterySaver_ = false;
};
