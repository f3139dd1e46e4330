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


class GlyphSet(unittest.TestCase):
    def setUp(self):
        root = tree({"qml/A.qml": QML, "src/x/Fight.cpp": 'auto s = "攻击";\n',
                     "tables/Items.csv": "name\n长剑\n"})
        parts = glyph_set.entries(root / "qml", root / "src", root / "tables")
        self.fonts = {}
        for part in parts:
            self.assertLessEqual(len(part["text"]), glyph_set.PART)
            self.fonts.setdefault((part["size"], part["bold"]), "")
            self.fonts[(part["size"], part["bold"])] += part["text"]

    def test_each_font_with_its_weight(self):
        # Both sizes of a choice, the button's bold label, and no size
        # taken from a computed one.
        self.assertEqual(sorted(self.fonts),
                         [(11, False), (14, False), (19, False), (22, True), (40, True)])

    def test_panel_size_shows_every_word_and_digit(self):
        text = self.fonts[(14, False)]
        for c in "标题生命攻击长剑0123456789%+":
            self.assertIn(c, text)

    def test_title_size_shows_its_own_literals_only(self):
        text = self.fonts[(40, True)]
        for c in "标题0123456789":
            self.assertIn(c, text)
        for c in "生命攻击长剑":
            self.assertNotIn(c, text)

    def test_a_long_font_comes_in_parts(self):
        root = tree({"qml/A.qml": 'Text { font.pixelSize: 12 }\n',
                     "src/a.cpp": "".join(chr(0x4E00 + i) for i in range(800)),
                     "tables/t.csv": ""})
        parts = glyph_set.entries(root / "qml", root / "src", root / "tables")
        self.assertGreater(len(parts), 2)
        joined = "".join(p["text"] for p in parts)
        self.assertEqual(len(joined), len(set(joined)))
        self.assertIn(chr(0x4E00 + 799), joined)


if __name__ == "__main__":
    unittest.main()
