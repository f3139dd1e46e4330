import QtQuick
import Kelvora

// A health bar: the red trail behind shows recent damage catching up.
Rectangle {
    id: bar
    property real fill: 1
    property real trail: 1
    property color fillColor: "#4fd16a"
    radius: height / 2
    color: "#1a1424"
    border.color: "#000000"
    border.width: 1
    readonly property real inner: width - 2
    readonly property real fillWidth: Math.max(0, Math.min(1, fill)) * inner
    readonly property real trailWidth: Math.max(0, Math.min(1, trail)) * inner
    // The trail only where it can show, from inside the fill on: under the
    // fill's rounded left end its smoothed edge drew a yellow seam.
    Item {
        x: 1; y: 1
        width: bar.inner
        height: parent.height - 2
        BarFill {
            visible: bar.trailWidth > bar.fillWidth
            height: parent.height
            from: bar.fillWidth / 2
            length: bar.trailWidth
            color: "#f2c14e"
        }
        BarFill {
            height: parent.height
            length: bar.fillWidth
            color: bar.fillColor
        }
    }
}
