#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

class GameBridge;
class QQuickItem;
class QQuickWindow;

// What the window's offscreen checks do as a player would: find a shown
// control by its object name, read its text, click it, play frames, and
// count the checks in the closing line CTest reads.
namespace ui {

constexpr double kFrame = 1.0 / 60.0;

// Frames of 1/60 s for this long (at least one), events handled after each;
// a play of more than one frame ends on a frame the window has drawn.
void play(GameBridge& bridge, double seconds);
// Frames until `ready`, five seconds of the machine's clock at most; whether
// it came. For what the window does on its own drawn frames (a grid's
// scroll, a part shown a frame after its panel): the game's frames run far
// faster than the window's clock, so a fixed number of them may see none.
bool playUntil(GameBridge& bridge, const std::function<bool()>& ready);
// Frames until the start scene has ended, on the main screen or the error
// screen; ten seconds of them at most.
void playPastStart(GameBridge& bridge);
// Steps through whatever tutorial is shown until none is (fifty steps at
// most), as the player's next button does; a step that waits for the player
// is skipped.
void closeTutorial(GameBridge& bridge);
// Back on the fight tab with every other panel closed, as the first tab's
// button does.
void backToFight(GameBridge& bridge);
// The object name of the control the tutorial's ring is around, or "".
QString tutorialRing(QQuickWindow* window);
// Shown items of that name, in scene order.
std::vector<QQuickItem*> shownItems(QQuickWindow* window, const QString& name);
QQuickItem* shown(QQuickWindow* window, const QString& name);
// A label showing exactly this text where the player can see it.
bool showsText(QQuickWindow* window, const QString& text);
// The text of the shown control, or "<not shown>".
QString textOf(QQuickWindow* window, const QString& name);
// A click in the middle of the item; false for no item.
bool clickItem(QQuickWindow* window, QQuickItem* item);
// Clicks the shown control of that name; says so when there is none.
bool click(QQuickWindow* window, const QString& name);
// The loaded cell of a list position in a cell grid (CellGrid.qml), or null.
QQuickItem* cellAt(QQuickItem* grid, int index);
// The window as a PNG named `name` in `dir`.
bool shoot(QQuickWindow* window, const QString& dir, const QString& name);
// Lets the start screen's glyph warm-up finish, as it does while a real
// start waits for the login; a scripted start skips that wait.
void awaitGlyphs(QQuickWindow* window);
// CPU time of the calling thread, for frame costs beside wall time.
double threadCpuMs();

// Frames of 1/60 s paced in real time, so the window renders as it would on
// a device and each frame's cost holds its render; the wait between frames
// is not counted. It begins once the glyph warm-up is done. The game
// advances on the window's own clock: a tick of two frames (three with the
// battery saver) every second or third frame.
// The main thread's CPU time is kept beside the wall time, which on a
// shared machine also holds other programs' turns.
class FrameRecorder {
  public:
    FrameRecorder(GameBridge& bridge, QQuickWindow* window);
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;
    // One frame; `before` (a press, a scroll) belongs to it.
    void frame(const std::function<void()>& before = {});
    struct Figures {
        size_t frames = 0;
        double cpu50 = 0, cpu99 = 0, cpuMax = 0;  // main thread CPU, ms
        double game50 = 0, game99 = 0;            // of which game, bridge and `before`
        // Main thread CPU without the scene graph's drawing: what a device's
        // UI thread pays, where a render thread draws on the GPU. Offscreen,
        // Qt's software renderer draws on the main thread.
        double ui50 = 0, ui99 = 0, uiMax = 0;
        double wall50 = 0, wall99 = 0, wallMax = 0;
    };
    Figures figures() const;
    // Main-thread CPU time of the newest frame: all of it, the game's and
    // the bridge's share, and the share without drawing.
    double lastCpu() const { return cpu_.empty() ? 0.0 : cpu_.back(); }
    double lastGame() const { return game_.empty() ? 0.0 : game_.back(); }
    double lastUi() const { return ui_.empty() ? 0.0 : ui_.back(); }
    // Runs the script collector now, between frames, and keeps its CPU time:
    // a step measured after it shows its own cost, not a collection that the
    // garbage of earlier steps brought into its frame.
    void collect();
    // The collections run by `collect`: count, median and longest, ms.
    struct Collections {
        size_t runs = 0;
        double median = 0, longest = 0;
    };
    Collections collections() const;
    void clear();

  private:
    using Clock = std::chrono::steady_clock;
    GameBridge& bridge_;
    QQuickWindow* window_;
    Clock::time_point next_;
    std::vector<double> wall_, cpu_, game_, ui_, collections_;
    double drawStart_ = 0;
    double drawn_ = 0;       // drawing CPU time in the current frame
    bool rendered_ = false;  // the current frame's render has run
    int sinceTick_ = 0;      // frames since the game clock last ticked
    std::vector<QMetaObject::Connection> connections_;
};

class Checks {
  public:
    void operator()(bool ok, const std::string& what) {
        std::cout << (ok ? "ok   " : "FAIL ") << what << '\n';
        (ok ? passed_ : failed_) += 1;
    }
    template <class A, class B>
    void equal(const A& shownValue, const B& expected, const std::string& what) {
        const bool ok = shownValue == expected;
        (*this)(ok, what);
        if (!ok) {
            std::cout << "  shown:    " << QVariant(shownValue).toString().toStdString() << '\n'
                      << "  expected: " << QVariant(expected).toString().toStdString() << '\n';
        }
    }
    // Shown text against the game's text, which must not be empty.
    void same(const QString& shownText, const QString& gameText, const std::string& what) {
        const bool ok = !gameText.isEmpty() && shownText == gameText;
        (*this)(ok, what);
        if (!ok) {
            std::cout << "  shown: " << shownText.toStdString()
                      << "\n  game:  " << gameText.toStdString() << '\n';
        }
    }
    int finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        return failed_ == 0 ? 0 : 1;
    }

  private:
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace ui
