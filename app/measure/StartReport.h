#pragma once

#include <QObject>
#include <chrono>

class GameBridge;
class QQuickWindow;

// `--report-start`: once the fight screen has drawn its first frame, prints
// where the start-up went and quits. The parts: Qt and the QML start screen,
// the loading steps (tables, controllers with the save, their start), the
// main screen's QML, and its first frame; the rest is waiting for ticks.
class StartReport : public QObject {
  public:
    using Clock = std::chrono::steady_clock;
    StartReport(GameBridge& bridge, QQuickWindow* window, Clock::time_point launched,
                Clock::time_point qmlLoaded);

  private:
    void report();

    GameBridge& bridge_;
    Clock::time_point launched_;
    Clock::time_point qmlLoaded_;
    bool done_ = false;
};
