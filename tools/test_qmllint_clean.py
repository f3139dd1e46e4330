#!/usr/bin/env python3
"""The lint check lets through only the three shapes Qt 6.4 cannot see past."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import qmllint_clean  # noqa: E402

QML = """Item {
    id: panel
    readonly property var v: Game.panels.main.Setting
    Repeater {
        model: 3
        Text {
            id: entry
            required property int index
            readonly property bool current: index === 1
            text: panel.v[index] + modelData
            Text { color: current ? "red" : "blue"; text: Game.panels.other.Setting }
            Shortcut { sequence: StandardKey.Quit }
        }
    }
}
"""


def warning(line, word, message="Unqualified access", kind="warning"):
    column = QML.split("\n")[line - 1].index(word) + 1
    return {"line": line, "column": column, "length": len(word),
            "message": message, "type": kind}


class Excused(unittest.TestCase):
    def test_cases(self):
        cases = [
            # an id of the same file, read from a delegate
            (warning(10, "panel"), True),
            # Shortcut's platform keys
            (warning(12, "StandardKey"), True),
            # the delegate's roles and its own properties must be qualified
            (warning(10, "modelData"), False),
            (warning(10, "index"), False),
            (warning(11, "current"), False),
            # a key of the main screen's property map, and of no other object
            (warning(3, "Setting", 'Property "Setting" not found on type "QObject"'), True),
            (warning(11, "Setting", 'Property "Setting" not found on type "QObject"'), False),
            # a key named in the message but not where the warning points
            (warning(3, "Setting", 'Property "Other" not found on type "QObject"'), False),
            # any other message, and one with no place
            (warning(10, "panel", "Cannot assign binding of type QSizeF to QSize"), False),
            ({"message": "QAbstractItemModel was not found.", "type": "warning"}, False),
        ]
        for w, expected in cases:
            with self.subTest(w=w):
                self.assertEqual(qmllint_clean.excused(QML, w), expected)

    def test_only_warnings_count(self):
        report = {"files": [{"filename": "a.qml", "warnings": [
            warning(2, "id", "Unused import", kind="info"),
            warning(10, "modelData"),
            warning(10, "panel"),
        ]}]}
        found = qmllint_clean.problems(report, read=lambda _: QML)
        self.assertEqual(len(found), 1)
        self.assertIn("a.qml:10:", found[0])


if __name__ == "__main__":
    unittest.main()
