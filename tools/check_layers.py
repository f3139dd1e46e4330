#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own, when a quoted
include names no file, and when a shipped target reaches into tests/.

The order is the `layers` block of docs/ARCHITECTURE.md, lowest first:
layers separated by "<", folders of one layer by ",". A folder of src/ is
named by its own name, a host (app/, sim/, bench/, fuzz/, server/) by its folder.
The `shipped` block names the targets players get; what they link in the
tree ships with them.

A quoted include is looked for beside the includer, then in the include
folders of the targets that build it, read from the CMakeLists and, where a
build has been configured, from build/*/compile_commands.json.
"""
import argparse
import json
import pathlib
import re
import shlex
import sys

HOSTS = ("app", "sim", "bench", "fuzz", "server")
SCANNED = ("src",) + HOSTS + ("tests",)
SOURCES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
COMMAND = re.compile(r"^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(", re.M)
KEYWORDS = {"PRIVATE", "PUBLIC", "INTERFACE", "STATIC", "SHARED", "OBJECT", "MODULE",
            "SYSTEM", "BEFORE", "AFTER", "WIN32", "MACOSX_BUNDLE", "EXCLUDE_FROM_ALL",
            "MANUAL_FINALIZATION"}
DEFINES = {"add_executable", "qt_add_executable", "add_library", "qt_add_library"}


def read_block(doc, text, name):
    block = re.search(rf"^```{name}\n(.*?)^```", text, re.M | re.S)
    if not block:
        raise SystemExit(f"{doc}: no ```{name} block")
    return " ".join(block.group(1).split())


def read_order(doc):
    text = doc.read_text(encoding="utf-8")
    rank = {}
    for level, group in enumerate(read_block(doc, text, "layers").split("<")):
        for name in group.split(","):
            name = name.strip()
            if not name:
                raise SystemExit(f"{doc}: empty layer name in the layers block")
            if name in rank:
                raise SystemExit(f"{doc}: layer {name} named twice")
            rank[name] = level
    return rank


def read_shipped(doc):
    text = doc.read_text(encoding="utf-8")
    return {n.strip() for n in read_block(doc, text, "shipped").split(",") if n.strip()}


def layer_of(root, path):
    rel = path.relative_to(root).parts
    if rel[0] == "src" and len(rel) > 2:
        return rel[1]
    if rel[0] in HOSTS:
        return rel[0]
    return None


class Target:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.sources = set()
        self.includes = []
        self.public = []
        self.links = set()

    def add_include(self, folder, public):
        if folder not in self.includes:
            self.includes.append(folder)
        if public and folder not in self.public:
            self.public.append(folder)


def cmake_commands(text):
    """(name, arguments) of each command, comments dropped."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in COMMAND.finditer(text):
        depth, at = 1, match.end()
        while at < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[at], 0)
            at += 1
        try:
            args = shlex.split(text[match.end():at - 1])
        except ValueError:
            continue
        yield match.group(1).lower(), args


def read_cmake(root, targets):
    for lists in sorted(root.rglob("CMakeLists.txt")):
        if "build" in lists.relative_to(root).parts:
            continue
        folder = lists.parent

        def path(token):
            token = token.replace("${CMAKE_CURRENT_SOURCE_DIR}", str(folder))
            token = token.replace("${PROJECT_SOURCE_DIR}", str(root))
            token = token.replace("${CMAKE_SOURCE_DIR}", str(root))
            if "$" in token:
                return None
            return (folder / token).resolve()

        for command, args in cmake_commands(lists.read_text(encoding="utf-8")):
            if not args or (command not in DEFINES and not command.startswith("target_")
                            and command != "qt_add_qml_module"):
                continue
            target = targets.setdefault(args[0], Target(args[0], folder))
            if command in DEFINES or command == "target_sources" or command == "qt_add_qml_module":
                for token in args[1:]:
                    if token.endswith(SOURCES) and (p := path(token)) is not None:
                        target.sources.add(p)
            elif command == "target_include_directories":
                public = False
                for token in args[1:]:
                    if token in KEYWORDS:
                        public = token in ("PUBLIC", "INTERFACE")
                    elif (p := path(token)) is not None:
                        target.add_include(p, public)
            elif command == "target_link_libraries":
                target.links.update(t for t in args[1:] if t not in KEYWORDS)


def read_database(root, targets):
    """The newest compile database not older than the CMakeLists it came from."""
    newest_lists = max((p.stat().st_mtime for p in root.rglob("CMakeLists.txt")
                        if "build" not in p.relative_to(root).parts), default=0)
    databases = [p for p in (root / "build").glob("*/compile_commands.json")
                 if p.stat().st_mtime >= newest_lists]
    if not databases:
        return
    database = max(databases, key=lambda p: p.stat().st_mtime)
    for entry in json.loads(database.read_text(encoding="utf-8")):
        words = entry.get("arguments") or shlex.split(entry.get("command", ""))
        out = next((w for i, w in enumerate(words[1:]) if words[i] == "-o"), "")
        name = re.search(r"CMakeFiles/([^/]+)\.dir/", out)
        if not name:
            continue
        target = targets.setdefault(name.group(1), Target(name.group(1), None))
        base = pathlib.Path(entry["directory"])
        target.sources.add((base / entry["file"]).resolve())
        for i, word in enumerate(words):
            folder = None
            if word in ("-I", "-isystem", "-iquote") and i + 1 < len(words):
                folder = words[i + 1]
            elif word.startswith("-I") and len(word) > 2:
                folder = word[2:]
            if folder is not None:
                target.add_include((base / folder).resolve(), False)


