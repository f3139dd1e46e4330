#pragma once

#include <QObject>

class GameBridge;
class QQuickWindow;

// `--start-check`, for packagers: the installed window starts, reaches the
// fight screen and draws it, prints one line and quits with 0; a start that
// ends on the error screen prints its reason and quits with 1.
class StartCheck : public QObject {
  public:
    StartCheck(GameBridge& bridge, QQuickWindow* window);

  private:
    void finish(int status);

    GameBridge& bridge_;
    bool done_ = false;
};
