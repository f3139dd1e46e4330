#!/usr/bin/env python3
"""Writes the fonts and characters the window lays out ahead, as JSON.

A text's first use of a glyph at a size loads it through FreeType inside the
frame that shows it. The start screen lays these out while the login waits,
so a panel's first opening finds its glyphs loaded.

The file holds `characters`, every character the window can show (those of
the QML, the game's texts and the design tables, and the printable ASCII),
and `fonts`: each font (pixel size, bold) of the QML in parts of at most
`part` characters. A font with a label that shows a computed text gets every
character; a font whose labels are all literals, or a large one, only their
literals and the digits.

Usage: glyph_set.py OUT.json QML_DIR SRC_DIR TABLES_DIR
"""

import json
import re
import string
import sys
from pathlib import Path

# Characters a frame: a part of a font takes a few milliseconds to lay out.
PART = 340
# Above this a font is a splash (the title, the victory); its glyphs are
# large, so only its literals are laid out.
LARGEST = 48
# Digits, signs and letters any label may show.
COMMON = string.digits + string.ascii_letters + string.punctuation + " "

# A label's size, or each size of a choice ("card.hero ? 14 : 11").
SIZE = re.compile(r"font\.pixelSize\s*:([^\n;]*)")
# The game button's size; its label is bold.
BUTTON_SIZE = re.compile(r"(?<![.\w])fontSize\s*:\s*(\d+)\b")
# A number the expression can give: the whole of it or a choice's branch.
NUMBER = re.compile(r"(?:^|[?:])\s*(\d+)(?![.\w])")
BOLD = re.compile(r"font\.bold\s*:\s*true\b")
TEXT = re.compile(r"(?<![.\w])text\s*:([^\n;]*)")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ONLY_LITERAL = re.compile(r'^\s*"(?:[^"\\]|\\.)*"\s*$')


def non_ascii(text):
    return {c for c in text if ord(c) > 127 and not c.isspace()}


def blocks(text):
    """The `{ ... }` bodies of a QML file, each without its nested blocks."""
    stack, found = [], []
    for i, c in enumerate(text):
        if c == "{":
            stack.append(i)
        elif c == "}" and stack:
            start = stack.pop()
            found.append(text[start + 1 : i])
    own = []
    for body in found:
        while True:
            shorter = re.sub(r"\{[^{}]*\}", "", body)
            if shorter == body:
                break
            body = shorter
        own.append(body)
    return own


def fonts(qml_files):
    """(size, bold) -> (characters of its labels' literals, shows computed text)."""
    used = {}
    for path in qml_files:
        for body in blocks(path.read_text(encoding="utf-8")):
            bold = bool(BOLD.search(body))
            keys = [(int(n), bold) for expr in SIZE.findall(body) for n in NUMBER.findall(expr.strip())]
            keys += [(int(n), True) for n in BUTTON_SIZE.findall(body)]
            computed = any(not ONLY_LITERAL.match(value) for value in TEXT.findall(body))
            for key in keys:
                chars, shows = used.get(key, (set(), False))
                for literal in LITERAL.findall(body):
                    chars |= set(literal)
                used[key] = (chars, shows or computed)
    return used


def glyphs(qml_dir, src_dir, tables_dir):
    qml_files = sorted(qml_dir.rglob("*.qml"))
    words = set()
    for path in qml_files + sorted(src_dir.rglob("*.cpp")) + sorted(src_dir.rglob("*.h")):
        words |= non_ascii(path.read_text(encoding="utf-8"))
    for path in sorted(tables_dir.glob("*.csv")):
        words |= non_ascii(path.read_text(encoding="utf-8"))
    everything = "".join(sorted(words | set(COMMON)))
    parts = []
    for (size, bold), (own, computed) in sorted(fonts(qml_files).items()):
        if computed and size <= LARGEST:
            chars = everything
        else:
            chars = "".join(sorted({c for c in own if not c.isspace()} | set(string.digits)))
        for start in range(0, len(chars), PART):
            parts.append({"size": size, "bold": bold, "text": chars[start : start + PART]})
    return {"characters": everything, "part": PART, "fonts": parts}


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    out = Path(argv[1])
    listed = glyphs(*(Path(a) for a in argv[2:]))
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(listed, ensure_ascii=False), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
