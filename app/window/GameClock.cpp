#include "GameClock.h"

#include "GameBridge.h"
#include "core/save/SaveRequest.h"
#include "feedback/sound/SoundManager.h"

#include <algorithm>

namespace {

constexpr double kLongestFrame = 0.5;
// The game clock's tick: what changed is shown at most 30 times a second, or
// 20 with the battery saver; each tick plays the whole frames of kFrame due.
// At 60 a second the software renderer's frames cost twice the CPU for
// numbers rising a little more smoothly.
constexpr int kTickMs = 33;
constexpr int kSaverTickMs = 50;
// The start screen's loading steps come one a tick, each behind a frame of
// the bar: quicker ticks there start the game sooner.
constexpr int kStartTickMs = 16;
// While a save written at the pause is still on the worker, its completion
// is collected this often; then nothing runs.
constexpr int kDrainMs = 50;

}  // namespace

GameClock::GameClock(GameBridge& game) : game_(game), frames_(GameBridge::kFrame, kLongestFrame) {
    clock_.start();
}

void GameClock::attach(QQuickWindow* window) {
    attached_ = true;
    // The game runs on its own clock, not the render loop's: Qt draws a frame
    // only when a shown item changed, so a still screen costs nothing.
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        notifyWindowShown(v != QWindow::Hidden && v != QWindow::Minimized);
    });
    gameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&gameTimer_, &QTimer::timeout, this, [this] {
        const double elapsed = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
        clock_.restart();
        tick(elapsed);
    });
    // Started with the game: the start scene's login wait also counts the
    // time Qt took to load the window.
    if (!clock_.isValid()) {
        clock_.start();
    }
    if (!background_) {
        gameTimer_.start(tickInterval());
    }
}

int GameClock::tickInterval() const {
    if (game_.start()->state() == GameStart::State::Start) {
        return kStartTickMs;
    }
    return batterySaver_ ? kSaverTickMs : kTickMs;
}

void GameClock::followInterval() {
    if (gameTimer_.isActive()) {
        gameTimer_.setInterval(tickInterval());
    }
}

void GameClock::tick(double elapsed) {
    if (background_) {
        return;
    }
    const GameStart::State state = game_.start()->state();
    if (state == GameStart::State::Start) {
        // One loading step a tick, each behind a shown frame of the bar.
        frames_.reset();
        game_.startUpStep(std::min(elapsed, kLongestFrame));
        return;
    }
    if (state != GameStart::State::Main) {
        return;
    }
    const int frames = frames_.take(elapsed);
    if (frames == 0) {
        return;
    }
    try {
        for (int i = 0; i < frames && game_.scene_; ++i) {
            game_.stepGame(GameBridge::kFrame);
        }
    } catch (const std::exception& e) {
        game_.fail(QString::fromUtf8(e.what()));
        return;
    }
    game_.publish(frames * GameBridge::kFrame);
}

void GameClock::followBatterySaver() {
    const auto* setting = game_.scene_->find<kelvora::Setting>();
    const bool on = setting != nullptr && setting->shengDian();
    if (on == batterySaver_) {
        return;
    }
    batterySaver_ = on;
    followInterval();
    Q_EMIT batterySaverChanged();
}

void GameClock::notifyApplicationState(Qt::ApplicationState state) {
    // Inactive is a shown window without the focus (a phone's pulled-down
    // shade, another window on a desktop): it loses the focus and plays on.
    // Suspended or hidden is the background.
    appState_ = state;
    followState();
}

void GameClock::notifyWindowShown(bool shown) {
    windowShown_ = shown;
    followState();
}

void GameClock::followState() {
    const bool shown = appState_ == Qt::ApplicationActive || appState_ == Qt::ApplicationInactive;
    // Going: the focus goes first, then the pause; coming back: the resume,
    // then the focus.
    setBackground(!shown || !windowShown_);
    if (!background_) {
        setFocus(appState_ == Qt::ApplicationActive);
    }
}

void GameClock::setFocus(bool focused) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    if (game_.scene_) {
        game_.scene_->notifyFocus(focused);
    }
}

void GameClock::setBackground(bool background) {
    if (background == background_) {
        return;
    }
    if (background) {
        setFocus(false);
    }
    background_ = background;
    if (game_.scene_) {
        game_.scene_->notifyPause(background);
    }
    if (background) {
        gameTimer_.stop();
        drainSaves();
        return;
    }
    // The time away is the resume handler's offline earnings, not frames.
    frames_.reset();
    clock_.restart();
    if (attached_) {
        gameTimer_.start(tickInterval());
    }
}

void GameClock::drainSaves() {
    // The pause's save runs on the worker; its completion (and a queued save
    // after it) is collected here until the worker is idle, then nothing runs.
    if (!background_ || !game_.scene_ || game_.scene_->tasks().idle()) {
        return;
    }
    game_.scene_->tasks().pollCompleted();
    QTimer::singleShot(kDrainMs, this, [this] { drainSaves(); });
}

void GameClock::finalSave() {
    if (!game_.scene_) {
        return;
    }
    kelvora::RequestSave(*game_.scene_);
    game_.scene_->finishBackgroundWork();
    game_.host_.log(kelvora::LogLevel::Info, "final save done");
}
