#include "UiDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ShownItems.h"
#include "feedback/tutorial/TutorialManager.h"

namespace ui {

namespace {

void allItems(QQuickItem* root, std::vector<QQuickItem*>& out) {
    out.push_back(root);
    for (QQuickItem* child : root->childItems()) {
        allItems(child, out);
    }
}

// Until the window has rendered once, 50 ms at most: the platform delivers
// an update from a timer, which one pass of the event loop often misses.
void awaitRender(QQuickWindow* window) {
    QEventLoop wait;
    const auto done = QObject::connect(window, &QQuickWindow::afterRendering, &wait,
                                       &QEventLoop::quit, Qt::DirectConnection);
    QTimer::singleShot(50, &wait, &QEventLoop::quit);
    wait.exec();
    QObject::disconnect(done);
}

// The game's frames run far faster than the window draws: a play of half a
// second may see one drawn frame, or none on a fast machine. What the
// window does on a drawn frame (its polish: list delegates, a grid's
// layout) is in place when a play ends on one.
void drawOne() {
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        auto* window = qobject_cast<QQuickWindow*>(shown);
        if (window != nullptr && window->isExposed()) {
            window->update();
            awaitRender(window);
        }
    }
}

}  // namespace

void play(GameBridge& bridge, double seconds) {
    const auto frames = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 0; i < frames; ++i) {
        BridgeProbe::advance(bridge, kFrame);
        QCoreApplication::processEvents();
    }
    // A single frame's step is a poll in a loop, which draws as it goes.
    if (frames > 1) {
        drawOne();
    }
}

bool playUntil(GameBridge& bridge, const std::function<bool()>& ready) {
    return ready() || QTest::qWaitFor(
                          [&] {
                              play(bridge, kFrame);
                              return ready();
                          },
                          5000);
}

void playPastStart(GameBridge& bridge) {
    for (int i = 0; i < 600 && bridge.start()->state() == GameStart::State::Start; ++i) {
        play(bridge, kFrame);
    }
}

void closeTutorial(GameBridge& bridge) {
    auto& tutorials = BridgeProbe::scene(bridge)->get<kelvora::TutorialManager>();
    // A step that waits for the player (switch the climb on) is skipped, so
    // the run keeps the state it set up.
    for (int i = 0; i < 50 && tutorials.currentModule() != nullptr; ++i) {
        bridge.actions()->press(tutorials.waiting() ? "TutorialManager.Skip"
                                                    : "TutorialManager.ShowNextStep");
    }
}

void backToFight(GameBridge& bridge) {
    bridge.actions()->press("UIQieHuan.CloseOtherUI", {"1"});
}

QString tutorialRing(QQuickWindow* window) {
    QQuickItem* overlay = shown(window, "tutorialOverlay");
    auto* control =
        overlay == nullptr ? nullptr : overlay->property("control").value<QQuickItem*>();
    return control == nullptr ? QString() : control->objectName();
}

std::vector<QQuickItem*> shownItems(QQuickWindow* window, const QString& name) {
    std::vector<QQuickItem*> items;
    allItems(window->contentItem(), items);
    std::vector<QQuickItem*> out;
    for (QQuickItem* item : items) {
        if (item->objectName() == name && item->isVisible()) {
            out.push_back(item);
        }
    }
    return out;
}

QQuickItem* shown(QQuickWindow* window, const QString& name) {
    return firstShown(window->contentItem(), name);
}

bool showsText(QQuickWindow* window, const QString& text) {
    std::vector<QQuickItem*> items;
    allItems(window->contentItem(), items);
    return std::any_of(items.begin(), items.end(), [&](QQuickItem* item) {
        return item->isVisible() && item->opacity() > 0 &&
               item->property("text").toString() == text;
    });
}

QString textOf(QQuickWindow* window, const QString& name) {
    QQuickItem* item = shown(window, name);
    return item == nullptr ? QStringLiteral("<not shown>") : item->property("text").toString();
}

bool clickItem(QQuickWindow* window, QQuickItem* item) {
    if (item == nullptr) {
        return false;
    }
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QCoreApplication::processEvents();
    return true;
}

QQuickItem* cellAt(QQuickItem* grid, int index) {
    QVariant cell;
    if (grid != nullptr) {
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QVariant, cell),
                                  Q_ARG(QVariant, index));
    }
    return qvariant_cast<QQuickItem*>(cell);
}

bool click(QQuickWindow* window, const QString& name) {
    QQuickItem* item = shown(window, name);
    if (item == nullptr) {
        std::cout << "  no shown control " << name.toStdString() << '\n';
    }
    return clickItem(window, item);
}

namespace {

// Pictures load on worker threads: a shown one still loading would be
// missing from the shot.
bool picturesLoading(QQuickItem* item) {
    if (!item->isVisible()) {
        return false;
    }
    constexpr int kLoading = 2;  // Image.Loading
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == kLoading) {
        return true;
    }
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), picturesLoading);
}

}  // namespace

namespace {

bool shootAt(QQuickWindow* window, const QString& dir, const QString& name) {
    // Let a resize lay the screen out and its pictures load.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (picturesLoading(window->contentItem()) && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const QImage image = window->grabWindow();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + ".png");
    const bool ok = image.save(path);
    std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << '\n';
    return ok;
}

}  // namespace

