import QtQuick
import Kelvora

// The combat log as a list of lines, always at the newest.
Rectangle {
    color: "#120e1c"
    radius: 10
    border.color: "#3d3252"
    // Places the lines added since the last frame now rather than in the
    // next frame's polish.
    function settle() {
        list.forceLayout()
    }
    ListView {
        id: list
        objectName: "combatLog"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        model: Game.fight.log
        // Lines pushed out at the top hand their items to the new ones.
        reuseItems: true
        spacing: 2
        delegate: Text {
            id: entry
            required property var model
            width: ListView.view.width
            text: entry.model.html
            // Styled text, not a rich-text document a line: a new line
            // comes with most hits, and its layout was the dearest work of
            // a frame.
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            color: "#d9d0e8"
            font.pixelSize: 14
        }
        // Row 0 is the newest line, kept at the bottom edge.
        verticalLayoutDirection: ListView.BottomToTop
        // A new line moves the list at once: no eased scroll of a few hundred
        // milliseconds at full frame rate after every hit.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        rebound: Transition {}
    }
}
