#!/usr/bin/env python3
"""The glyph list names each font of the QML with the characters it shows."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import glyph_set  # noqa: E402

QML = """Item {
    Text { text: "标题"; font.pixelSize: 40; font.bold: true }
    Text { text: game.splash; font.pixelSize: 90 }
    Column {
        Text {
            text: game.hp + " 生命"
            font.pixelSize: 14
        }
        Text { text: card.name; font.pixelSize: card.hero ? 19 : 11 }
        Text { text: model.text; font.pixelSize: Math.max(1, model.fontSize) }
    }
    GameButton { text: "确定"; fontSize: 22 }
}
"""


def tree(files):
    root = pathlib.Path(tempfile.mkdtemp())
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text, encoding="utf-8")
    return root


def listed(files):
    root = tree(files)
    return glyph_set.glyphs(root / "qml", root / "src", root / "tables")


class GlyphSet(unittest.TestCase):
    def setUp(self):
        self.listed = listed({"qml/A.qml": QML, "src/x/Fight.cpp": 'auto s = "攻击";\n',
                              "tables/Items.csv": "name\n长剑\n"})
        self.fonts = {}
        for part in self.listed["fonts"]:
            self.assertLessEqual(len(part["text"]), glyph_set.PART)
            key = (part["size"], part["bold"])
            self.fonts[key] = self.fonts.get(key, "") + part["text"]

    def test_each_font_with_its_weight(self):
        # Both sizes of a choice, the button's bold label, and no size taken
        # from a computed one.
        self.assertEqual(sorted(self.fonts),
                         [(11, False), (14, False), (19, False), (22, True), (40, True), (90, False)])

    def test_a_computed_text_gets_every_character(self):
        for font in [(14, False), (19, False)]:
            self.assertEqual(self.fonts[font], self.listed["characters"])
        for c in "标题生命攻击长剑确定0123456789%+A":
            self.assertIn(c, self.listed["characters"])

    def test_literals_only_or_a_splash_get_their_own_characters(self):
        self.assertEqual(set(self.fonts[(40, True)]), set("标题0123456789"))
        self.assertEqual(set(self.fonts[(22, True)]), set("确定0123456789"))
        self.assertEqual(set(self.fonts[(90, False)]), set("0123456789"))

    def test_a_long_font_comes_in_parts(self):
        wide = listed({"qml/A.qml": "Text { text: x; font.pixelSize: 12 }\n",
                       "src/a.cpp": "".join(chr(0x4E00 + i) for i in range(800)),
                       "tables/t.csv": ""})
        parts = wide["fonts"]
        self.assertGreater(len(parts), 2)
        self.assertEqual("".join(p["text"] for p in parts), wide["characters"])


if __name__ == "__main__":
    unittest.main()