bool shoot(QQuickWindow* window, const QString& dir, const QString& name) {
    // The phone the screens are laid out for, then a 20:9 phone and a 4:3
    // tablet in folders of their own, then back.
    struct Shape {
        int width;
        int height;
        const char* folder;
    };
    static constexpr Shape kShapes[] = {{720, 1600, "720x1600"}, {1200, 1600, "1200x1600"}};
    const QSize home = window->size();
    bool ok = shootAt(window, dir, name);
    for (const Shape& shape : kShapes) {
        window->resize(shape.width, shape.height);
        ok = shootAt(window, QDir(dir).filePath(QString::fromLatin1(shape.folder)), name) && ok;
    }
    window->resize(home);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return ok;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void awaitGlyphs(QQuickWindow* window) {
    const QObject* warmer = window->findChild<QObject*>("glyphWarmer");
    if (warmer == nullptr) {
        std::cout << "the glyph warm-up is not in the window\n";
        return;
    }
    // As long as it lays out a part every few seconds (slow under valgrind).
    int done = -1;
    QDeadlineTimer stalled;
    while (!warmer->property("finished").toBool()) {
        if (const int now = warmer->property("done").toInt(); now != done) {
            done = now;
            stalled.setRemainingTime(5000);
        } else if (stalled.hasExpired()) {
            std::cout << "the glyph warm-up stopped at part " << done << '\n';
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

FrameRecorder::FrameRecorder(GameBridge& bridge, QQuickWindow* window)
    : bridge_(bridge), window_(window) {
    awaitGlyphs(window);
    // Paced from here: the wait above must not leave frames to catch up.
    next_ = Clock::now();
    // Both run on the thread that draws; only the main thread's are counted.
    const auto onMain = [] { return QThread::currentThread() == qApp->thread(); };
    connections_.push_back(QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [this, onMain] {
            if (onMain()) {
                drawStart_ = threadCpuMs();
            }
        },
        Qt::DirectConnection));
    connections_.push_back(QObject::connect(
        window, &QQuickWindow::afterRendering, window,
        [this, onMain] {
            if (onMain()) {
                drawn_ += threadCpuMs() - drawStart_;
                rendered_ = true;
            }
        },
        Qt::DirectConnection));
}

FrameRecorder::~FrameRecorder() {
    for (const auto& c : connections_) {
        QObject::disconnect(c);
    }
}

void FrameRecorder::frame(const std::function<void()>& before) {
    const auto begin = Clock::now();
    const double cpu0 = threadCpuMs();
    drawn_ = 0;
    rendered_ = false;
    if (before) {
        before();
    }
    // The game moves as the window's clock moves it: its whole frames on
    // each tick of that clock, not one on every drawn frame.
    const int perTick = std::max(
        1, static_cast<int>(std::lround(bridge_.clock()->tickInterval() / (kFrame * 1000.0))));
    if (++sinceTick_ >= perTick) {
        sinceTick_ = 0;
        BridgeProbe::tick(bridge_, perTick * kFrame);
    }
    const double cpu1 = threadCpuMs();
    window_->update();
    QCoreApplication::processEvents();
    // The frame holds its own render, with the polish and the scene graph's
    // sync that its changes brought; else a press's layout was counted in a
    // later, unreported frame.
    if (!rendered_) {
        awaitRender(window_);
    }
    wall_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    const double cpu = threadCpuMs() - cpu0;
    cpu_.push_back(cpu);
    game_.push_back(cpu1 - cpu0);
    ui_.push_back(std::max(0.0, cpu - drawn_));
    next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
    std::this_thread::sleep_until(next_);
}

void FrameRecorder::collect() {
    QQmlEngine* engine = qmlEngine(window_);
    if (engine == nullptr) {
        return;
    }
    const double start = threadCpuMs();
    engine->collectGarbage();
    collections_.push_back(threadCpuMs() - start);
}

FrameRecorder::Collections FrameRecorder::collections() const {
    Collections c;
    if (collections_.empty()) {
        return c;
    }
    std::vector<double> sorted = collections_;
    std::sort(sorted.begin(), sorted.end());
    c.runs = sorted.size();
    c.median = sorted[sorted.size() / 2];
    c.longest = sorted.back();
    return c;
}

FrameRecorder::Figures FrameRecorder::figures() const {
    const auto at = [](std::vector<double> v, double q) {
        if (v.empty()) {
            return 0.0;
        }
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    Figures f;
    f.frames = wall_.size();
    f.cpu50 = at(cpu_, 0.5);
    f.cpu99 = at(cpu_, 0.99);
    f.cpuMax = at(cpu_, 1.0);
    f.game50 = at(game_, 0.5);
    f.game99 = at(game_, 0.99);
    f.ui50 = at(ui_, 0.5);
    f.ui99 = at(ui_, 0.99);
    f.uiMax = at(ui_, 1.0);
    f.wall50 = at(wall_, 0.5);
    f.wall99 = at(wall_, 0.99);
    f.wallMax = at(wall_, 1.0);
    return f;
}

void FrameRecorder::clear() {
    wall_.clear();
    cpu_.clear();
    game_.clear();
    ui_.clear();
}

}  // namespace ui
