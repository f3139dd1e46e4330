import QtQuick

// Parts of a panel that come a frame after the panel on its first opening,
// so that the layout and scene-graph work of a first opening is split over
// two frames; the panel's opening tween covers the frame between. After the
// first opening they stay shown (hiding them again would cost each closing
// a walk over their items).
Item {
    id: later
    property Item panel: parent
    // Frames drawn with the panel shown before these parts come.
    property int frames: 1
    property int swapped: 0
    property bool ready: false
    signal arrived()
    visible: false
    Connections {
        target: later.panel ? later.panel.Window.window : null
        enabled: later.panel !== null && later.panel.visible && !later.ready
        function onFrameSwapped() {
            if (++later.swapped < later.frames)
                return
            later.ready = true
            later.arrived()
        }
    }
}
