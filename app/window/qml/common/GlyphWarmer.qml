import QtQuick
import Kelvora

// Lays out every font of the window with the characters it can show, two
// parts a frame while the start screen waits for the login, so that a
// panel's first opening finds its glyphs loaded (their shapes, advances and
// bounding boxes) instead of loading them through FreeType in its frame.
// The texts are see-through and under every screen; they stay once laid
// out, so their fonts keep what they loaded.
Item {
    id: warmer
    objectName: "glyphWarmer"
    readonly property var parts: GlyphSet.fontsAnd(Game.floats.fonts)
    property int done: 0
    readonly property bool finished: done >= parts.length
    visible: !finished
    Repeater {
        model: warmer.parts.length
        Text {
            id: entry
            required property int index
            width: 540
            wrapMode: Text.WrapAnywhere
            text: entry.index < warmer.done ? warmer.parts[entry.index].text : ""
            font.pixelSize: warmer.parts[entry.index].size
            font.bold: warmer.parts[entry.index].bold
            color: "transparent"
        }
    }
    Connections {
        target: warmer.Window.window
        enabled: !warmer.finished
        // Two parts a frame finish within the login's wait.
        function onFrameSwapped() {
            warmer.done = Math.min(warmer.parts.length, warmer.done + 2)
        }
    }
}
