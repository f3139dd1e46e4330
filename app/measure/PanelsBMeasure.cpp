/*
 * Plays a scripted game on to a mid-game state, then opens, scrolls and closes panels and shop
 * tabs one recorded frame at a time and prints what those frames cost. The lambdas share one step
 * label, and a frame is booked under whatever it holds at that moment, so the label has to change
 * before a step's first frame. Costs travel as pairs, the time without drawing first and the whole
 * second, and both the maximum and the final sort rest on that order.
 */
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "GameBridge.h"
#include "MidGame.h"
#include "PanelsMeasure.h"
#include "ScriptedRun.h"
#include "UiDriver.h"

namespace {

// Frame cost of opening, scrolling and closing these panels: each button's
// press counts in the frame it comes in, as on a device.
void measure(ScriptedRun& run) {
    ui::FrameRecorder recorder(run.bridge, run.window);
    // The dearest frame of each step, without drawing and in all.
    std::map<std::string, std::pair<double, double>> worstOf;
    std::string where;
    // The frame of each step's press, without drawing and in all.
    std::vector<std::pair<std::string, std::pair<double, double>>> pressed;
    const auto frame = [&](const std::function<void()>& input) {
        recorder.frame(input);
        auto& worst = worstOf[where];
        // Pairs compare by their first number, so the time without drawing decides: (3.0, 9.0)
        // replaces (2.5, 12.0). The second number is therefore that same frame's whole cost, not
        // the step's largest one.
        worst = std::max(worst, std::make_pair(recorder.lastUi(), recorder.lastCpu()));
        // An idle frame passes an empty function, which tests false here. Scrolling is left out
        // because its 60 inputs a list would each add a line.
        if (input && !where.starts_with("scrolling")) {
            pressed.emplace_back(where, std::make_pair(recorder.lastUi(), recorder.lastCpu()));
        }
    };
    const auto idle = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            frame({});
        }
    };
    // As in the panel-A measure: a collection and a few frames before each
    // opening, so that it shows its own cost.
    const auto settleBefore = [&] {
        where = "settling";
        recorder.collect();
        idle(5);
    };
    for (const char* name : {"TuJian", "ChengJiu", "shenQiJieMian", "zhengZhanJieMian",
                             "MeiRiFuBen", "Sign", "RewardedAdsButton", "LiBao"}) {
        settleBefore();
        where = std::string("opening ") + name;
        frame([&] { run.bridge.actions()->openPanel(name); });
        idle(40);
        where = std::string("scrolling ") + name;
        for (const char* list : {"achievementList", "codexGrid"}) {
            // A panel that shows neither list records no scrolling frame, so that step gets no
            // entry in the results.
            if (QQuickItem* view = ui::shown(run.window, list)) {
                // The view moves 20 pixels a frame, from 0 to 1180.
                for (int i = 0; i < 60; ++i) {
                    frame([&] { view->setProperty("contentY", i * 20); });
                }
            }
        }
        where = std::string("closing ") + name;
        frame([&] { run.bridge.actions()->closePanel(name); });
        idle(40);
    }
    settleBefore();
    where = "opening the shop";
    frame([&] { run.bridge.actions()->press("UIQieHuan.SwitchTab", {"5"}); });
    idle(30);
    for (const char* tab : {"ShangDian.ShowYinBiLan", "ShangDian.ShowJinBiLan",
                            "ShangDian.ShowShenBingDianLan", "ShangDian.ShowTongBiLan"}) {
        settleBefore();
        where = std::string("the shop's tab ") + tab;
        frame([&] { run.bridge.actions()->press(tab); });
        idle(20);
    }
    where = "closing the shop";
    frame([&] { run.bridge.actions()->press("UIQieHuan.SwitchTab", {"1"}); });
    idle(30);
    const auto f = recorder.figures();
    std::printf(
        "panels B: %zu frames paced at 60 Hz\n"
        "  main thread CPU:  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "  without drawing:  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "  of which game, bridge and presses: p50 %.3f ms  p99 %.3f ms (60 Hz: 16.7 ms)\n",
        f.frames, f.cpu50, f.cpu99, f.cpuMax, f.ui50, f.ui99, f.uiMax, f.game50, f.game99);
    std::vector<std::pair<std::pair<double, double>, std::string>> steps;
    // The map is ordered by step name; turning each entry round puts the cost first for the sort.
    for (const auto& [step, ms] : worstOf) {
        steps.emplace_back(ms, step);
    }
    // Sorting through reverse iterators leaves the dearest step at the front.
    std::sort(steps.rbegin(), steps.rend());
    for (size_t i = 0; i < steps.size(); ++i) {
        std::printf("  dearest frame without drawing %.3f ms (in all %.3f ms): %s\n",
                    steps[i].first.first, steps[i].first.second, steps[i].second.c_str());
    }
    std::printf("  the frame of the press, without drawing (in all):\n");
    for (const auto& [step, ms] : pressed) {
        std::printf("    %-44s %6.3f ms (%6.3f ms)\n", step.c_str(), ms.first, ms.second);
    }
    const auto gc = recorder.collections();
    std::printf("  script collections between the steps: %zu, median %.1f ms, longest %.1f ms\n",
                gc.runs, gc.median, gc.longest);
}

}  // namespace

int measurePanelsB(ScriptedRun& run) {
    ui::playPastStart(run.bridge);
    if (run.bridge.start()->state() != GameStart::State::Main) {
        std::cout << "the game did not reach its main screen\n";
        return 1;
    }
    ui::closeTutorial(run.bridge);
    midgame::someWeeksIn(run.bridge);
    ui::play(run.bridge, 1.0);
    // Every panel opens here for the first time.
    measure(run);
    // A warning collected during the run fails it, even though the figures have been printed.
    return collectedWarnings().isEmpty() ? 0 : 1;
}
