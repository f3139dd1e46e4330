#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own.

The order is the `layers` block of docs/ARCHITECTURE.md, lowest first:
layers separated by "<", folders of one layer by ",". A folder of src/ is
named by its own name, a host (app/, sim/, bench/, fuzz/) by its folder.
"""
import argparse
import pathlib
import re
import sys

HOSTS = ("app", "sim", "bench", "fuzz")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_order(doc):
    text = doc.read_text(encoding="utf-8")
    block = re.search(r"^```layers\n(.*?)^```", text, re.M | re.S)
    if not block:
        raise SystemExit(f"{doc}: no ```layers block naming the layer order")
    rank = {}
    for level, group in enumerate(" ".join(block.group(1).split()).split("<")):
        for name in group.split(","):
            name = name.strip()
            if not name:
                raise SystemExit(f"{doc}: empty layer name in the layers block")
            if name in rank:
                raise SystemExit(f"{doc}: layer {name} named twice")
            rank[name] = level
    return rank


def layer_of(root, path):
    rel = path.relative_to(root).parts
    if rel[0] == "src" and len(rel) > 2:
        return rel[1]
    if rel[0] in HOSTS:
        return rel[0]
    return None


def resolve(root, source, name):
    """The file a quoted include names: beside the includer, then in its host
    folder, then under src/, as the build's include paths find it."""
    top = source.relative_to(root).parts[0]
    for base in (source.parent, root / top, root / "src"):
        candidate = base / name
        if candidate.is_file():
            return candidate.resolve()
    return None


def check(root):
    root = root.resolve()
    rank = read_order(root / "docs" / "ARCHITECTURE.md")
    problems = []
    for top in ("src",) + HOSTS:
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in (".h", ".hpp", ".cpp", ".cc") or not source.is_file():
                continue
            own = layer_of(root, source)
            if own is None:
                continue
            if own not in rank:
                problems.append(f"{source.relative_to(root)}: folder {own} is in no layer of docs/ARCHITECTURE.md")
                continue
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, source, match.group(1))
                if target is None or root not in target.parents:
                    continue
                theirs = layer_of(root, target)
                if theirs is None or theirs == own:
                    continue
                if theirs not in rank:
                    problems.append(f"{source.relative_to(root)}:{number}: includes {match.group(1)}, "
                                    f"whose folder {theirs} is in no layer")
                elif rank[theirs] > rank[own]:
                    problems.append(f"{source.relative_to(root)}:{number}: {own} includes {match.group(1)} "
                                    f"of the higher layer {theirs}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    problems = check(parser.parse_args().root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("check_layers: every include runs down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
