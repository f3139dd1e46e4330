#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QString>
#include <QTimer>

class GameBridge;

// For the real-window check: ten times a second, the game's state (tab,
// shown panels and whether one is moving, the presses answered, the
// tutorial shown, switches, a few view flags) and where the named controls
// sit on the window, written to a JSON file that the check reads.
class WindowReport : public QObject {
  public:
    WindowReport(GameBridge& bridge, QQuickWindow* window, QString path);

  private:
    void write();

    GameBridge& bridge_;
    QQuickWindow* window_;
    QString path_;
    QTimer timer_;
    int written_ = 0;
};
