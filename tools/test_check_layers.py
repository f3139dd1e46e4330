#!/usr/bin/env python3
"""The layer check passes on this tree and names an upward include, an include
it cannot find and a shipped target that reaches into tests/."""
import json
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
ORDER = "# Layers\n\n```layers\nengine < core < items, economy < app, bench\n```\n\n```shipped\nkelvora-app\n```\n"
CMAKE = {
    "src/CMakeLists.txt": "add_library(kelvora STATIC ${SOURCES})\n"
                          "target_include_directories(kelvora PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n",
    "app/CMakeLists.txt": "qt_add_executable(kelvora-app\n  Bridge.cpp\n)\n"
                          "target_link_libraries(kelvora-app PRIVATE kelvora)  # the game\n",
    "bench/CMakeLists.txt": "add_executable(kelvora-bench Run.cpp)\n"
                            "target_link_libraries(kelvora-bench PRIVATE kelvora)\n"
                            "target_include_directories(kelvora-bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)\n",
}


def tree(files):
    root = pathlib.Path(tempfile.mkdtemp())
    (root / "docs").mkdir()
    (root / "docs" / "ARCHITECTURE.md").write_text(ORDER)
    for name, text in {**CMAKE, **files}.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    return root


class CheckLayers(unittest.TestCase):
    def test_this_tree_runs_down(self):
        self.assertEqual(check_layers.check(ROOT), [])

    def test_cases(self):
        base = {"src/engine/Scene.h": "", "src/core/Save.h": '#include "engine/Scene.h"\n',
                "src/items/Bag.h": "", "src/economy/Shop.h": '#include "items/Bag.h"\n',
                "app/panels/Row.h": "", "app/Bridge.cpp": '#include "panels/Row.h"\n#include "core/Save.h"\n',
                "tests/support/Kit.h": "", "bench/Run.cpp": '#include "support/Kit.h"\n'}
        shipped_kit = "app/CMakeLists.txt", CMAKE["app/CMakeLists.txt"] + (
            "if(KELVORA_BUILD_TESTS)\n  target_sources(kelvora-app PRIVATE ${PROJECT_SOURCE_DIR}/tests/Server.cpp)\n"
            "  target_include_directories(kelvora-app PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)\nendif()\n")
        cases = [
            ("downward, beside, same layer and host-local includes pass; a test host may use tests/", {}, []),
            ("core reaching up into items", {"src/core/Save.h": '#include "engine/Scene.h"\n#include "items/Bag.h"\n'},
             ["src/core/Save.h:2: core includes items/Bag.h of the higher layer items"]),
            ("a feature reaching into a host", {"src/engine/Scene.h": '#include "Bridge.cpp"\n#include "../../app/Bridge.cpp"\n'},
             ["src/engine/Scene.h:1: includes Bridge.cpp, which no include folder holds",
              "src/engine/Scene.h:2: engine includes ../../app/Bridge.cpp of the higher layer app"]),
            ("a folder in no layer", {"src/shell/Main.cpp": '#include "core/Save.h"\n'},
             ["src/shell/Main.cpp: folder shell is in no layer of docs/ARCHITECTURE.md"]),
            ("a host include folder another target has", {"app/Bridge.cpp": '#include "support/Kit.h"\n'},
             ["app/Bridge.cpp:1: includes support/Kit.h, which no include folder holds"]),
            ("the shipped window builds a test server, whatever the option says",
             dict([shipped_kit], **{"tests/Server.cpp": "", "app/Bridge.cpp": '#include "Kit.h"\n'}),
             ["shipped target kelvora-app compiles tests/Server.cpp",
              "shipped target kelvora-app reads headers from tests/support",
              "app/Bridge.cpp:1: shipped target kelvora-app includes Kit.h from tests/"]),
            ("the game library a shipped target links reaches tests/ through a header",
             {"src/core/Save.h": '#include "../../tests/support/Kit.h"\n'},
             ["src/core/Save.h:1: shipped target kelvora-app includes ../../tests/support/Kit.h from tests/"]),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                self.assertEqual(check_layers.check(tree({**base, **change})), expected)

    def test_a_configured_build_adds_its_include_folders(self):
        root = tree({"app/Bridge.cpp": '#include "Generated.h"\n'})
        self.assertEqual(check_layers.check(root),
                         ["app/Bridge.cpp:1: includes Generated.h, which no include folder holds"])
        (root / "build" / "debug" / "gen").mkdir(parents=True)
        (root / "build" / "debug" / "gen" / "Generated.h").write_text("")
        database = root / "build" / "debug" / "compile_commands.json"
        database.write_text(json.dumps([{
            "directory": str(root / "build" / "debug"), "file": str(root / "app" / "Bridge.cpp"),
            "command": "c++ -Igen -I../../src -o app/CMakeFiles/kelvora-app.dir/Bridge.cpp.o -c Bridge.cpp"}]))
        self.assertEqual(check_layers.check(root), [])
        # A database older than the CMakeLists is from another layout: ignored.
        os.utime(database, (0, 0))
        self.assertEqual(len(check_layers.check(root)), 1)

    def test_a_missing_order_is_an_error(self):
        root = tree({})
        (root / "docs" / "ARCHITECTURE.md").write_text("no block here\n")
        with self.assertRaises(SystemExit):
            check_layers.check(root)


if __name__ == "__main__":
    unittest.main()
