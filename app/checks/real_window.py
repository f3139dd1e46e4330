#!/usr/bin/env python3
"""The game in a real window: an X server (Xvfb), real pointer and key events
(xdotool, through XTEST), a real GL context. Clicks every bottom tab and one
button of each panel at its place on the screen, checks in the game's own
state (the app's --report-state file) that each click arrived, renames the
hero by typing, closes the window from the keyboard and reads the save the
window left on disk with kelvora-sim.

Usage: real_window.py KELVORA_APP KELVORA_SIM WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import time


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, test, seconds=30.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def main():
    app, sim, work = sys.argv[1:4]
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            fail(tool + " is missing (scripts/setup --app installs it)")
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    # A save cut short: the game moves it aside, starts a new one and says so.
    with open(os.path.join(data, "myData.kelvora"), "wb") as f:
        f.write(b"\x89KLVSAV\n cut short")
    report_path = os.path.join(work, "state.json")

    # The first free display number from 90 on.
    display = next(n for n in range(90, 200) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                   and not os.path.exists("/tmp/.X%d-lock" % n))
    xvfb = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "540x960x24",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=":%d" % display, QT_QPA_PLATFORM="xcb")
    env.pop("QT_QUICK_BACKEND", None)
    game = None
    checks = {"passed": 0, "failed": 0}

    def check(ok, what):
        checks["passed" if ok else "failed"] += 1
        print(("ok   " if ok else "FAIL ") + what)

    try:
        wait_for("the X server", lambda: os.path.exists("/tmp/.X11-unix/X%d" % display), 20)
        log = open(os.path.join(work, "app.log"), "w")
        game = subprocess.Popen([app, "--data-dir", data, "--report-state", report_path],
                                env=env, stdout=log, stderr=subprocess.STDOUT)

        def state():
            try:
                with open(report_path) as f:
                    return json.load(f)
            except (OSError, ValueError):
                return None

        def now():
            # The report is replaced ten times a second; between the two
            # steps there is briefly none.
            return wait_for("the state report", state, 10)

        def xdo(*args):
            subprocess.run(["xdotool"] + list(args), env=env, check=True,
                           stdout=subprocess.DEVNULL)

        def close_from_keyboard(window, x, y, click):
            """Ctrl+W over the window; the game's exit code, None if it stayed."""
            xdo("mousemove", "--window", window, str(x), str(y))
            if click:
                xdo("click", "1")
            xdo("key", "ctrl+w")
            try:
                return game.wait(30)
            except subprocess.TimeoutExpired:
                return None

        wait_for("the main screen", lambda: (state() or {}).get("state") == "main", 60)
        window = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "Kelvora"], env=env, capture_output=True,
            text=True).stdout.split(), 20)[0]

        def click(name, presses=True):
            controls = wait_for("control " + name,
                                lambda: name in (state() or {}).get("controls", {})
                                and state()["controls"], 10)
            before = now()["presses"]
            x, y, w, h = controls[name]
            xdo("mousemove", "--window", window, str(int(x + w / 2)), str(int(y + h / 2)))
            xdo("click", "1")
            if presses:
                wait_for("the press of " + name, lambda: (state() or {}).get("presses", 0) > before,
                         10)
            if name not in ("tutorialNext", "tutorialSkip"):
                settle()
                clear_tutorial()

        def arrives(what, test, seconds=5.0):
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                s = state()
                if s and test(s):
                    check(True, what)
                    return
                time.sleep(0.05)
            check(False, what + "; last state: " + json.dumps(state(), ensure_ascii=False)[:400])

        def settle():
            # What a press opens may press in turn a frame later (a panel's
            # opening starts its tutorial): two more reports, and no panel
            # still growing into place.
            seen = now()["written"]
            wait_for("the screen to settle", lambda: now()["written"] >= seen + 2
                     and not now()["moving"], 20)

        def clear_tutorial():
            # A tutorial covers the screen until the player has read it; a
            # step that waits for the player (the automatic climb) has no
            # next button, and is skipped so the run keeps its switches.
            for _ in range(50):
                s = now()
                if not s["tutorial"]:
                    return
                click("tutorialNext" if "tutorialNext" in s.get("controls", {}) else "tutorialSkip")
            fail("the tutorial did not end")

        # The main screen's first tutorial comes up a moment after the window.
        wait_for("the main screen's tutorial", lambda: (state() or {}).get("tutorial"), 20)
        # The start card over everything, the tutorial too: the damaged
        # save, moved aside.
        arrives("the start card tells of the damaged save",
                lambda s: "startNoticesOk" in s.get("controls", {}), 10)
        settle()  # the card lays its lines out over a frame or two
        click("startNoticesOk")
        arrives("the start card closes", lambda s: "startNoticesOk" not in s.get("controls", {}))
        aside = [n for n in os.listdir(data) if n.startswith("myData.kelvora.bad-")]
        check(len(aside) == 1, "the damaged save is kept aside: %s" % aside)

        clear_tutorial()
        for tab in (2, 3, 4, 5, 1):
            click("tab%d" % tab)
            arrives("tab %d switched" % tab, lambda s, t=tab: s["tab"] == t)
            if tab == 2:
                click("materialPage")
                arrives("the bag's material page",
                        lambda s: s["views"]["BeiBao"].get("page") == "CaiLiao")
            elif tab == 3:
                click("talentPage")
                arrives("the talent page",
                        lambda s: s["views"]["PlayerAttributePanel"].get("tianFuGo") is True)
            elif tab == 4:
                click("menu_TuJian")
                arrives("the codex opened", lambda s: "TuJian" in s["shown"])
            elif tab == 5:
                click("shopOpenSign")
                arrives("the sign-in opened", lambda s: "Sign" in s["shown"])
            elif tab == 1:
                before = state()["liXianToggle"]
                click("liXianToggle")
                arrives("the offline switch flipped", lambda s: s["liXianToggle"] != before)
        click("settingsButton")
        arrives("settings opened", lambda s: "SheZhi" in s["shown"])
        click("tab1")
        click("avatarButton")
        arrives("the profile opened", lambda s: "GeRenXinXi" in s["shown"])
        click("renameButton")
        arrives("the nickname dialog opened", lambda s: "NickName" in s["shown"])
        click("nickInput", presses=False)
        xdo("type", "--delay", "40", "Xvfb7")
        click("nickConfirm", presses=False)  # the name is taken, not pressed
        arrives("the typed name taken", lambda s: s["name"] == "Xvfb7")

        # Closed from the keyboard as a desktop user would; the final save
        # runs before the process ends.
        # Without a window manager the keys go to the window under the pointer.
        code = close_from_keyboard(window, 270, 300, click=False)
        check(code == 0, "the window closed and the game ended normally (exit %s)" % code)
        out = subprocess.run([sim, "--data-dir", data, "--game-seconds", "0", "--script", "-"],
                             input="get /name\n", capture_output=True, text=True)
        check("Xvfb7" in out.stdout, "the save on disk holds the typed name")
        with open(os.path.join(work, "app.log")) as f:
            check("final save done" in f.read(), "the final save ran")

        # The next launch keeps the chosen name over the store account's.
        os.remove(report_path)
        game = subprocess.Popen([app, "--data-dir", data, "--report-state", report_path],
                                env=env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("the main screen again", lambda: (state() or {}).get("state") == "main", 60)
        arrives("the chosen name survives the restart", lambda s: s["name"] == "Xvfb7")
        window = wait_for("the window again", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "Kelvora"], env=env,
            capture_output=True, text=True).stdout.split(), 20)[0]
        # A click on the place plate makes the window the active one, as the
        # first launch's clicks did; shortcuts go to the active window.
        time.sleep(1.0)
        code = close_from_keyboard(window, 270, 130, click=True)
        check(code == 0, "the second window closed too (exit %s)" % code)

        # A save stamped far ahead of this machine's clock: the window plays
        # on and its start card says when offline earnings come back.
        stamp = subprocess.run([sim, "--data-dir", data, "--clock", "2099-01-01T09:00:00",
                                "--game-seconds", "1"], capture_output=True, text=True)
        check(stamp.returncode == 0, "the save is stamped ahead (exit %d)" % stamp.returncode)
        os.remove(report_path)
        game = subprocess.Popen([app, "--data-dir", data, "--report-state", report_path],
                                env=env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("the main screen a third time",
                 lambda: (state() or {}).get("state") == "main", 60)
        arrives("the start card tells of the clock behind the save",
                lambda s: "startNoticesOk" in s.get("controls", {}) and any(
                    "设备时间早于上次存档时间，离线收益将在时间追上后恢复" in line
                    for line in s.get("startLines", [])), 10)
        window = wait_for("the window a third time", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "Kelvora"], env=env,
            capture_output=True, text=True).stdout.split(), 20)[0]
        time.sleep(1.0)
        settle()
        click("startNoticesOk")
        arrives("the clock card closes",
                lambda s: "startNoticesOk" not in s.get("controls", {}))
        code = close_from_keyboard(window, 270, 130, click=True)
        check(code == 0, "the third window closed (exit %s)" % code)
    finally:
        if game is not None and game.poll() is None:
            game.kill()
        xvfb.terminate()
        xvfb.wait()
    print("%d passed, %d failed" % (checks["passed"], checks["failed"]))
    sys.exit(0 if checks["failed"] == 0 else 1)


if __name__ == "__main__":
    main()
