#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <functional>
#include <string>

#include "GameBridge.h"
#include "MidGame.h"
#include "PanelsMeasure.h"
#include "ScriptedRun.h"
#include "UiDriver.h"

int measurePanelsA(ScriptedRun& run) {
    GameBridge& bridge = run.bridge;
    QQuickWindow* window = run.window;
    if (!midgame::startWithBag(bridge, 500)) {
        return 1;
    }
    // A tutorial left up would cover every later step, which no player can
    // press through, and look for its control on each tick meanwhile.
    midgame::seeItemTutorials(bridge);
    midgame::levelTo(bridge, 100);
    // Paced in real time like the main screen's record; a press belongs to
    // its frame.
    ui::FrameRecorder recorder(bridge, window);
    const auto frame = [&](const std::function<void()>& before) { recorder.frame(before); };
    const auto report = [&](const char* what) {
        const auto f = recorder.figures();
        std::printf(
            "%s: %zu frames\n"
            "  main thread CPU:  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
            "  without drawing:  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
            "  of which game, bridge and presses: p50 %.3f ms  p99 %.3f ms\n"
            "  wall clock:       p50 %.3f ms  p99 %.3f ms  max %.3f ms (60 Hz: 16.7 ms)\n",
            what, f.frames, f.cpu50, f.cpu99, f.cpuMax, f.ui50, f.ui99, f.uiMax, f.game50, f.game99,
            f.wall50, f.wall99, f.wallMax);
        recorder.clear();
    };

    // Each opening is measured after a script collection outside the frames
    // and a few frames to settle, so that it shows its own cost; the
    // collections are reported on their own.
    const auto settleBefore = [&] {
        recorder.collect();
        for (int i = 0; i < 5; ++i) {
            frame({});
        }
    };
    // Open the bag (one frame carries the whole refresh), then scroll it
    // top to bottom and back over six seconds.
    settleBefore();
    // The bag's own frames: the first settling frame carries the scripted
    // setup's changes to the main screen (a hundred levels, 500 pieces).
    recorder.clear();
    frame([&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"2"}); });
    for (int i = 0; i < 40; ++i) {
        frame({});
    }
    QQuickItem* grid = ui::shown(window, "equipGrid");
    if (grid == nullptr) {
        std::cout << "the bag grid is not shown\n";
        return 1;
    }
    report("open the 500-piece bag");
    const double range = grid->property("contentHeight").toDouble() - grid->height();
    for (int i = 0; i <= 360; ++i) {
        const double t = i <= 180 ? i / 180.0 : (360 - i) / 180.0;
        frame([&] { grid->setProperty("contentY", t * range); });
    }
    std::printf("bag rows %d, cells made %lld\n", grid->property("count").toInt(),
                static_cast<long long>(
                    grid->property("contentItem").value<QQuickItem*>()->childItems().size()));
    report("scroll the 500-piece bag");

    // Every panel of the group opened and closed, each over 40 frames. A
    // panel opened from another (the forge from the detail, rebirth from the
    // menu) has that one opened first, a frame of its own before, as a
    // player's two presses are.
    struct Step {
        std::function<void()> before, open, close;
    };
    const std::vector<Step> panels = {
        {{},
         [&] {
             bridge.actions()->press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
         },
         [&] { bridge.actions()->press("Equi.CloseXiangQing"); }},
        {[&] {
             bridge.actions()->press("Equi.ChaKanZhuangBeiXiangQing", {"bag", "0"});
         },
         [&] { bridge.actions()->press("Equi.ZhuangBeiDaZao"); },
         [&] {
             bridge.actions()->press("DaZao.Close");
             bridge.actions()->press("Equi.CloseXiangQing");
         }},
        {[&] { bridge.actions()->press("BeiBao.RefreshCaiLiaoBeiBao"); },
         [&] { bridge.actions()->press("CaiLiao.ChaKanCaiLiaoXiangQing", {"0"}); },
         [&] {
             bridge.actions()->press("CaiLiao.CloseXiangQing");
             bridge.actions()->press("BeiBao.RefreshZhuangBeiBeiBao");
         }},
        {{},
         [&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"3"}); },
         [&] { ui::backToFight(bridge); }},
        {{},
         [&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"4"}); },
         [&] { ui::backToFight(bridge); }},
        {[&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"4"}); },
         [&] { bridge.actions()->press("OpenLimit.zhuanShengOpen"); },
         [&] { ui::backToFight(bridge); }},
        {[&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"4"}); },
         [&] { bridge.actions()->openPanel("LunHui"); }, [&] { ui::backToFight(bridge); }},
        {[&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"4"}); },
         [&] { bridge.actions()->openPanel("Contribute"); }, [&] { ui::backToFight(bridge); }},
        {{},
         [&] { bridge.actions()->press("UIQieHuan.SwitchTab", {"2"}); },
         [&] { ui::backToFight(bridge); }},
        // For comparison: the settings panel of the main screen.
        {{}, [&] { bridge.actions()->openPanel("SheZhi"); }, [&] { ui::backToFight(bridge); }},
    };
    static const char* const kNames[] = {
        "equipment detail", "forge",   "material detail", "attributes", "menu",
        "rebirth",          "samsara", "contribution",    "bag",        "settings (main screen)"};
    std::string single;
    // The press's frame, then forty more for what it set moving.
    struct Cost {
        double cpu, ui, game;
    };
    const auto pressed = [&](const std::function<void()>& press) {
        frame(press);
        const Cost cost{recorder.lastCpu(), recorder.lastUi(), recorder.lastGame()};
        for (int i = 0; i < 40; ++i) {
            frame({});
        }
        return cost;
    };
    for (size_t p = 0; p < 2 * panels.size(); ++p) {
        const Step& step = panels[p % panels.size()];
        if (step.before) {
            pressed(step.before);
        }
        settleBefore();
        const Cost opened = pressed(step.open);
        const Cost closed = pressed(step.close);
        char line[160];
        std::snprintf(line, sizeof line,
                      "  %-22s open %5.1f ms (%5.1f, game %4.1f)  close %5.1f ms (%5.1f, game "
                      "%4.1f)\n",
                      kNames[p % panels.size()], opened.cpu, opened.ui, opened.game, closed.cpu,
                      closed.ui, closed.game);
        single += line;
    }
    report("open and close every panel");
    std::printf(
        "the frame of the press, main thread CPU (without drawing, of which game and "
        "bridge):\n%s",
        single.c_str());
    const auto gc = recorder.collections();
    std::printf("script collections between the steps: %zu, median %.1f ms, longest %.1f ms\n",
                gc.runs, gc.median, gc.longest);
    return collectedWarnings().isEmpty() ? 0 : 1;
}
