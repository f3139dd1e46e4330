#!/usr/bin/env python3
"""Runs the window's qmllint target and fails on any warning it prints.

Usage: qmllint_clean.py BUILD_DIR JSON_REPORT

Qt 6.4's qmllint has three blind spots the window cannot write around, and
only those are let through, each by its exact shape:
- a delegate reading an id of the file it sits in ("Unqualified access" to
  a name the same file declares with `id:`): only the 6.5 pragma
  ComponentBehavior: Bound tells qmllint that a delegate stays in its file;
- QtQuick's StandardKey (Shortcut's platform keys): 6.4's type info exports
  it as a value type, whose enum qmllint does not look up;
- the keys of `Game.panels.main`, a property map whose keys are the main
  screen's panel names, known only once the game runs.
Everything else, including a bare modelData, index or model role and a
delegate's own property read unqualified from a child, fails.
"""

import json
import os
import re
import subprocess
import sys

MAP_READ = re.compile(r"Property \"(\w+)\" not found on type \"QObject\"")


def ids_of(text):
    return set(re.findall(r"\bid:\s*(\w+)", text))


def named(lines, warning):
    """The text a warning points at: `length` characters at line:column."""
    line = lines[warning["line"] - 1]
    start = warning["column"] - 1
    return line[start:start + warning.get("length", 0)], line[:start]


def excused(text, warning):
    if "line" not in warning:
        return False
    lines = text.split("\n")
    name, before = named(lines, warning)
    message = warning["message"]
    if message == "Unqualified access":
        return name in ids_of(text) or name == "StandardKey"
    found = MAP_READ.fullmatch(message)
    if found:
        return name == found.group(1) and before.endswith("Game.panels.main.")
    return False


def problems(report, read=lambda path: open(path, encoding="utf-8").read()):
    out = []
    for entry in report["files"]:
        text = read(entry["filename"])
        for w in entry["warnings"]:
            if w["type"] in ("warning", "critical") and not excused(text, w):
                where = "%s:%s:%s" % (entry["filename"], w.get("line", "?"),
                                      w.get("column", "?"))
                out.append("%s: %s" % (where, w["message"]))
    return out


def main():
    build_dir, report_path = sys.argv[1], sys.argv[2]
    if os.path.exists(report_path):
        os.remove(report_path)
    run = subprocess.run(["cmake", "--build", build_dir, "--target",
                          "kelvora-window_qmllint_json"],
                         capture_output=True, text=True)
    if not os.path.exists(report_path):
        sys.stdout.write(run.stdout + run.stderr)
        print("qmllint wrote no report")
        return 1
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    found = problems(report)
    for p in found:
        print(p)
    checked = len(report["files"])
    if found:
        print("%d qmllint warnings in %d files" % (len(found), checked))
        return 1
    if checked == 0:
        print("qmllint checked no files")
        return 1
    print("qmllint clean: %d files" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