class Build:
    def __init__(self, root, shipped):
        self.root = root
        self.targets = {}
        read_cmake(root, self.targets)
        read_database(root, self.targets)
        self.by_source = {}
        for target in self.targets.values():
            for source in target.sources:
                self.by_source.setdefault(source, []).append(target)
        self.shipped = set()
        pending = [t for t in shipped if t in self.targets]
        while pending:
            name = pending.pop()
            if name not in self.shipped:
                self.shipped.add(name)
                pending.extend(t for t in self.targets[name].links if t in self.targets)

    def owners(self, path):
        """The targets that build a file: those that list it, else those of
        the nearest CMakeLists above it (globbed sources); a header also
        takes the targets that build a file beside it."""
        if path in self.by_source:
            return self.by_source[path]
        found = {}
        if path.suffix in (".h", ".hpp"):
            found = {t.name: t for s, ts in self.by_source.items() if s.parent == path.parent
                     for t in ts}
        for folder in path.parents:
            nearest = [t for t in self.targets.values() if t.folder == folder]
            if nearest or folder == self.root:
                found.update((t.name, t) for t in nearest)
                break
        return list(found.values())

    def include_folders(self, targets):
        folders, seen, pending = [], set(), list(targets)
        while pending:
            target = pending.pop(0)
            if target.name in seen:
                continue
            seen.add(target.name)
            own = target.includes if target in targets else target.public
            folders.extend(f for f in own if f not in folders)
            pending.extend(self.targets[t] for t in sorted(target.links) if t in self.targets)
        return folders


def resolve(source, name, folders):
    for base in [source.parent] + folders:
        candidate = base / name
        if candidate.is_file():
            return candidate.resolve()
    return None


def check(root):
    root = root.resolve()
    doc = root / "docs" / "ARCHITECTURE.md"
    rank = read_order(doc)
    build = Build(root, read_shipped(doc))
    tests = root / "tests"
    problems = []
    for name in sorted(build.shipped):
        target = build.targets[name]
        for source in sorted(target.sources):
            if tests in source.parents:
                problems.append(f"shipped target {name} compiles {source.relative_to(root)}")
        for folder in target.includes:
            if folder == tests or tests in folder.parents:
                problems.append(f"shipped target {name} reads headers from {folder.relative_to(root)}")
    edges = {}
    shipped_sources = []
    for top in SCANNED:
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in SOURCES or not source.is_file():
                continue
            source = source.resolve()
            where = source.relative_to(root)
            own = layer_of(root, source)
            if own is not None and own not in rank:
                problems.append(f"{where}: folder {own} is in no layer of docs/ARCHITECTURE.md")
                continue
            owners = build.owners(source)
            if source.suffix in (".cpp", ".cc"):
                shipped_sources.extend((source, t.name) for t in owners if t.name in build.shipped)
            folders = build.include_folders(owners)
            edges[source] = []
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(source, match.group(1), folders)
                if target is None:
                    problems.append(f"{where}:{number}: includes {match.group(1)}, which no include folder holds")
                    continue
                if root not in target.parents:
                    continue
                edges[source].append((number, match.group(1), target))
                theirs = layer_of(root, target)
                if own is None or theirs is None or theirs == own:
                    continue
                if theirs not in rank:
                    problems.append(f"{where}:{number}: includes {match.group(1)}, "
                                    f"whose folder {theirs} is in no layer")
                elif rank[theirs] > rank[own]:
                    problems.append(f"{where}:{number}: {own} includes {match.group(1)} "
                                    f"of the higher layer {theirs}")
    # What a shipped target's sources include, however deep, stays out of tests/.
    seen = set()
    pending = [(s, t) for s, t in shipped_sources if tests not in s.parents]
    while pending:
        source, name = pending.pop()
        if source in seen:
            continue
        seen.add(source)
        for number, text, target in edges.get(source, []):
            if tests in target.parents:
                problems.append(f"{source.relative_to(root)}:{number}: shipped target {name} "
                                f"includes {text} from tests/")
            else:
                pending.append((target, name))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    problems = check(parser.parse_args().root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include problem(s)", file=sys.stderr)
        return 1
    print("check_layers: every include resolves and runs down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
