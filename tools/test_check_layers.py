#!/usr/bin/env python3
"""The layer check passes on this tree and names an upward include."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
ORDER = "# Layers\n\n```layers\nengine < core < items, economy < app\n```\n"


def tree(files):
    root = pathlib.Path(tempfile.mkdtemp())
    (root / "docs").mkdir()
    (root / "docs" / "ARCHITECTURE.md").write_text(ORDER)
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    return root


class CheckLayers(unittest.TestCase):
    def test_this_tree_runs_down(self):
        self.assertEqual(check_layers.check(ROOT), [])

    def test_cases(self):
        base = {"src/engine/Scene.h": "", "src/core/Save.h": '#include "engine/Scene.h"\n',
                "src/items/Bag.h": "", "src/economy/Shop.h": '#include "items/Bag.h"\n',
                "app/panels/Row.h": "", "app/Bridge.cpp": '#include "panels/Row.h"\n#include "core/Save.h"\n'}
        cases = [
            ("downward, beside, same layer and host-local includes pass", {}, []),
            ("core reaching up into items", {"src/core/Save.h": '#include "engine/Scene.h"\n#include "items/Bag.h"\n'},
             ["src/core/Save.h:2: core includes items/Bag.h of the higher layer items"]),
            ("a feature reaching into a host", {"src/engine/Scene.h": '#include "Bridge.cpp"\n#include "../../app/Bridge.cpp"\n'},
             ["src/engine/Scene.h:2: engine includes ../../app/Bridge.cpp of the higher layer app"]),
            ("a folder in no layer", {"src/shell/Main.cpp": '#include "core/Save.h"\n'},
             ["src/shell/Main.cpp: folder shell is in no layer of docs/ARCHITECTURE.md"]),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                self.assertEqual(check_layers.check(tree({**base, **change})), expected)

    def test_a_missing_order_is_an_error(self):
        root = tree({})
        (root / "docs" / "ARCHITECTURE.md").write_text("no block here\n")
        with self.assertRaises(SystemExit):
            check_layers.check(root)


if __name__ == "__main__":
    unittest.main()
