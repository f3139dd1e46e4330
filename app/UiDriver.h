#pragma once

#include <QString>
#include <QVariant>
#include <cstdio>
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

// Frames of 1/60 s for this long (at least one), events handled after each.
void play(GameBridge& bridge, double seconds);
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
// The window as a PNG named `name` in `dir`.
bool shoot(QQuickWindow* window, const QString& dir, const QString& name);
// CPU time of the calling thread, for frame costs beside wall time.
double threadCpuMs();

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
