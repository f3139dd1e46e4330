#include "StartCheck.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

#include "GameBridge.h"

StartCheck::StartCheck(GameBridge& bridge, QQuickWindow* window) : bridge_(bridge) {
    // The fight screen counts once it is on a drawn frame, not when the
    // state changes: a QML error in it would otherwise pass.
    connect(window, &QQuickWindow::frameSwapped, this, [this] {
        if (bridge_.start()->state() == GameStart::State::Main) {
            finish(0);
        }
    });
    connect(bridge.start(), &GameStart::stateChanged, this, [this] {
        if (bridge_.start()->state() == GameStart::State::Error) {
            finish(1);
        }
    });
}

void StartCheck::finish(int status) {
    if (done_) {
        return;
    }
    done_ = true;
    if (status == 0) {
        std::printf("start check: the fight screen is drawn\n");
    } else {
        std::fprintf(stderr, "start check: the start ended on the error screen: %s\n",
                     bridge_.start()->errorText().toUtf8().constData());
    }
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
}
