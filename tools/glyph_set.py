#!/usr/bin/env python3
"""Writes the fonts and characters the window draws ahead, as JSON.

A text's first use of a glyph at a size loads it through FreeType inside the
frame that shows it. The start screen lays these out while the login waits,
so a panel's first opening finds its glyphs loaded. Each entry is a part of one
font (pixel size, bold) of the window's QML with the characters it can show:
every character of the QML, the game's texts and the design tables for the
panel sizes, and only its own literals for a larger title font.

Usage: glyph_set.py OUT.json QML_DIR SRC_DIR TABLES_DIR
"""

import json
import re
import string
import sys
from pathlib import Path

# Sizes up to this are panel text that shows the game's words and numbers;
# larger ones are titles and big numbers.
PANEL_SIZE = 24
# Characters a frame: a part of a font takes a few milliseconds to lay out.
PART = 340
# Digits, signs and letters any label may show.
COMMON = string.digits + string.ascii_letters + string.punctuation + " "

# A label's size, or each size of a choice ("card.hero ? 14 : 11").
SIZE = re.compile(r"font\.pixelSize\s*:([^\n;]*)")
# The game button's size; its label is bold.
BUTTON_SIZE = re.compile(r"(?<![.\w])fontSize\s*:\s*(\d+)\b")
# A number the expression can give: the whole of it or a choice's branch.
NUMBER = re.compile(r"(?:^|[?:])\s*(\d+)(?![.\w])")
BOLD = re.compile(r"font\.bold\s*:\s*true\b")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def non_ascii(text):
    return {c for c in text if ord(c) > 127 and not c.isspace()}


def blocks(text):
    """The innermost `{ ... }` bodies of a QML file, with their literals."""
    stack, found = [], []
    for i, c in enumerate(text):
        if c == "{":
            stack.append(i)
        elif c == "}" and stack:
            start = stack.pop()
            found.append(text[start + 1 : i])
    return found


def fonts(qml_files):
    """(size, bold) -> characters of the literals of the elements using it."""
    used = {}
    for path in qml_files:
        text = path.read_text(encoding="utf-8")
        for body in blocks(text):
            # Only the block's own lines: nested elements have blocks of their own.
            own = body
            while True:
                shorter = re.sub(r"\{[^{}]*\}", "", own)
                if shorter == own:
                    break
                own = shorter
            bold = bool(BOLD.search(own))
            keys = [(int(n), bold) for expr in SIZE.findall(own) for n in NUMBER.findall(expr.strip())]
            keys += [(int(n), True) for n in BUTTON_SIZE.findall(own)]
            for key in keys:
                chars = used.setdefault(key, set())
                for literal in LITERAL.findall(own):
                    chars |= set(literal)
    return used


def entries(qml_dir, src_dir, tables_dir):
    qml_files = sorted(qml_dir.rglob("*.qml"))
    words = set()
    for path in qml_files + sorted(src_dir.rglob("*.cpp")) + sorted(src_dir.rglob("*.h")):
        words |= non_ascii(path.read_text(encoding="utf-8"))
    for path in sorted(tables_dir.glob("*.csv")):
        words |= non_ascii(path.read_text(encoding="utf-8"))
    everything = "".join(sorted(words | set(COMMON)))
    parts = []
    for (size, bold), own in sorted(fonts(qml_files).items()):
        chars = everything if size <= PANEL_SIZE else "".join(sorted(own | set(string.digits)))
        for start in range(0, len(chars), PART):
            parts.append({"size": size, "bold": bold, "text": chars[start : start + PART]})
    return parts


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    out = Path(argv[1])
    parts = entries(*(Path(a) for a in argv[2:]))
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(parts, ensure_ascii=False), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
